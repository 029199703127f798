/*
 * Translates SDL key and button events into one-byte key codes, and codes back into names for
 * display. One table of runs serves both directions: fromKey() searches it from scancode to code,
 * nameOf() from code to scancode. Letters normally bypass the table, because the layout's symbol
 * decides them. Nothing here keeps state, but the names of places depend on whether SDL's video
 * subsystem is running.
 */
#include "Platform/KeyMap.h"

#include "Util/Text.h"

#include <SDL.h>

namespace {

/// Keys whose places and codes both follow one another.
struct KeyRun {
    SDL_Scancode firstPlace;
    KeyCode firstKey;
    // Entries for a single key leave this out.
    int count = 1;
};

// Zero stands apart from 1 to 9 because SDL places it after 9, while its code comes before that of
// '1'; the keypad is the same. The run of letters serves layouts whose symbols are not Latin:
// there the key in the place of A still gives 'A'.
constexpr KeyRun kKeyRuns[] = {
    {SDL_SCANCODE_A, 'A', 26},
    {SDL_SCANCODE_0, '0'},
    {SDL_SCANCODE_1, '1', 9},
    {SDL_SCANCODE_F1, Key::F1, 12},
    {SDL_SCANCODE_KP_0, Key::Numpad0},
    {SDL_SCANCODE_KP_1, Key::Numpad0 + 1, 9},
    {SDL_SCANCODE_KP_MULTIPLY, Key::NumpadStar},
    {SDL_SCANCODE_KP_PLUS, Key::NumpadPlus},
    {SDL_SCANCODE_KP_MINUS, Key::NumpadMinus},
    {SDL_SCANCODE_KP_PERIOD, Key::NumpadDot},
    {SDL_SCANCODE_KP_DIVIDE, Key::NumpadSlash},
    {SDL_SCANCODE_BACKSPACE, Key::Backspace},
    {SDL_SCANCODE_TAB, Key::Tab},
    {SDL_SCANCODE_RETURN, Key::Enter},
    {SDL_SCANCODE_KP_ENTER, Key::Enter},
    {SDL_SCANCODE_LSHIFT, Key::Shift},
    {SDL_SCANCODE_RSHIFT, Key::Shift},
    {SDL_SCANCODE_LCTRL, Key::Control},
    {SDL_SCANCODE_RCTRL, Key::Control},
    {SDL_SCANCODE_LALT, Key::Alt},
    {SDL_SCANCODE_RALT, Key::Alt},
    {SDL_SCANCODE_PAUSE, Key::Pause},
    {SDL_SCANCODE_CAPSLOCK, Key::CapsLock},
    {SDL_SCANCODE_ESCAPE, Key::Escape},
    {SDL_SCANCODE_SPACE, Key::Space},
    {SDL_SCANCODE_PAGEUP, Key::PageUp},
    {SDL_SCANCODE_PAGEDOWN, Key::PageDown},
    {SDL_SCANCODE_END, Key::End},
    {SDL_SCANCODE_HOME, Key::Home},
    {SDL_SCANCODE_LEFT, Key::Left},
    {SDL_SCANCODE_UP, Key::Up},
    {SDL_SCANCODE_RIGHT, Key::Right},
    {SDL_SCANCODE_DOWN, Key::Down},
    {SDL_SCANCODE_PRINTSCREEN, Key::Print},
    {SDL_SCANCODE_INSERT, Key::Insert},
    {SDL_SCANCODE_DELETE, Key::Delete},
    {SDL_SCANCODE_NUMLOCKCLEAR, Key::NumLock},
    {SDL_SCANCODE_SCROLLLOCK, Key::ScrollLock},
    {SDL_SCANCODE_SEMICOLON, Key::Semicolon},
    {SDL_SCANCODE_EQUALS, Key::Plus},
    {SDL_SCANCODE_COMMA, Key::Comma},
    {SDL_SCANCODE_MINUS, Key::Minus},
    {SDL_SCANCODE_PERIOD, Key::Period},
    {SDL_SCANCODE_SLASH, Key::Slash},
    {SDL_SCANCODE_GRAVE, Key::Tilde},
    {SDL_SCANCODE_LEFTBRACKET, Key::LeftBracket},
    {SDL_SCANCODE_BACKSLASH, Key::Backslash},
    {SDL_SCANCODE_RIGHTBRACKET, Key::RightBracket},
    {SDL_SCANCODE_APOSTROPHE, Key::Apostrophe},
};

/// Mouse keys, and keys that stand in two places.
constexpr std::pair<KeyCode, const char*> FixedNames[] = {
    {Key::LeftMouse, "Left Mouse"},
    {Key::RightMouse, "Right Mouse"},
    {Key::MiddleMouse, "Middle Mouse"},
    {Key::LeftDouble, "Left Double Click"},
    {Key::RightDouble, "Right Double Click"},
    {Key::MiddleDouble, "Middle Double Click"},
    {Key::WheelUp, "Wheel Up"},
    {Key::WheelDown, "Wheel Down"},
    {Key::Enter, "Enter"},
    {Key::Shift, "Shift"},
    {Key::Control, "Ctrl"},
    {Key::Alt, "Alt"},
};

// SDL reports letter symbols in lower case whether or not Shift is held, so the one range is
// enough.
bool isLetter(SDL_Keycode symbol) {
    return symbol >= SDLK_a && symbol <= SDLK_z;
}

// The layout's own name for the key needs the video subsystem; without it, or where the layout has
// no symbol there, SDL's fixed name of the place is used.
std::string nameOfPlace(SDL_Scancode place) {
    const SDL_Keycode symbol = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetKeyFromScancode(place) : SDLK_UNKNOWN;
    return symbol == SDLK_UNKNOWN ? SDL_GetScancodeName(place) : SDL_GetKeyName(symbol);
}

}  // namespace

KeyCode KeyMap::fromKey(const SDL_Keysym& key) {
    // The symbol goes first: on a French layout the key in the place of Q carries 'a' and must
    // give 'A', where the table would give 'Q'.
    if (isLetter(key.sym)) {
        return static_cast<KeyCode>(asciiUpper(static_cast<char>(key.sym)));
    }
    for (const KeyRun& run : kKeyRuns) {
        if (key.scancode >= run.firstPlace && key.scancode < run.firstPlace + run.count) {
            // F3 lies two places after F1, so its code is 112 + 2 = 114.
            return static_cast<KeyCode>(run.firstKey + (key.scancode - run.firstPlace));
        }
    }
    return Key::None;
}

KeyCode KeyMap::fromButton(int button, bool doubleClick) {
    switch (button) {
    case SDL_BUTTON_LEFT: return doubleClick ? Key::LeftDouble : Key::LeftMouse;
    case SDL_BUTTON_RIGHT: return doubleClick ? Key::RightDouble : Key::RightMouse;
    case SDL_BUTTON_MIDDLE: return doubleClick ? Key::MiddleDouble : Key::MiddleMouse;
    default: return Key::None;
    }
}

std::string KeyMap::nameOf(KeyCode key) {
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) {
        return {static_cast<char>(key)};
    }
    // Searched before the runs, which would find only the first of two places, such as the left
    // Shift, and name the key after that side.
    for (const auto& [named, name] : FixedNames) {
        if (named == key) {
            return name;
        }
    }
    for (const KeyRun& run : kKeyRuns) {
        if (key >= run.firstKey && key < run.firstKey + run.count) {
            return nameOfPlace(static_cast<SDL_Scancode>(run.firstPlace + (key - run.firstKey)));
        }
    }
    return {};
}
