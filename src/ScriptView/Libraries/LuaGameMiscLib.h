#pragma once

class LuaLibrary;

/// "luagamemisc": what hot keys and the console can do during a game, from alliance orders to cheats and debug
/// displays. It runs on one machine only, so whatever changes the simulation is either an order or refused in
/// multiplayer.
LuaLibrary makeLuaGameMiscLib();
