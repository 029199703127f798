// The two libraries by which scripts ask about named groups of squadrons, and act on them.
#pragma once

class LuaLibrary;

/// "luateamquery"
LuaLibrary makeLuaTeamQueryLib();
/// "luateamactions"
LuaLibrary makeLuaTeamActionsLib();
