#pragma once

class LuaLibrary;

/// "luagameio": saving, loading and recording games.
LuaLibrary makeLuaGameIOLib();
