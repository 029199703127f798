/*
 * Implements the table functions that scripts call as globals, over lists whose length is kept
 * apart from their elements. Argument 1 is the table throughout, and each function first checks
 * its arguments and then works on the stack by fixed positions. The functions that change the
 * length store it back under the key "n". Elements are read and written with raw access, so no
 * metamethod runs.
 */
#include "Scriptory/Standard/Standard.h"

namespace Lua4 {
namespace {

/// No state has the memory for a longer list, so a larger `n` is a mistake that would only waste minutes.
constexpr int kMaxListLength = 1 << 25;

int checkLength(lua_State* lua) {
    luaL_checktype(lua, 1, LUA_TTABLE);
    const int length = luaGetN(lua, 1);
    luaL_argcheck(lua, length <= kMaxListLength, 1, "list too long");
    return length;
}

// Limits only the low end. Together with the cap on the length this bounds the shifting loops in
// insert and remove to about twice kMaxListLength steps.
int checkPosition(lua_State* lua, int fallback) {
    const int position = optionalInt(lua, 2, fallback);
    luaL_argcheck(lua, position >= -kMaxListLength, 2, "out of range");
    return position;
}

void setLength(lua_State* lua, int length) {
    lua_pushliteral(lua, "n");
    lua_pushinteger(lua, length);
    lua_rawset(lua, 1);
}

// The table indices must be absolute: the value pushed by the read would shift what a negative
// `toTable` refers to. The write pops that value, so the stack ends as it began.
void copyElement(lua_State* lua, int fromTable, int from, int toTable, int to) {
    lua_rawgeti(lua, fromTable, from);
    lua_rawseti(lua, toTable, to);
}

int getN(lua_State* lua) {
    luaL_checktype(lua, 1, LUA_TTABLE);
    return returnNumber(lua, luaGetN(lua, 1));
}

// With two arguments the value is appended, with three the second is the position. Either way the
// value is on top of the stack and stays there, since every step before the final write leaves the
// stack balanced.
int insert(lua_State* lua) {
    const int length = checkLength(lua);
    luaL_checkany(lua, 2);
    const int position = lua_gettop(lua) == 2 ? length + 1 : checkPosition(lua, length + 1);
    setLength(lua, length + 1);
    // Runs from the end down so that no element is overwritten before it has moved. With length 3
    // and position 2 it copies 3 to 4, then 2 to 3, and slot 2 is free for the value.
    for (int index = length; index >= position; --index)
        copyElement(lua, 1, index, 1, index + 1);
    lua_rawseti(lua, 1, position);
    return 0;
}

int remove(lua_State* lua) {
    const int length = checkLength(lua);
    const int position = checkPosition(lua, length);
    if (length <= 0)
        return 0;
    // The removed value is pushed first and stays below all later pushes, so it is on top again at
    // the return.
    lua_rawgeti(lua, 1, position);
    for (int index = position; index < length; ++index)
        copyElement(lua, 1, index + 1, 1, index);
    setLength(lua, length - 1);
    // After the shift the last element stands twice, at length - 1 and at length; the old last
    // slot is cleared.
    lua_pushnil(lua);
    lua_rawseti(lua, 1, length);
    return 1;
}

// The interpreter's sort knows nothing of `n`, so it gets a copy of exactly that length.
int sort(lua_State* lua) {
    static const LuaCFunction sortList = borrowFunction(luaopen_table, "sort");
    constexpr int kCopy = 3;
    const int length = checkLength(lua);
    if (!lua_isnoneornil(lua, 2))
        luaL_checktype(lua, 2, LUA_TFUNCTION);
    // Fixes the stack at two entries, with nil for an absent comparison function, so that the new
    // table lands at index kCopy.
    lua_settop(lua, 2);
    lua_newtable(lua);
    for (int index = 1; index <= length; ++index) {
        lua_rawgeti(lua, 1, index);
        // A nil would end the copy early for the interpreter's sort. The check comes before the
        // list is touched, so the error leaves it unchanged.
        luaL_argcheck(lua, !lua_isnil(lua, -1), 1, "list holds a nil value");
        lua_rawseti(lua, kCopy, index);
    }
    lua_pushcfunction(lua, sortList);
    lua_pushvalue(lua, kCopy);
    lua_pushvalue(lua, 2);
    lua_call(lua, 2, 0);
    // Only a finished sort is written back; an error raised by the comparison function leaves the
    // list in its old order.
    for (int index = 1; index <= length; ++index)
        copyElement(lua, kCopy, index, 1, index);
    return 0;
}

/// Hands the key and value on top of the stack to the function in argument 2. A result other than nil stays there.
bool visitEndsWalk(lua_State* lua) {
    lua_pushvalue(lua, 2);
    lua_insert(lua, -3);
    lua_call(lua, 2, 1);
    if (!lua_isnil(lua, -1))
        return true;
    lua_pop(lua, 1);
    return false;
}

int forEach(lua_State* lua) {
    luaL_checktype(lua, 1, LUA_TTABLE);
    luaL_checktype(lua, 2, LUA_TFUNCTION);
    // The keys are gathered before the first call, so the function may change the table during the
    // walk. Values are looked up at each step: a key that has been cleared meanwhile is skipped,
    // and one that was added is not visited.
    const int count = pushSortedKeys(lua, 1);
    for (int index = 1; index <= count; ++index) {
        lua_rawgeti(lua, -1, index);
        lua_pushvalue(lua, -1);
        lua_rawget(lua, 1);
        if (lua_isnil(lua, -1))
            lua_pop(lua, 2);
        else if (visitEndsWalk(lua))
            return 1;
    }
    return 0;
}

int forEachIndex(lua_State* lua) {
    // The length is taken once, so a list that grows during the walk is visited only up to its old
    // end. Unlike in forEach, a nil element is still handed on.
    const int length = checkLength(lua);
    luaL_checktype(lua, 2, LUA_TFUNCTION);
    for (int index = 1; index <= length; ++index) {
        lua_pushinteger(lua, index);
        lua_rawgeti(lua, 1, index);
        if (visitEndsWalk(lua))
            return 1;
    }
    return 0;
}

int next(lua_State* lua) {
    luaL_checktype(lua, 1, LUA_TTABLE);
    // An absent key becomes nil, which asks for the first pair.
    lua_settop(lua, 2);
    if (nextSorted(lua, 1))
        return 2;
    lua_pushnil(lua);
    return 1;
}

int rawGet(lua_State* lua) {
    luaL_checktype(lua, 1, LUA_TTABLE);
    luaL_checkany(lua, 2);
    lua_settop(lua, 2);
    lua_rawget(lua, 1);
    return 1;
}

int rawSet(lua_State* lua) {
    luaL_checktype(lua, 1, LUA_TTABLE);
    luaL_checkany(lua, 3);
    // Drops extra arguments so that key and value are on top. The raw write pops both, which
    // leaves the table itself as the result.
    lua_settop(lua, 3);
    lua_rawset(lua, 1);
    return 1;
}

constexpr luaL_Reg kFunctions[] = {
    {"foreach", forEach}, {"foreachi", forEachIndex}, {"getn", getN},      {"next", next},
    {"rawget", rawGet},   {"rawgettable", rawGet},    {"rawset", rawSet},  {"rawsettable", rawSet},
    {"sort", sort},       {"tinsert", insert},        {"tremove", remove},
};

}  // namespace

void openTableLibrary(lua_State* lua) {
    setGlobalFunctions<kFunctions>(lua);
}

}  // namespace Lua4
