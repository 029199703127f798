// What the rest of the game puts into the script states.
#pragma once

#include <span>

struct Module;

/// Bind tweakable variables as globals, once, as the general state opens.
std::span<const Module> sctGlobalVarBindModules();
/// Read the tweak files, with the general state current: at start-up, and again at each sctInitGlobals.
std::span<const Module> sctGlobalVarLoadModules();

/// Gives the current state the classes and functions of object-definition files.
void solRegisterObjectLoad();
