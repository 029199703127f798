// What scripts do with the key commands of the in-game interface.
#pragma once

class LuaLibrary;

/// "luaappmainui": switching key commands off and on, saving and restoring which are on, and binding keys.
LuaLibrary makeLuaAppMainUILib();
/// "luagamemainui": raising key commands as if their keys were pressed.
LuaLibrary makeLuaGameMainUILib();
