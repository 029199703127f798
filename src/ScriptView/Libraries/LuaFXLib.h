// What scripts do with visual effects.
#pragma once

#include "FX/FXHandle.h"

class LuaLibrary;

/// "luafx": effects at volumes, groups and on the sky, the events of ships' models, and flushing.
LuaLibrary makeLuaFXLib();

/// The effects that scripts started, known to them by number. The game's module "LuaFX" keeps the list for as long as
/// the game runs; it is not saved, so numbers from before a load name nothing.
namespace ScriptEffects {

/// False when the list exists already.
bool startModule();
bool stopModule();
/// The null handle for a number that names none.
FXHandle find(int number);

}  // namespace ScriptEffects
