#pragma once

class LuaLibrary;

/// "luaappmisc": the movie recorder, the version line and screenshots.
LuaLibrary makeLuaAppMiscLib();
/// "luagamesettings": the rubric and the chosen game options.
LuaLibrary makeLuaGameSettingsLib();
