// What mission and campaign scripts can do with cinematics.
#pragma once

class LuaLibrary;

/// "luanis": load, play, seek and ask about cinematics. Handles are numbers; 0 is none.
LuaLibrary makeLuaNISLib();
