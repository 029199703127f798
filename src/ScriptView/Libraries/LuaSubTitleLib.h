// What scripts show as subtitles, location cards, messages and countdowns.
#pragma once

class LuaLibrary;

/// "luasubtitle", with the speakers' numbers.
LuaLibrary makeLuaSubTitleLib();
