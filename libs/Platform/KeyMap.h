#pragma once

#include "Platform/KeyCode.h"

#include <string>

struct SDL_Keysym;

/// Between SDL's keys and the game's key codes.
///
/// A letter key has the code of the letter that the layout puts on it. Every other key has the code of its place on
/// the keyboard, so that the digit row and the console key work in every layout.
namespace KeyMap {

/// Both give Key::None for what the game has no code for.
KeyCode fromKey(const SDL_Keysym& key);
KeyCode fromButton(int button, bool doubleClick);

/// UTF-8; empty for a code that no key has.
std::string nameOf(KeyCode key);

}  // namespace KeyMap
