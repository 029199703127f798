#pragma once

#include <cstdint>

/// What happened to an element. The numbers are what scripts and layouts see, so they never change.
enum class UIEventType : std::int32_t {
    MouseMoved = 0,
    MouseReleased = 1,
    MousePressed = 2,
    MouseReleasedSecond = 3,  ///< the release that ends a double click
    MousePressedSecond = 4,   ///< the press that starts the second click of a double click
    MouseClicked = 5,         ///< press and release on the same element, made by the screen manager
    MouseDoubleClicked = 6,   ///< made by the screen manager after MousePressedSecond
    MouseClickedSecond = 7,   ///< made by the screen manager after MouseReleasedSecond on the pressed element
    MouseEnter = 8,           ///< sent every frame while the pointer is over the element; only the first counts
    MouseExit = 9,
    WheelDown = 10,
    WheelUp = 11,
    KeyPressed = 12,
    KeyReleased = 13,
    KeyRepeat = 14,
    Update = 15,
    FocusGained = 16,
    FocusLost = 17,
};

/// The mouse buttons of a press, as UIEvent::button holds them; a release carries None.
namespace UIMouseButton {
constexpr std::int32_t None = 0;
constexpr std::int32_t Left = 1;
constexpr std::int32_t Right = 2;
constexpr std::int32_t Middle = 4;
}  // namespace UIMouseButton

/// The wheel notches of UIEvent::wheel, ORed in; they are also the key codes of the wheel.
namespace UIWheel {
constexpr std::int32_t Up = 3;
constexpr std::int32_t Down = 5;
}  // namespace UIWheel

/// The bits of UIEvent::modifiers: the key codes of Shift, Control and Alt, ORed. Control and Alt therefore include the
/// Shift bit; scripts rely on these values.
namespace UIModifier {
constexpr std::int32_t Shift = 0x10;
constexpr std::int32_t Control = 0x11;
constexpr std::int32_t Alt = 0x12;
}  // namespace UIModifier

/// The one event record of the toolkit. The point is in canvas units (800 x 600, y down); while an event travels down a
/// tree the screen manager rewrites it into the receiver's coordinates and restores it before returning.
struct UIEvent {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t button = UIMouseButton::None;  ///< of a press; 0 on a release
    std::int32_t wheel = 0;                     ///< UIWheel bits
    std::int32_t modifiers = 0;                 ///< UIModifier bits
    std::uint8_t key = 0;                       ///< key code of a key event
    std::int32_t elapsed = 0;                   ///< milliseconds since the last update, for Update only
};
