// What scripts do to the game as a whole.
#pragma once

class LuaLibrary;

/// "luauniverse": time, the player's permissions, volumes, alliances, waits, random numbers and event pointers.
LuaLibrary makeLuaUniverseLib();
/// "luahyperspace": who may jump, and where.
LuaLibrary makeLuaHyperspaceLib();
