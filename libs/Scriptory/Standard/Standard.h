// The standard libraries of Lua 4.0, all of whose functions are globals. Private to this library.
#pragma once

#include "Math/Scalar.h"
#include "Scriptory/Language/Runtime.h"

#include <iterator>
#include <utility>

namespace Lua4 {

void openBaseLibrary(lua_State* lua);
void openTableLibrary(lua_State* lua);
void openStringLibrary(lua_State* lua);
void openMathLibrary(lua_State* lua);

/// Each function gets its guard when compiling, so that a call need not look it up.
template <const auto& kFunctions>
void setGlobalFunctions(lua_State* lua) {
    [lua]<std::size_t... Index>(std::index_sequence<Index...>) {
        ((lua_pushcfunction(lua, guarded<kFunctions[Index].func>), lua_setglobal(lua, kFunctions[Index].name)), ...);
    }
    (std::make_index_sequence<std::size(kFunctions)>());
}

/// One function of the interpreter's own libraries, which no script state ever opens.
LuaCFunction borrowFunction(LuaCFunction openLibrary, const char* name);

inline std::string_view checkText(lua_State* lua, int index) {
    const std::optional<std::string_view> text = luaToText(lua, index);
    if (!text)
        luaL_typerror(lua, index, "string");
    return *text;
}

inline int checkInt(lua_State* lua, int index) {
    return toInt(luaL_checknumber(lua, index));
}

inline int optionalInt(lua_State* lua, int index, int fallback) {
    return lua_isnoneornil(lua, index) ? fallback : checkInt(lua, index);
}

inline int returnNumber(lua_State* lua, double number) {
    lua_pushnumber(lua, number);
    return 1;
}

inline int returnText(lua_State* lua, std::string_view text) {
    luaPushText(lua, text);
    return 1;
}

}  // namespace Lua4
