#pragma once

#include "UI/Widgets/NewTextLabel.h"

namespace UI {

/// The text entry field: a label that takes the keyboard focus, shows a blinking cursor, edits its text from the
/// keyboard, can mask it as a password, limits its length and reports Enter and Escape to listeners, a handler string
/// and a sound. While it has the focus the in-game interface takes no keys and does not pan, so typing fires no hot
/// key. Tab, Page Up, Page Down, Up and Down pass to the parent and the screen; every other key is its own. The cursor
/// is an index into the real text (0 before the first character), never past its end.
class NewTextInput : public NewTextLabel {
public:
    using Listeners = InterfaceElement::KeyListeners;

    static constexpr std::int32_t kNoLimit = -1;

    explicit NewTextInput(InterfaceElement* parent = nullptr, std::string_view name = {});
    /// The default text-input style, then "textInputStyle", the label's keys, "cursorPosition", "cursorDelay",
    /// "cursorColor", "cursorWidth", "maxTextLength", "readOnly", "password", "onAccept", "onCancel" and the two
    /// sounds.
    explicit NewTextInput(Scriptory& layout);
    NewTextInput(const NewTextInput& other);
    ~NewTextInput() override;

    std::unique_ptr<InterfaceElement> clone() const override;
    /// The label, then the cursor while focused, not read-only and in the shown half of the blink; scrolls the text
    /// so that the cursor stays visible.
    void draw(UIPoint origin, const UIBox& clip) override;
    /// Places the cursor at the character nearest the click.
    void onMousePressed(UIPoint point, std::int32_t button) override;
    void onUpdate(std::int32_t elapsedMs) override;
    void onFocusChanged(bool gained) override;
    void onKeyPressed(std::uint8_t key, std::int32_t modifiers) override;
    void onKeyReleased(std::uint8_t key, std::int32_t modifiers) override;
    void onKeyRepeat(std::uint8_t key, std::int32_t modifiers) override;
    /// Cut to maxTextLength; the label shows the text or its mask; the cursor goes to 0.
    void setText(std::u16string_view text, bool fancy) override;
    virtual ListenerId addAcceptListener(Listeners::Function listener);
    virtual ListenerId addCancelListener(Listeners::Function listener);
    /// Keys that are neither editing nor cursor keys.
    virtual ListenerId addKeyListener(Listeners::Function listener);
    virtual ListenerId addEditListener(Listeners::Function listener);
    virtual ListenerId addAnyKeyListener(Listeners::Function listener);
    /// One editing key; nothing at all while read-only.
    virtual void handleEditKey(std::uint8_t key, std::int32_t modifiers);

    void clearText();
    /// Clamped to the shown text's length.
    void setCursor(std::int32_t index);
    void moveCursorToEnd();
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    /// The screen manager drops the keyboard focus.
    void releaseFocus();
    const std::u16string& realText() const { return m_realText; }
    std::int32_t cursor() const { return m_cursor; }
    /// The input's settings and its label's look.
    void copyTextInputFrom(const NewTextInput& other);

    std::int32_t m_cursorDelay = 500;  ///< milliseconds of half a blink
    UIColor m_cursorColor;             ///< 0: invisible
    std::int32_t m_maxTextLength = kNoLimit;
    std::int32_t m_cursorWidth = 1;  ///< canvas units
    bool m_password = false;         ///< shows one "*" per character
    bool m_readOnly = false;
    std::string m_soundOnAccept;
    std::string m_soundOnCancel;
    std::string m_onAccept;  ///< handler strings
    std::string m_onCancel;

    /// The characters of a US keyboard by key code, unshifted and shifted; 0 none.
    struct KeyCharacters {
        char16_t plain = 0;
        char16_t shifted = 0;
    };
    static const KeyCharacters& keyCharacters(std::uint8_t key);
    /// The letter in upper or lower case: Latin letters of the basic and supplementary blocks; other characters have
    /// no case here and stay as they are.
    static char16_t letterCase(char16_t c, bool upper);

protected:
    enum class KeyKind : std::uint8_t { Edit, Cursor, Other };
    /// The label shows the real text or its mask.
    void refreshShownText();
    bool hasFocus() const;

    Listeners m_acceptListeners;
    Listeners m_cancelListeners;
    Listeners m_anyKeyListeners;
    Listeners m_otherKeyListeners;
    Listeners m_editListeners;

private:
    std::int32_t m_cursor = 0;
    std::int32_t m_blinkTimer = 0;  ///< milliseconds
    std::u16string m_realText;
};

}  // namespace UI
