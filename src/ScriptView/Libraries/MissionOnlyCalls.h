// Script functions that change a game outside the orders, which only the mission's script may call while a game is
// recorded or played back.
#pragma once

#include <string_view>

class LuaLibrary;
struct lua_State;

/// The mission's script runs within the step on every machine and in every replay alike; a call from the console or
/// the interface is no order, so a recording cannot tell of it and its replay would go another way. Such a call changes
/// no game that is recorded or played back: it writes a warning that names the function, and false says so.
bool mayChangeTheGame(std::string_view function, lua_State* caller);

/// Puts that rule before each function of the library that changes the game outside the orders. The questions, the
/// looks and this machine's interface are left as they are.
void guardChangesToTheGame(LuaLibrary& lib);
