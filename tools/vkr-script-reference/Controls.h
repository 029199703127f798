// The README's controls, written from the key bindings that the game loads.
#pragma once

#include <string>

/// The section between the README's markers: the camera's mouse controls and quitting, then each key binding of the
/// game and of the front end with its keys, in the key files' order. Empty when the key files cannot be read.
std::string controlsSection(const std::string& dataFolder);

/// The lines that enclose that section in README.md.
constexpr const char* kControlsBegin = "<!-- controls: written by make docs from the key bindings -->";
constexpr const char* kControlsEnd = "<!-- end of controls -->";
