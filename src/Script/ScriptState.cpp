/*
 * Keeps one interpreter per state id and a stack of those in use, whose last entry is the current
 * state. The first push of an id creates and sets up its interpreter; later pushes enter the same
 * one, which lives until scriptingShutdown. The helpers for values, tables and files act on the
 * current state, so a state has to be pushed before they are used.
 */
#include "Script/ScriptState.h"

#include "Debug/Debug.h"
#include "Orvask/FilePath.h"
#include "Script/ScriptClass.h"
#include "Script/ScriptGlobals.h"
#include "Script/ScriptModules.h"
#include "Script/ScriptPath.h"
#include "Script/ScriptVectors.h"
#include "Scriptory/LuaStack.h"
#include "Scriptory/Scriptory.h"
#include "Sim/ModuleList.h"

#include <array>
#include <memory>
#include <vector>

namespace {

constexpr std::size_t kStateCount = 4;

std::array<std::unique_ptr<Scriptory>, kStateCount> s_states;  // null while closed
// Holds plain pointers into s_states and may hold one state several times, when its use is nested.
std::vector<Scriptory*> s_stack;                               // the current state last
std::optional<ModuleList> s_bindModules;
std::optional<ModuleList> s_loadModules;

// Any list from an earlier call is destroyed and replaced, so the load modules can be started
// again. start() gives an error text on failure and nothing on success.
void startModules(std::optional<ModuleList>& list, std::span<const Module> table) {
    if (const ModuleList::Error error = list.emplace(table).start())
        dbFatalf("Script Init: Error initializing global variables\n%s", error->c_str());
}

bool stopModules(std::optional<ModuleList>& list) {
    // A list that was never started counts as stopped. The list is dropped even if stopping it
    // fails.
    const bool stopped = !list || !list->stop();
    list.reset();
    return stopped;
}

/// Gives the current, new state its vocabulary.
void setUp(ScriptStateID id) {
    const bool isGeneral = id == ScriptStateID::General;
    // Has to come first, because the next call already creates a global, ClassTable, and the hooks
    // only see keys that the real table of globals lacks.
    if (isGeneral)
        sctWatchGlobals();
    sctClassTableInit();
    sctScriptory().SetNumber("VKR_FullPath", 1);
    sctDoFile("data:scripts\\utilityFunctions.lua", true);

    sctScriptory().RegisterDefaultLibs(isGeneral ? Scriptory::AllLibs : Scriptory::BaseLib);
    // Typed globals need the table of values that sctWatchGlobals makes, so they are bound in the
    // general state alone. The others get the object-definition classes, which need the class
    // table made above.
    if (isGeneral) {
        sctBasicGlobalsInit();
        sctVectorTypesInit();
        startModules(s_bindModules, sctGlobalVarBindModules());
    } else {
        solRegisterObjectLoad();
    }
}

const char* describe(LuaStatus status) {
    switch (status) {
    case LuaStatus::RunError: return "LUA_ERRRUN: error while running the chunk";
    case LuaStatus::SyntaxError: return "LUA_ERRSYNTAX: syntax error during precompilation";
    case LuaStatus::MemoryError: return "LUA_ERRMEM: memory allocation error (_ERRORMESSAGE not called)";
    case LuaStatus::HandlerError: return "LUA_ERRERR: error while running _ERRORMESSAGE (_ERRORMESSAGE not called)";
    default: return "Unknown return code from lua_dofile";
    }
}

double numberAt(int index) {
    return lua_tonumber(sctLua(), index);
}

}  // namespace

// A module whose start fails is not stopped, so this one cleans up after itself.
bool scriptingStartup() {
    // Set before the first state opens, since opening one already runs a script file.
    confineScriptFiles();
    try {
        sctInitGlobals();
    } catch (...) {
        scriptingShutdown();
        throw;
    }
    return true;
}

bool scriptingShutdown() {
    // Both results are taken before they are combined, so a failure in one list does not keep the
    // other from being stopped. The states are still open at this point.
    const bool unbound = stopModules(s_bindModules);
    const bool unloaded = stopModules(s_loadModules);
    // Cleared before the states are destroyed, as its pointers would otherwise dangle.
    s_stack.clear();
    for (auto& state : s_states)
        state.reset();
    return unbound && unloaded;
}

void sctInitGlobals() {
    // The first entry opens the general state and binds its variables, so the files loaded next
    // find them in place.
    const ScriptStateScope general(ScriptStateID::General);
    startModules(s_loadModules, sctGlobalVarLoadModules());
}

