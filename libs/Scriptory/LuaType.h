#pragma once

struct lua_State;

/// The kinds of script value, numbered as Lua 4.0 numbers them: scripts and data readers see these codes.
enum class LuaType : int { None = -1, UserData = 0, Nil = 1, Number = 2, String = 3, Table = 4, Function = 5 };

/// How running a piece of script ended, numbered as in Lua 4.0.
enum class LuaStatus : int { Ok = 0, RunError = 1, FileError = 2, SyntaxError = 3, MemoryError = 4, HandlerError = 5 };

/// A native function that works on the Lua stack itself and returns its number of results. See LuaStack.h.
using LuaCFunction = int (*)(lua_State*);
