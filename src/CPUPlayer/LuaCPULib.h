#pragma once

class LuaLibrary;

/// "luacpu": how mission scripts switch computer players on and off, give them squadrons and things to defend, and
/// look into their scripts. A call for a player whom no computer runs on this machine does nothing.
LuaLibrary makeLuaCPULib();
