// What scripts do to the game as a whole.
#pragma once

class LuaLibrary;

// The program puts "luauniverse" together (ScriptView/Libraries/LuaUniverseViewLib.h), in this order: the clock, what
// the player is allowed to do, the world, and event pointers. The first and the third are bound here.

/// The clock, pauses and waits.
void bindUniverseTime(LuaLibrary& lib);
/// The world's bounds, volumes, alliances, random numbers, identifiers and the reactive fleet.
void bindUniverseWorld(LuaLibrary& lib);

/// "luahyperspace": who may jump, and where.
LuaLibrary makeLuaHyperspaceLib();