// Returns true only when this call created the state, so a caller can tell a fresh state from one
// already filled. Either way the push needs a matching sctPopState.
bool sctPushState(ScriptStateID id) {
    std::unique_ptr<Scriptory>& state = s_states.at(static_cast<std::size_t>(id));
    if (state) {
        s_stack.push_back(state.get());
        return false;
    }
    state = std::make_unique<Scriptory>(std::string_view{}, Scriptory::kDataBudget);
    // The state must be current before setUp, whose calls all reach it through the stack.
    s_stack.push_back(state.get());
    try {
        setUp(id);
    } catch (...) {
        // Takes back both the push and the state, so that a later push starts afresh instead of
        // entering a half-prepared one.
        s_stack.pop_back();
        state.reset();
        throw;
    }
    return true;
}

// For callers that have only the interpreter's pointer. It enters a state that is already open and
// never creates one.
bool sctForceState(lua_State* lua) {
    for (const auto& state : s_states) {
        if (state && state->GetState() == lua) {
            s_stack.push_back(state.get());
            return true;
        }
    }
    dbFatalf("sctForceState : State not found");
}

// One definition file may load another in the same state, whose stack then still holds the outer call's arguments.
void sctPopState() {
    if (s_stack.empty())
        return;
    const Scriptory* left = s_stack.back();
    s_stack.pop_back();
    // The Lua stack is emptied only when the last use of the state ends. With A, A on the stack,
    // the first pop leaves A's values alone and the second clears them.
    if (std::ranges::find(s_stack, left) == s_stack.end())
        lua_settop(left->GetState(), 0);
}

// Gives null when no state is current, whereas sctScriptory asserts.
lua_State* sctLua() {
    return s_stack.empty() ? nullptr : s_stack.back()->GetState();
}

Scriptory& sctScriptory() {
    dbAssert(!s_stack.empty());
    return *s_stack.back();
}

bool sctDoFile(std::string_view path, bool fatal) {
    // A path without an alias is taken as relative to the data folder.
    const std::string fullPath =
        FilePath::ContainsAlias(path) ? std::string(path) : FilePath::MakePath("data", "", path, "");
    Scriptory& state = sctScriptory();
    state.HoldErrorReports(fatal);  // a fatal failure is told once, by its report
    const LuaStatus status = luaRunFile(sctLua(), fullPath);
    state.HoldErrorReports(false);
    // A file that cannot be opened is not fatal even when `fatal` is set; the caller just gets
    // false.
    if (fatal && status != LuaStatus::Ok && status != LuaStatus::FileError)
        dbFatalf("%s could not be run (%s): %s", std::string(path).c_str(), describe(status),
                 state.GetLastError().c_str());
    return status == LuaStatus::Ok;
}

void sctRegisterFunction(std::string_view name, LuaCFunction function) {
    sctScriptory().RegisterCFunc(name, function);
}

void sctSetGlobalNil(const char* name) {
    lua_pushnil(sctLua());
    lua_setglobal(sctLua(), name);
}

// Returns the absolute index of the table, which stays on the stack for the caller to remove. A
// global that is nil is first set to a new table.
int sctGetGlobalTable(const char* name) {
    lua_State* lua = sctLua();
    lua_getglobal(lua, name);
    if (lua_isnil(lua, -1)) {
        lua_pop(lua, 1);
        lua_newtable(lua);
        lua_pushvalue(lua, -1);
        lua_setglobal(lua, name);
    }
    return lua_gettop(lua);
}

void sctSetField(int tableIndex, const char* key) {
    lua_pushvalue(sctLua(), -1);
    // The value is copied, so it stays on the stack after the call. The copy shifts relative
    // indices by one: a table at -2 is now at -3.
    lua_setfield(sctLua(), tableIndex < 0 ? tableIndex - 1 : tableIndex, key);
}

bool sctIsTable(int index) {
    return lua_istable(sctLua(), index);
}

bool sctIsNone(int index) {
    return lua_isnone(sctLua(), index);
}

// Tests the actual type, so the string "3" is no number here, though sctIsNumberOrNil accepts it.
bool sctIsNumber(int index) {
    return lua_type(sctLua(), index) == LUA_TNUMBER;
}

bool sctIsString(int index) {
    return lua_type(sctLua(), index) == LUA_TSTRING;
}

bool sctIsNumberOrNil(int index) {
    return lua_isnumber(sctLua(), index) || lua_isnil(sctLua(), index);
}

// Nil converts to 0 and so reads as false, which matches what sctPushBool pushes.
bool sctToBool(int index) {
    return numberAt(index) != 0;
}

float sctToFloat(int index) {
    return static_cast<float>(numberAt(index));
}

std::int32_t sctToInt(int index) {
    return LuaBinding::toInteger<std::int32_t>(numberAt(index));
}

std::uint32_t sctToUdword(int index) {
    return LuaBinding::toInteger<std::uint32_t>(numberAt(index));
}

// The text is not copied, so use it only while Lua still holds the value.
const char* sctToString(int index) {
    return luaToText(sctLua(), index).value_or("").data();
}

void sctPushBool(bool value) {
    value ? lua_pushnumber(sctLua(), 1) : lua_pushnil(sctLua());
}
