/*
 * Edits one piece of text from the keyboard and draws it through the inherited label. The real
 * text is kept apart from the label's text: edits change the real text, and refreshShownText then
 * hands the label either that text or a mask of stars. A pressed or repeated key first meets
 * passedOn, which sends navigation keys to the base class and the rest to handleEditKey. There the
 * key edits, moves the cursor or types a character, the label is refreshed and the listeners run.
 * Drawing scrolls the label to follow the cursor, and onUpdate drives the blink.
 */
#include "UI/Widgets/NewTextInput.h"

#include "Debug/Debug.h"
#include "MainUI/MainUI.h"
#include "Platform/InputInterface.h"
#include "Platform/KeyCode.h"
#include "Scriptory/Scriptory.h"
#include "UI/Draw/UIDrawing.h"
#include "UI/Draw/UIPrimitives.h"
#include "UI/ElementFactory.h"
#include "UI/StyleSheet.h"
#include "UI/UIScreenManager.h"
#include "UI/UIScript.h"
#include "UI/UISoundMap.h"

#include <algorithm>
#include <array>

namespace UI {

namespace {

// Longest mask given to the label: a password of 300 characters shows 255 stars while the real
// text keeps all 300.
constexpr std::size_t kMaxMask = 255;

// The bit of a key event's modifiers that selects the shifted character.
constexpr std::int32_t kShift = 0x10;

// One list serves press, release and repeat, so the base class sees either the whole life of a key
// or none of it.
bool passedOn(KeyCode key) {
    return key == Key::Tab || key == Key::PageUp || key == Key::PageDown || key == Key::Up || key == Key::Down;
}

// Entries start as zero, and a zero means that the key types nothing in that shift state. The
// number pad entries have no shifted character, so with Shift those keys type nothing.
std::array<NewTextInput::KeyCharacters, Key::Count> makeKeyMap() {
    std::array<NewTextInput::KeyCharacters, Key::Count> map{};
    map[Key::Space] = {u' ', u' '};
    map[Key::Insert] = {u'-', u'_'};  // 45 is also the minus sign's character code
    // Indexed by the digit itself, so the string starts with the character of 0: Shift+2 takes
    // index 2, "@".
    const char16_t shiftedDigits[] = u")!@#$%^&*(";
    for (int i = 0; i < 10; ++i) {
        map['0' + i] = {static_cast<char16_t>(u'0' + i), shiftedDigits[i]};
        map[Key::Numpad0 + i] = {static_cast<char16_t>(u'0' + i), 0};
    }
    // The character codes between the digits and the letters give their own characters.
    const char16_t punctuation[] = u":;<=>?@";
    for (int i = 0; i < 7; ++i)
        map['9' + 1 + i] = {punctuation[i], 0};
    // Must follow the loop above, which writes whole entries and would reset the shifted character
    // to 0.
    map['='].shifted = u'+';
    for (int i = 0; i < 26; ++i)
        map['A' + i] = {static_cast<char16_t>(u'a' + i), static_cast<char16_t>(u'A' + i)};
    map[Key::NumpadStar] = {u'*', 0};
    map[Key::NumpadPlus] = {u'+', 0};
    map[Key::NumpadMinus] = {u'-', 0};
    map[Key::NumpadDot] = {u'.', 0};
    map[Key::NumpadSlash] = {u'/', 0};
    map[Key::Semicolon] = {u';', u':'};
    map[Key::Plus] = {u'=', u'+'};
    map[Key::Comma] = {u',', u'<'};
    map[Key::Minus] = {u'-', u'_'};
    map[Key::Period] = {u'.', u'>'};
    map[Key::Slash] = {u'/', u'?'};
    map[Key::Tilde] = {u'`', u'~'};
    map[Key::LeftBracket] = {u'[', u'{'};
    map[Key::Backslash] = {u'\\', u'|'};
    map[Key::RightBracket] = {u']', u'}'};
    map[Key::Apostrophe] = {u'\'', u'"'};
    return map;
}

/// The character that a key types. The map decides whether it types at all; the platform's name of the key in the
/// keyboard's own layout then gives the character, so that other layouts type their own letters. Space, the digits,
/// "=", 45 and the number pad always type the map's character.
char16_t typedCharacter(KeyCode key, const NewTextInput::KeyCharacters& characters, bool shift) {
    const char16_t mapped = shift ? characters.shifted : characters.plain;
    if (mapped == 0)
        return 0;
    // Returned before the layout lookup, because a key's name need not be the character it types.
    if (key == Key::Space)
        return u' ';
    if (key == Key::Insert || key == '=' || (key >= '0' && key <= '9') ||
        (key >= Key::Numpad0 && key <= Key::NumpadSlash))
        return mapped;
    const InputInterface* input = InputInterface::i();
    const std::u16string name = input ? input->getKeyName(key) : std::u16string();
    // A name equal to the plain character means the layout agrees with the map, so the map's
    // shifted character holds: ";" with Shift gives ":".
    if (name.empty() || name.front() == characters.plain)
        return mapped;
    // The layout's own letter, with its case set by Shift. A key named "Ö" (0xD6) on the semicolon
    // key types 0xF6 without Shift and 0xD6 with it.
    return NewTextInput::letterCase(name.front(), shift);
}

}  // namespace

// Both blocks keep upper and lower case 32 apart, so 0xE9 becomes 0xC9. The signs 0xD7 and 0xF7
// lie inside the letter ranges but are not letters and are left out; 0xDF and 0xFF have no partner
// in the block and stay unchanged.
char16_t NewTextInput::letterCase(char16_t c, bool upper) {
    const bool isUpper = (c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
    const bool isLower = (c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7);
    if (upper && isLower)
        return static_cast<char16_t>(c - 32);
    if (!upper && isUpper)
        return static_cast<char16_t>(c + 32);
    return c;
}

// The map is built on the first call and shared by every input; the reference stays valid from
// then on.
const NewTextInput::KeyCharacters& NewTextInput::keyCharacters(std::uint8_t key) {
    static const std::array<KeyCharacters, Key::Count> map = makeKeyMap();
    return map[key];
}

NewTextInput::NewTextInput(InterfaceElement* parent, std::string_view name) : NewTextLabel(parent, name) {
    // Without a style sheet or default style the members keep their initial values. The test
    // against this covers the input that is itself the default style.
    if (const StyleSheet* sheet = StyleSheet::instance())
        if (const NewTextInput* style = sheet->defaultTextInputStyle(); style && style != this)
            copyTextInputFrom(*style);
    if (!name.empty())
        setName(name);  // the style's name is not the input's
}

// Later sources override earlier ones: default style, named style, then the layout's own keys. An
// unknown style name only logs a warning, and the default style's look remains.
NewTextInput::NewTextInput(Scriptory& layout) : NewTextLabel(nullptr, {}) {
    StyleSheet* sheet = StyleSheet::instance();
    if (const NewTextInput* style = sheet ? sheet->defaultTextInputStyle() : nullptr)
        copyTextInputFrom(*style);
    std::string value;
    if (layout.GetString("textInputStyle", value, 256)) {
        if (const NewTextInput* style = sheet ? sheet->getTextInputStyle(layout, value) : nullptr)
            copyTextInputFrom(*style);
        else
            dbWarningf("Style %s not found in style sheet", value.c_str());
    }
    // The label's keys over the style's look, with the text then set through this input.
    readLabelKeys(layout);
    // The label's keys fill only the label; this call also fills the real text. It sets the cursor
    // to 0, so "cursorPosition" has to be read after it.
    setText(std::u16string(m_text.text()), m_text.m_fancy);
    layout.Get("cursorPosition", m_cursor);
    layout.Get("cursorDelay", m_cursorDelay);
    readColor(layout, "cursorColor", m_cursorColor);
    layout.Get("cursorWidth", m_cursorWidth);
    layout.Get("maxTextLength", m_maxTextLength);
    layout.Get("readOnly", m_readOnly);
    // Not inherited from the style: a layout without the key gets a plain, unmasked input.
    m_password = layout.GetOr("password", false);
    layout.GetString("onAccept", m_onAccept);
    layout.GetString("onCancel", m_onCancel);
    layout.GetString("soundOnAccept", m_soundOnAccept);
    layout.GetString("soundOnCancel", m_soundOnCancel);
    // The earlier setText ran before "password" was read, so the label is filled again with the
    // right form.
    refreshShownText();
    setCursor(m_cursor);
}

// The listener lists and the blink timer are not copied; a copy starts with empty lists, while the
// handler strings and sounds do carry over.
NewTextInput::NewTextInput(const NewTextInput& other) : NewTextLabel(other) {
    copyTextInputFrom(other);
}

NewTextInput::~NewTextInput() = default;

std::unique_ptr<InterfaceElement> NewTextInput::clone() const {
    return std::make_unique<NewTextInput>(*this);
}

// Copies the real text together with the label's text, so the two still match without a refresh.
void NewTextInput::copyTextInputFrom(const NewTextInput& other) {
    if (&other == this)
        return;
    m_cursor = other.m_cursor;
    m_cursorDelay = other.m_cursorDelay;
    m_cursorColor = other.m_cursorColor;
    m_cursorWidth = other.m_cursorWidth;
    m_password = other.m_password;
    m_realText = other.m_realText;
    m_maxTextLength = other.m_maxTextLength;
    m_soundOnAccept = other.m_soundOnAccept;
    m_soundOnCancel = other.m_soundOnCancel;
    m_onAccept = other.m_onAccept;
    m_onCancel = other.m_onCancel;
    m_readOnly = other.m_readOnly;
    copyFrom(other);
    m_text.copyTextFrom(other.m_text);
    m_wrapping = other.m_wrapping;
}

// The screen manager is the only record of the focus; with no manager there is none.
bool NewTextInput::hasFocus() const {
    const UIScreenManager* manager = UIScreenManager::instance();
    return manager && manager->getFocus() == this;
}

void NewTextInput::draw(UIPoint origin, const UIBox& clip) {
    const bool focused = hasFocus() && !m_readOnly;
    const UIBox inner = innerBox(origin);
    std::int32_t cx = 0, cy = 0, h = 0;
    if (focused) {
        // Measured in a box at the origin, so cx and cy are relative to the inner box and exclude
        // the scroll, which is added below.
        m_text.charOffset({0, 0, inner.w, inner.h}, m_cursor, cx, cy);
        std::int32_t w = 0;
        m_text.measureText(u"W", w, h);
        std::int32_t s = m_text.m_offset.x;
        // Past the right edge, the text scrolls so that the cursor lands three line heights inside
        // it. With width 100, line height 10, cursor width 1 and cx 150, the scroll becomes 100 -
        // 30 - 1 - 150 = -81 and the cursor stands at 69.
        if (m_cursorWidth + s + cx > inner.w)
            s = inner.w - 3 * h - m_cursorWidth - cx;
        // At or past the left edge, the cursor is brought three line heights in: scroll -81 and cx
        // 80 give 30 - 80 = -50, so it stands at 30.
        if (s + cx <= 0)
            s = 3 * h - cx;
        // The text never moves right of its start: with cx 0 the line above yields 30, which
        // becomes 0.
        s = std::min(s, 0);
        // A new layout only when the scroll moved.
        if (s != m_text.m_offset.x) {
            m_text.m_offset.x = s;
            m_text.markDirty();
        }
    } else if (m_text.m_offset.x != 0 || m_text.m_offset.y != 0) {
        // Without the focus, or while read-only, the text shows from its beginning again.
        m_text.m_offset = {0, 0};
        m_text.markDirty();
    }
    NewTextLabel::draw(origin, clip);
    // Drawn after the label so that the cursor lies over the text. The timer counts down from
    // twice the delay, so the cursor shows in the first half of each cycle.
    if (focused && m_blinkTimer >= m_cursorDelay && m_visible) {
        UIThickLineDesc line;
        line.colour = m_cursorColor;
        line.x0 = line.x1 = static_cast<float>(inner.x + cx + m_text.m_offset.x);
        line.y0 = static_cast<float>(inner.y + cy + m_text.m_offset.y);
        line.y1 = line.y0 + static_cast<float>(h);
        line.thickness = static_cast<float>(m_cursorWidth);
        line.growBack = false;
        UIDraw::drawThickLine(line, clip);
    }
}

// Walks the positions after each character and keeps the last one the click has reached. Empty
// text gives 0, and a click beyond the last character gives the end.
void NewTextInput::onMousePressed(UIPoint point, std::int32_t button) {
    std::int32_t wi = 0, hi = 0;
    m_text.measureText(u"i", wi, hi);
    const std::u16string& shown = m_text.displayText();
    const UIBox inner{0, 0, m_width - 2 * m_marginWidth, m_height - 2 * m_marginHeight};
    std::int32_t cursor = 0;
    for (std::int32_t n = 1; n <= static_cast<std::int32_t>(shown.size()); ++n) {
        std::int32_t x = 0, y = 0;
        m_text.charOffset(inner, n, x, y);
        x += m_marginWidth;
        y += m_marginHeight;
        // Stops at a position on a lower row, or on the clicked row more than half an "i" to the
        // right. With "i" 4 wide and positions at 10 and 20, x 17 gives the first and x 18 the
        // second.
        if (point.y < y || (point.y < y + hi && point.x < x - wi / 2))
            break;
        cursor = n;
    }
    setCursor(cursor);
    if (UIScreenManager* manager = UIScreenManager::instance())
        manager->setFocus(this);
}

void NewTextInput::onUpdate(std::int32_t elapsedMs) {
    // A step longer than the time left starts a full cycle and drops the excess. With a delay of
    // 500 the timer restarts at 1000 and the cursor hides once it falls below 500; with a delay of
    // 0 it stays visible.
    if (m_blinkTimer < elapsedMs)
        m_blinkTimer = 2 * m_cursorDelay;
    else
        m_blinkTimer -= elapsedMs;
}

void NewTextInput::onFocusChanged(bool gained) {
    // The next update with any time elapsed then starts a full cycle, so the cursor appears at
    // once on gaining the focus.
    m_blinkTimer = 0;
    // While typing, no key of the game's own may fire and the camera stays put.
    if (MainUI* main = MainUI::instance()) {
        main->setInputEnabled(!gained);
        main->setPanningAllowed(!gained);
    }
}

void NewTextInput::onKeyPressed(std::uint8_t key, std::int32_t modifiers) {
    if (passedOn(key))
        InterfaceElement::onKeyPressed(key, modifiers);
    else
        handleEditKey(key, modifiers);
}

// The release of an editing key ends here, as its press never reached the base class.
void NewTextInput::onKeyReleased(std::uint8_t key, std::int32_t modifiers) {
    if (passedOn(key))
        InterfaceElement::onKeyReleased(key, modifiers);
}

void NewTextInput::onKeyRepeat(std::uint8_t key, std::int32_t modifiers) {
    if (passedOn(key))
        InterfaceElement::onKeyRepeat(key, modifiers);
    else
        handleEditKey(key, modifiers);
}

void NewTextInput::setText(std::u16string_view text, bool fancy) {
    // The test for a negative limit keeps the cast to an unsigned size from turning it into a huge
    // number. A limit of 5 cuts "abcdefg" to "abcde".
    if (m_maxTextLength != kNoLimit && m_maxTextLength >= 0 && text.size() > static_cast<std::size_t>(m_maxTextLength))
        text = text.substr(0, static_cast<std::size_t>(m_maxTextLength));
    m_realText = text;
    m_text.m_fancy = fancy;
    // Needs the new real text and fancy flag already stored, since it reads both.
    refreshShownText();
    m_cursor = 0;
}

ListenerId NewTextInput::addAcceptListener(Listeners::Function listener) {
    return m_acceptListeners.add(std::move(listener));
}
ListenerId NewTextInput::addCancelListener(Listeners::Function listener) {
    return m_cancelListeners.add(std::move(listener));
}
ListenerId NewTextInput::addKeyListener(Listeners::Function listener) {
    return m_otherKeyListeners.add(std::move(listener));
}
ListenerId NewTextInput::addEditListener(Listeners::Function listener) {
    return m_editListeners.add(std::move(listener));
}
ListenerId NewTextInput::addAnyKeyListener(Listeners::Function listener) {
    return m_anyKeyListeners.add(std::move(listener));
}

// While read-only even Enter and Escape do nothing, and no listener runs. Otherwise the real text
// changes first, then the label, and the edit, other-key and any-key listeners run last.
void NewTextInput::handleEditKey(std::uint8_t key, std::int32_t modifiers) {
    if (m_readOnly)
        return;
    KeyKind kind = KeyKind::Other;
    const auto length = static_cast<std::int32_t>(m_realText.size());
    switch (key) {
    case Key::Backspace:
        // At position 0 nothing is erased, yet the key still counts as an edit and the edit
        // listeners hear it.
        if (m_cursor > 0) {
            m_realText.erase(static_cast<std::size_t>(m_cursor - 1), 1);
            --m_cursor;
        }
        kind = KeyKind::Edit;
        break;
    case Key::Enter:
        // Dropped before the listeners and the script run, so that a focus one of them sets
        // elsewhere is kept.
        releaseFocus();
        UISoundMap::playElementSound(m_soundOnAccept);
        m_acceptListeners(this, key, modifiers);
        if (!m_onAccept.empty())
            runUIScript(m_onAccept);
        // Enter goes on to the edit and any-key listeners after the accept listeners.
        kind = KeyKind::Edit;
        break;
    case Key::Escape:
        releaseFocus();
        UISoundMap::playElementSound(m_soundOnCancel);
        m_cancelListeners(this, key, modifiers);
        if (!m_onCancel.empty())
            runUIScript(m_onCancel);
        // Escape ends here: neither the edit nor the any-key listeners hear it.
        return;
    case Key::End:
        m_cursor = length;
        kind = KeyKind::Cursor;
        break;
    case Key::Home:
        m_cursor = 0;
        kind = KeyKind::Cursor;
        break;
    case Key::Left:
        if (m_cursor > 0)
            --m_cursor;
        kind = KeyKind::Cursor;
        break;
    case Key::Right:
        if (m_cursor < length)
            ++m_cursor;
        kind = KeyKind::Cursor;
        break;
    case Key::Delete:
        if (m_cursor < length)
            m_realText.erase(static_cast<std::size_t>(m_cursor), 1);
        kind = KeyKind::Edit;
        break;
    default: break;
    }
    const char16_t typed = typedCharacter(key, keyCharacters(key), (modifiers & kShift) != 0);
    // Measured after any erasing above. With a limit of 5, a text of 4 takes one more character
    // and a text of 5 takes none.
    const bool full = m_maxTextLength != kNoLimit && static_cast<std::int32_t>(m_realText.size()) >= m_maxTextLength;
    // A typed character leaves the kind at Other, so it reaches the other-key listeners, not the
    // edit listeners.
    if (typed != 0 && !full) {
        // Inserts before the cursor: "x" typed at 1 in "abc" gives "axbc" with the cursor at 2.
        // The clamp keeps the iterator inside the text.
        m_realText.insert(m_realText.begin() + std::clamp<std::int32_t>(m_cursor, 0, length), typed);
        ++m_cursor;
    }
    // Comes before the listeners below, so they find the label and cursor up to date.
    refreshShownText();
    switch (kind) {
    case KeyKind::Edit: m_editListeners(this, key, modifiers); break;
    case KeyKind::Other: m_otherKeyListeners(this, key, modifiers); break;
    case KeyKind::Cursor: break;
    }
    m_anyKeyListeners(this, key, modifiers);
}

void NewTextInput::clearText() {
    m_cursor = 0;
    setText(std::u16string_view(), m_text.m_fancy);
}

// The limit is the label's text, so after a change to the real text the label must be refreshed
// before this is called.
void NewTextInput::setCursor(std::int32_t index) {
    m_cursor = std::clamp<std::int32_t>(index, 0, static_cast<std::int32_t>(m_text.text().size()));
}

void NewTextInput::moveCursorToEnd() {
    setCursor(static_cast<std::int32_t>(m_realText.size()));
}

// Acts only when this input holds the focus, so it cannot take the focus from another element.
void NewTextInput::releaseFocus() {
    if (UIScreenManager* manager = UIScreenManager::instance())
        if (manager->getFocus() == this)
            manager->setFocus(nullptr);
}

// Call after each change to the real text or the password flag. The base class's setText is named
// explicitly: this class's override would store the mask as the real text and call back here
// without end.
void NewTextInput::refreshShownText() {
    if (m_password)
        NewTextLabel::setText(std::u16string(std::min(m_realText.size(), kMaxMask), u'*'), m_text.m_fancy);
    else
        NewTextLabel::setText(m_realText, m_text.m_fancy);
    // Pulls the cursor back when the real text has become shorter than its position.
    m_cursor = std::clamp<std::int32_t>(m_cursor, 0, static_cast<std::int32_t>(m_realText.size()));
}

}  // namespace UI
