#pragma once

#include <cstddef>
#include <cstdint>

/// A Windows virtual-key code, as key-binding files and profiles store it. Mouse buttons are keys too.
using KeyCode = std::uint8_t;

enum class KeyEventType : std::uint32_t { Down = 0, Up = 1, Repeat = 2 };

/// The codes of letters and digits are their capital ASCII characters: 'A', '7'.
namespace Key {

constexpr std::size_t Count = 256;

enum : KeyCode {
    None = 0,
    LeftMouse = 1,
    RightMouse = 2,
    WheelUp = 3,
    MiddleMouse = 4,
    WheelDown = 5,
    LeftDouble = 6,
    RightDouble = 7,
    Backspace = 8,
    Tab = 9,
    Enter = 13,
    Shift = 16,
    Control = 17,
    Alt = 18,
    Pause = 19,
    CapsLock = 20,
    Escape = 27,
    Space = 32,
    PageUp = 33,
    PageDown = 34,
    End = 35,
    Home = 36,
    Left = 37,
    Up = 38,
    Right = 39,
    Down = 40,
    Print = 42,
    Insert = 45,
    Delete = 46,
    Numpad0 = 96,
    Numpad9 = 105,
    NumpadStar = 106,
    NumpadPlus = 107,
    NumpadMinus = 109,
    NumpadDot = 110,
    NumpadSlash = 111,
    F1 = 112,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    NumLock = 144,
    ScrollLock = 145,
    Semicolon = 186,
    Plus = 187,
    Comma = 188,
    Minus = 189,
    Period = 190,
    Slash = 191,
    Tilde = 192,
    LeftBracket = 219,
    Backslash = 220,
    RightBracket = 221,
    Apostrophe = 222,
    MiddleDouble = 248,
};

constexpr bool isWheel(KeyCode key) {
    return key == WheelUp || key == WheelDown;
}

/// Buttons, double clicks and the wheel.
constexpr bool isMouse(KeyCode key) {
    return (key >= LeftMouse && key <= RightDouble) || key == MiddleDouble;
}

}  // namespace Key
