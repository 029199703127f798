// For native code that works on the Lua stack itself.
//
// The interpreter underneath is Lua 5.1, and its C interface may be used freely, with three exceptions that keep the
// language Lua 4.0: never push a boolean (push 1 or nil), and use luaToText and luaPushFunction in place of
// lua_tostring and lua_pushcclosure.
#pragma once

#include "Scriptory/LuaType.h"

#include <exception>
#include <lua.hpp>
#include <optional>
#include <string>
#include <string_view>

/// Puts the stack back to its present height at the end of the scope, unless an error is unwinding it.
class LuaStackGuard {
public:
    explicit LuaStackGuard(lua_State* lua) : m_lua(lua), m_top(lua_gettop(lua)) {}
    LuaStackGuard(const LuaStackGuard&) = delete;
    ~LuaStackGuard() {
        if (std::uncaught_exceptions() == m_exceptions)
            lua_settop(m_lua, m_top);
    }

private:
    lua_State* m_lua;
    int m_top;
    int m_exceptions = std::uncaught_exceptions();
};

LuaType luaTypeOf(lua_State* lua, int index);
/// The userdata in a slot if its metatable is the one that luaL_newmetatable made for `type`; else null.
void* luaTestUserData(lua_State* lua, int index, const char* type);

/// A number as scripts print it: 16 significant digits.
std::string luaNumberText(double number);
/// The text in a slot, zero-terminated; a number is turned into its text in place. Empty for any other value.
std::optional<std::string_view> luaToText(lua_State* lua, int index);
void luaPushText(lua_State* lua, std::string_view text);

/// The length of a list: its field `n`, or else its highest index.
int luaGetN(lua_State* lua, int index);

/// Pushes a native function that may throw. Its `upvalues`, popped from the stack, are found at luaUpvalue(1) and on.
void luaPushFunction(lua_State* lua, LuaCFunction function, int upvalues = 0);
constexpr int luaUpvalue(int number) {
    return lua_upvalueindex(number + 1);
}

/// Calls the function below the arguments. A script error is reported and leaves no results; a C++ exception from a
/// native function is thrown on.
LuaStatus luaCall(lua_State* lua, int argumentCount, int resultCount);
/// Calls a global with no arguments. False if it is no function, or fails.
bool luaCallGlobal(lua_State* lua, std::string_view name);

/// Compiles and runs source text; `name` stands for the file in error messages.
LuaStatus luaRunText(lua_State* lua, std::string_view text, std::string_view name, int resultCount = 0);
/// Runs a file reached through an alias. FileError is not reported.
LuaStatus luaRunFile(lua_State* lua, std::string_view path, int resultCount = 0);

/// The script functions that are running, innermost first, a line each. Empty when there are none.
std::string luaTraceback(lua_State* lua);
