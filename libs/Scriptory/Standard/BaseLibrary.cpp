/*
 * Implements the global functions that Lua 4.0 scripts expect for values, globals, errors, running
 * code and memory, on top of the interpreter's C interface. openBaseLibrary puts them into a
 * state; each reads its arguments from the Lua stack and returns how many results it left on top.
 * What belongs to one script lies in its Lua state or context, while the path gate is shared by
 * all states. dofile asks that gate before it reads a file, and dofile and dostring turn a run's
 * status into results in the same way.
 */
#include "Orvask/FilePath.h"
#include "Scriptory/Scriptory.h"
#include "Scriptory/Standard/Standard.h"
#include "Util/Text.h"

#include <algorithm>
#include <memory>

namespace Lua4 {
namespace {

constexpr const char* kObjectNames = "Scriptory.names";
constexpr const char* kOwnGlobals = "Scriptory.ownGlobals";
constexpr const char* kErrorHandler = "_ERRORMESSAGE";

// Values

/// Tables and functions print with a serial number: an address would differ between machines.
unsigned serialNumber(lua_State* lua, int index) {
    const LuaStackGuard guard(lua);
    pushWeakTable(lua, kObjectNames);
    lua_pushvalue(lua, index);
    lua_rawget(lua, -2);
    if (!lua_isnil(lua, -1))
        return static_cast<unsigned>(lua_tonumber(lua, -1));
    // The first request gives the object the next number, so the first one printed is 0x00000001.
    // The table sits at -4 here, below the nil, the key and the value.
    lua_pushvalue(lua, index);
    lua_pushnumber(lua, ++contextOf(lua).objectsNamed);
    lua_rawset(lua, -4);
    return contextOf(lua).objectsNamed;
}

int toString(lua_State* lua) {
    luaL_checkany(lua, 1);
    if (const auto text = luaToText(lua, 1))
        return returnText(lua, *text);
    if (lua_isnil(lua, 1))
        return returnText(lua, "nil");
    return returnText(lua, strFormat("%s: 0x%08x", luaL_typename(lua, 1), serialNumber(lua, 1)));
}

int toNumber(lua_State* lua) {
    static const LuaCFunction convert = borrowFunction(luaopen_base, "tonumber");
    return convert(lua);
}

int type(lua_State* lua) {
    luaL_checkany(lua, 1);
    return returnText(lua, luaL_typename(lua, 1));
}

int tag(lua_State* lua) {
    luaL_checkany(lua, 1);
    return returnNumber(lua, static_cast<int>(luaTypeOf(lua, 1)));
}

int print(lua_State* lua) {
    const int count = lua_gettop(lua);
    std::string line;
    for (int index = 1; index <= count; ++index) {
        // Looked up anew for each argument, so a script that replaces tostring changes what print
        // writes.
        lua_getglobal(lua, "tostring");
        lua_pushvalue(lua, index);
        lua_call(lua, 1, 1);
        const auto text = luaToText(lua, -1);
        if (!text)
            return luaL_error(lua, "`tostring' must return a string to `print'");
        line += index > 1 ? "\t" : "";
        line += *text;
        // The text is only a view of the string on the stack, so it is copied into the line before
        // this pop.
        lua_pop(lua, 1);
    }
    printLine(line);
    return 0;
}

// Globals

// A name that is a text already is the key as it stands, which spares making it again; one with a zero in it is
// looked up as far as the zero, as the language always did.
int getGlobal(lua_State* lua) {
    const std::string_view name = checkText(lua, 1);
    if (name.find('\0') != std::string_view::npos) {
        lua_getglobal(lua, name.data());
        return 1;
    }
    lua_pushvalue(lua, 1);
    // Not a raw read: after globals() has switched tables, the lookup must follow the metatable to
    // the new one.
    lua_gettable(lua, LUA_GLOBALSINDEX);
    return 1;
}

int setGlobal(lua_State* lua) {
    // The value must be given but may be nil, which removes the global.
    luaL_checkany(lua, 2);
    lua_settop(lua, 2);
    lua_setglobal(lua, checkText(lua, 1).data());
    return 0;
}

// Both indices must be absolute or pseudo-indices, as the stack grows during the loop. Raw writes
// keep a forwarding metatable on the target from sending the entries elsewhere.
void moveEntries(lua_State* lua, int from, int to) {
    for (lua_pushnil(lua); lua_next(lua, from);) {
        lua_pushvalue(lua, -2);
        lua_insert(lua, -2);
        lua_rawset(lua, to);
        lua_pushvalue(lua, -1);
        // Setting an existing field to nil is allowed during lua_next; the key left below is what
        // the next step continues from.
        lua_pushnil(lua);
        lua_rawset(lua, from);
    }
}

// The globals table must be empty first: the interpreter consults these events only for keys that
// the table lacks.
void forwardGlobalsTo(lua_State* lua, int table) {
    lua_createtable(lua, 0, 2);
    for (const char* event : {"__index", "__newindex"}) {
        lua_pushvalue(lua, table);
        lua_setfield(lua, -2, event);
    }
    lua_setmetatable(lua, LUA_GLOBALSINDEX);
}

// A function keeps the table of globals that it was compiled with. To switch, that table is emptied into a spare one
// and forwards to the new; switching back to either undoes it.
int globals(lua_State* lua) {
    // Stack layout: the wanted table, the spare one kept in the registry, then the table now in
    // use.
    constexpr int kWanted = 1, kSpare = 2, kCurrent = 3;
    const bool switching = !lua_isnone(lua, kWanted);
    if (switching)
        luaL_checktype(lua, kWanted, LUA_TTABLE);
    lua_settop(lua, kWanted);
    luaL_newmetatable(lua, kOwnGlobals);
    const bool forwarding = luaL_getmetafield(lua, LUA_GLOBALSINDEX, "__index");
    if (forwarding && !lua_istable(lua, kCurrent))
        return luaL_error(lua, "the globals of this script cannot be taken as a table");
    if (!forwarding)
        lua_pushvalue(lua, LUA_GLOBALSINDEX);
    if (!switching)
        return 1;

    // Asking for the script's own table or the spare means going back. The result on top is the
    // table used until now.
    if (lua_rawequal(lua, kWanted, LUA_GLOBALSINDEX) || lua_rawequal(lua, kWanted, kSpare)) {
        moveEntries(lua, kSpare, LUA_GLOBALSINDEX);
        lua_pushnil(lua);
        lua_setmetatable(lua, LUA_GLOBALSINDEX);
        return 1;
    }
    // On the first switch the old globals move to the spare, which is returned in their place.
    // After old = globals(t), globals(old) therefore restores everything.
    if (!forwarding) {
        moveEntries(lua, LUA_GLOBALSINDEX, kSpare);
        lua_settop(lua, kSpare);
    }
    forwardGlobalsTo(lua, kWanted);
    return 1;
}

// Errors

int error(lua_State* lua) {
    if (lua_isnoneornil(lua, 1))
        contextOf(lua).errorHandled = true;  // ends the script with no message
    else
        checkText(lua, 1);
    lua_settop(lua, 1);
    return lua_error(lua);
}

int assertTrue(lua_State* lua) {
    luaL_checkany(lua, 1);
    // Only nil fails, as in Lua 4.0; even zero passes.
    if (!lua_isnil(lua, 1))
        return 0;
    luaPushText(lua, strFormat("assertion failed!  %.90s", luaToText(lua, 2).value_or("").data()));
    return lua_error(lua);
}

int alert(lua_State* lua) {
    reportError(std::string(checkText(lua, 1)));
    return 0;
}

int ignoreError(lua_State*) {
    return 0;
}

// Running

/// call(function, arguments, mode, handler): with "x" in the mode an error gives nil instead of spreading.
int call(lua_State* lua) {
    constexpr int kFunction = 1, kArguments = 2, kMode = 3, kHandler = 4, kOldHandler = 5;
    luaL_checktype(lua, kArguments, LUA_TTABLE);
    const bool isProtected = std::string_view(luaL_optstring(lua, kMode, "")).find('x') != std::string_view::npos;
    // Read before lua_settop pads the arguments with nil: a handler left out keeps the current
    // one, while an explicit nil silences errors.
    const bool hasHandler = !lua_isnone(lua, kHandler);
    const int count = std::max(0, luaGetN(lua, kArguments));
    // The cap keeps the sum from overflowing, yet a huge count still asks for more than the limit
    // and raises the error.
    luaL_checkstack(lua, std::min(count, LUAI_MAXCSTACK) + LUA_MINSTACK, "too many arguments");

    lua_settop(lua, kHandler);
    lua_getglobal(lua, kErrorHandler);
    if (hasHandler) {
        lua_isnil(lua, kHandler) ? lua_pushcfunction(lua, ignoreError) : lua_pushvalue(lua, kHandler);
        lua_setglobal(lua, kErrorHandler);
    }
    lua_pushvalue(lua, kFunction);
    for (int index = 1; index <= count; ++index)
        lua_rawgeti(lua, kArguments, index);
    const auto restoreHandler = [&] {
        if (!hasHandler)
            return;
        // The results may have filled the stack, so room is made before the old handler is pushed.
        luaL_checkstack(lua, 2, "too many results");
        lua_pushvalue(lua, kOldHandler);
        lua_setglobal(lua, kErrorHandler);
    };
    LuaStatus status{};
    try {
        status = luaCall(lua, count, LUA_MULTRET);
    } catch (const std::exception&) {
        restoreHandler();
        throw;
    }
    restoreHandler();

    // The results lie above the old handler in slot 5: with three of them the top is 8, and 3 is
    // returned.
    if (status == LuaStatus::Ok)
        return lua_gettop(lua) - kOldHandler;
    lua_pushnil(lua);
    if (isProtected)
        return 1;
    // The error goes on to the caller as nil, marked as handled like error() without a message.
    contextOf(lua).errorHandled = true;
    return lua_error(lua);
}

/// What a script returned, or some true value if nothing; after an error, nil and its kind.
int chunkResults(lua_State* lua, LuaStatus status, int base) {
    // Indexed by the status, so the order must match the values of LuaStatus.
    constexpr const char* kStatusNames[] = {"ok",           "run-time error", "file error",
                                            "syntax error", "memory error",   "error in error handling"};
    if (status != LuaStatus::Ok) {
        lua_pushnil(lua);
        lua_pushstring(lua, kStatusNames[static_cast<int>(status)]);
    } else if (lua_gettop(lua) == base) {
        // A null light userdata is not nil, so a script can tell success without results from
        // failure.
        lua_pushlightuserdata(lua, nullptr);
    }
    return lua_gettop(lua) - base;
}

int doString(lua_State* lua) {
    const int base = lua_gettop(lua);
    return chunkResults(lua, luaRunText(lua, checkText(lua, 1), luaL_optstring(lua, 2, "string"), LUA_MULTRET), base);
}

// When null, the built-in rule below decides; a gate that is set replaces that rule entirely.
LuaPathGate s_pathGate = nullptr;

bool hasAliasAndStaysInside(std::string_view path) {
    // Whole pieces are compared: "data:a/../b" is refused because one piece is "..", while
    // "data:a..b" passes this test.
    const std::vector<std::string> pieces = splitText(path, ":/\\");
    return FilePath::ContainsAlias(path) && std::ranges::find(pieces, "..") == pieces.end();
}

bool mayRun(std::string_view path) {
    return s_pathGate ? s_pathGate(path) : hasAliasAndStaysInside(path);
}

/// Why a file that may be run was not: it is not where its alias points, which the trace names, as the alias may not
/// point where the modder thinks (for a lone script, "data:" is the script's own folder).
void traceMissingFile(std::string_view path) {
    // "data:scripts/a.lua" gives "data:". Without a colon, npos + 1 wraps to zero and the alias is
    // empty.
    std::string alias(path.substr(0, path.find(':') + 1));
    std::string root = alias;
    if (FilePath::ConvertFromAlias(root, StreamMode::Read))
        dbTracef("Script file '%s' not found: %s holds no such file (the first folder %s looks in is %s)",
                 std::string(path).c_str(), alias.c_str(), alias.c_str(), root.c_str());
    else
        dbTracef("Script file '%s' not found: %s holds no such file", std::string(path).c_str(), alias.c_str());
}

int doFile(lua_State* lua) {
    const int base = lua_gettop(lua);
    const char* path = checkText(lua, 1).data();
    const bool allowed = mayRun(path);
    // A refused path gets the same status as a missing file, so the script sees nil and "file
    // error" for both; only the trace tells them apart.
    const LuaStatus status = allowed ? luaRunFile(lua, path, LUA_MULTRET) : LuaStatus::FileError;
    if (status == LuaStatus::FileError && !allowed)
        dbTracef("Script file '%s' not run: its path must start with an alias of the data, such as data:, and hold "
                 "no '..'",
                 path);
    else if (status == LuaStatus::FileError)
        traceMissingFile(path);
    return chunkResults(lua, status, base);
}

// Memory

int collectGarbage(lua_State* lua) {
    lua_gc(lua, LUA_GCCOLLECT, 0);
    // A full collection also sets the threshold for the next one, which would turn automatic
    // collection back on.
    if (!contextOf(lua).collectsAutomatically)
        lua_gc(lua, LUA_GCSTOP, 0);
    return 0;
}

/// Kilobytes in use, and about where the next collection starts.
int gcInfo(lua_State* lua) {
    const int kilobytes = lua_gc(lua, LUA_GCCOUNT, 0);
    lua_pushinteger(lua, kilobytes);
    // By default the interpreter waits until memory has doubled: 300 in use gives 300 and 600.
    lua_pushinteger(lua, 2 * kilobytes);
    return 2;
}

// The entry for kErrorHandler is the starting value of the global that call() swaps and restores.
constexpr luaL_Reg kFunctions[] = {
    {"_ALERT", alert},
    {kErrorHandler, defaultErrorMessage},
    {"assert", assertTrue},
    {"call", call},
    {"collectgarbage", collectGarbage},
    {"dofile", doFile},
    {"dofilepath", doFile},
    {"dostring", doString},
    {"error", error},
    {"gcinfo", gcInfo},
    {"getglobal", getGlobal},
    {"globals", globals},
    {"print", print},
    {"setglobal", setGlobal},
    {"tag", tag},
    {"tonumber", toNumber},
    {"tostring", toString},
    {"type", type},
};

}  // namespace

// The lender state closes on return, but a plain C function pointer outlives it. Upvalues would be
// lost, so this suits only functions that have none. A name that is no C function gives null.
LuaCFunction borrowFunction(LuaCFunction openLibrary, const char* name) {
    const std::unique_ptr<lua_State, decltype(&closeState)> lender(openState(), closeState);
    lua_pushcfunction(lender.get(), openLibrary);
    lua_call(lender.get(), 0, 1);
    lua_getfield(lender.get(), -1, name);
    return lua_tocfunction(lender.get(), -1);
}

void openBaseLibrary(lua_State* lua) {
    setGlobalFunctions<kFunctions>(lua);
    lua_pushliteral(lua, "Lua 4.0");
    lua_setglobal(lua, "_VERSION");
}

}  // namespace Lua4

// Applies to every state from the next dofile on; null brings back the built-in rule.
void LuaSetPathGate(LuaPathGate gate) {
    Lua4::s_pathGate = gate;
}
