// What scripts switch in the drawing of the game, and what they may ask of the window.
#pragma once

class LuaLibrary;

/// "luarender": drawing features, debug displays and the size of a pixel. Debug displays stay as they are in a
/// multiplayer game.
LuaLibrary makeLuaRenderLib();
/// "luashipdebug": known by name, with nothing in it.
LuaLibrary makeLuaShipDebugLib();
