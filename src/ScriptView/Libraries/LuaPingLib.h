// What scripts mark on the sensors map.
#pragma once

class LuaLibrary;

/// "luaping": pings at volumes and over groups, their labels and descriptions.
LuaLibrary makeLuaPingLib();
