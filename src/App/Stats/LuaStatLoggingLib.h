#pragma once

class LuaLibrary;

/// "statlogging": the game's statistics. A player without a record has 0 of everything.
LuaLibrary makeLuaStatLoggingLib();
