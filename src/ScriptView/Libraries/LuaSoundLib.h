// What scripts do with music, speech and sound effects.
#pragma once

class LuaLibrary;

/// "luasound": the choices that a saved game brings back go through the universe; the rest straight to the sound
/// manager.
LuaLibrary makeLuaSoundLib();
