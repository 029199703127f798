// What scripts do to the game as a whole, with the parts that reach the interface.
#pragma once

class LuaLibrary;

/// "luauniverse": time, the player's permissions, volumes, alliances, waits, random numbers and event pointers.
LuaLibrary makeLuaUniverseLib();
