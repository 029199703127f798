#pragma once

#include "UI/InterfaceElement.h"

namespace UI {

/// The clickable element. It shows one of five looks (default, over, clicked, pressed, flashing) by swapping a graphic
/// and the fill and border colours while it draws (the default look is the element's own), can be a toggle that stays
/// pressed, can flash a number of cycles, plays a sound when a toggle changes and calls its click listeners after every
/// click. Looks are not stored: each draw derives one from the state. Key presses and releases stop at a button.
class NewButton : public InterfaceElement {
public:
    using ClickListeners = ListenerList<NewButton*>;

    /// flashesLeft for "until stopped".
    static constexpr std::uint32_t kFlashForever = 0xFFFFFFFF;

    /// The look colours start as the element's fill and border; then the default button style.
    explicit NewButton(InterfaceElement* parent = nullptr, std::string_view name = {});
    /// The default button style, then load(layout, false).
    explicit NewButton(Scriptory& layout);
    NewButton(const NewButton& other);
    ~NewButton() override;

    std::unique_ptr<InterfaceElement> clone() const override;
    void draw(UIPoint origin, const UIBox& clip) override;
    void onMousePressed(UIPoint point, std::int32_t button) override;
    void onMouseReleased(UIPoint point, std::int32_t button) override;
    /// A toggle flips and plays the sound of its new state; then the click listeners.
    void onMouseClicked(UIPoint point, std::int32_t button) override;
    void onMouseEnter(UIPoint point, std::int32_t button) override;
    void onMouseExit(UIPoint point, std::int32_t button) override;
    /// Runs the flash phases.
    void onUpdate(std::int32_t elapsedMs) override;
    void onKeyPressed(std::uint8_t key, std::int32_t modifiers) override {}
    void onKeyReleased(std::uint8_t key, std::int32_t modifiers) override {}

    /// "buttonStyle" (unless the caller applied a style), the element's keys and children, "toggleButton", "pressed",
    /// the state graphics, the state colours, "flashSpeed" and the two sounds. Without "buttonStyle" the look colours
    /// start as the element's.
    void load(Scriptory& layout, bool styleAlreadyApplied);
    /// The element part with children, state graphics (shared), colours, flash and toggle settings and sounds; not a
    /// text.
    void copyButtonFrom(const NewButton& other);
    /// No sound, no listeners.
    void setPressed(bool pressed) { m_pressed = pressed; }
    bool isPressed() const { return m_pressed; }
    /// Restarts the phase only when no flash runs. kFlashForever flashes until stopFlash.
    void setFlash(std::uint32_t count);
    void stopFlash();
    ClickListeners& clickListeners() { return m_clickListeners; }

    bool m_toggleButton = false;
    bool m_pressed = false;
    std::shared_ptr<Graphic> m_overGraphic;
    std::shared_ptr<Graphic> m_clickedGraphic;
    std::shared_ptr<Graphic> m_pressedGraphic;
    std::shared_ptr<Graphic> m_flashGraphic;
    std::shared_ptr<Graphic> m_disabledPressedGraphic;
    std::shared_ptr<Graphic> m_savedDisabledGraphic;  ///< the ordinary disabled graphic, kept beside the pressed one
    UIColor m_overColor;
    UIColor m_clickedColor;
    UIColor m_pressedColor;
    UIColor m_flashColor;
    UIColor m_overBorderColor;
    UIColor m_clickedBorderColor;
    UIColor m_pressedBorderColor;
    UIColor m_flashBorderColor;
    std::int32_t m_flashSpeed = 500;  ///< milliseconds of one phase
    std::uint32_t m_flashesLeft = 0;
    std::uint32_t m_flashTimer = 0;  ///< milliseconds left in the phase
    bool m_flashOn = false;
    bool m_mouseDown = false;  ///< the left button went down here and was not released
    std::string m_soundOnButtonPressed;
    std::string m_soundOnButtonUnpressed;

private:
    ClickListeners m_clickListeners;
};

}  // namespace UI
