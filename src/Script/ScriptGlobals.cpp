// The interpreter only calls a table's hooks for keys that it lacks. So the table of globals stays empty, and the
// values live in a second one, where a typed global is a userdata that points at its variable.
#include "Script/ScriptGlobals.h"

#include "Debug/Debug.h"
#include "Script/ScriptState.h"
#include "Script/ScriptVectors.h"
#include "Scriptory/LuaBinding.h"
#include "Scriptory/LuaStack.h"

#include <variant>

namespace {

constexpr const char* kValuesTable = "Script.globals";
constexpr const char* kVariableType = "Script.variable";
// Lua calls both hooks with the table at 1 and the key at 2; __newindex adds the value at 3.
constexpr int kName = 2;
constexpr int kNewValue = 3;

using Variable = std::variant<std::uint32_t*, std::int32_t*, float*, bool*, std::string*>;
// Indexed by the variant's alternative, so the order must follow that of Variable: a float has
// index 2 and is reported as setReal32.
constexpr const char* kSetterNames[] = {"setUdword", "setSdword", "setReal32", "setBool", "setString"};

bool s_true = true;
bool s_false = false;

/// Pushes the table of values, then what it holds for the name; gives the variable if that is one.
const Variable* pushStored(lua_State* lua) {
    lua_getfield(lua, LUA_REGISTRYINDEX, kValuesTable);
    lua_pushvalue(lua, kName);
    // The raw read replaces the copied name, leaving the table of values at -2 and the stored
    // value at -1. Both hooks count on this layout.
    lua_rawget(lua, -2);
    return static_cast<const Variable*>(luaTestUserData(lua, -1, kVariableType));
}

template <class T>
void push(lua_State* lua, const T& value) {
    LuaBinding::pushResult(lua, value);
}

// False is pushed as nil because Lua takes the number 0 for true in a condition.
void push(lua_State* lua, bool value) {
    value ? lua_pushnumber(lua, 1) : lua_pushnil(lua);
}

template <class T>
bool assign(lua_State* lua, T& variable) {
    if constexpr (std::is_same_v<T, bool>) {
        // Nil is how a false global reads, so `flag = FALSE` arrives here as nil and must count as
        // false. For the other types nil goes to getArg like any value.
        if (lua_isnil(lua, kNewValue)) {
            variable = false;
            return true;
        }
    }
    return LuaBinding::getArg(lua, kNewValue, variable);
}

int getGlobal(lua_State* lua) {
    if (const Variable* variable = pushStored(lua))
        std::visit([lua](const auto* value) { push(lua, *value); }, *variable);
    // Returns just the top value: the variable's content if one was pushed, else whatever is
    // stored, which is nil for an unknown name.
    return 1;
}

// Tries three cases in order: a typed variable is written through its pointer, a stored vector is
// offered to sctAssignVector, and anything else is kept as a plain value.
int setGlobal(lua_State* lua) {
    // The type is tested first because lua_tostring would turn a number key into a string in
    // place, and the key is stored from the same slot below.
    const char* name = lua_type(lua, kName) == LUA_TSTRING ? lua_tostring(lua, kName) : "";
    if (const Variable* variable = pushStored(lua)) {
        if (!std::visit([lua](auto* value) { return assign(lua, *value); }, *variable))
            dbFatalf("%s: incorrect type for %s", kSetterNames[variable->index()], name);
    } else if (!sctAssignVector(name, lua_gettop(lua), kNewValue)) {
        lua_pushvalue(lua, kName);
        lua_pushvalue(lua, kNewValue);
        // Key and value lie on top of what pushStored left, which puts the table of values at -4.
        lua_rawset(lua, -4);
    }
    return 0;
}

/// Makes the value on top of the stack a global, whatever that held before.
void popIntoGlobal(const char* name) {
    // Writes to the table of values directly, since going through setGlobal would assign to a
    // variable already bound to the name instead of replacing it.
    lua_State* lua = sctLua();
    lua_getfield(lua, LUA_REGISTRYINDEX, kValuesTable);
    dbAssert(lua_istable(lua, -1));
    // Moves the table below the value, as lua_setfield takes its value from the top.
    lua_insert(lua, -2);
    lua_setfield(lua, -2, name);
    lua_pop(lua, 1);
}

void bindVariable(const char* name, Variable variable) {
    lua_State* lua = sctLua();
    std::construct_at(static_cast<Variable*>(lua_newuserdata(lua, sizeof variable)), variable);
    // Creates the metatable at the first binding and fetches it afterwards, pushing it both times.
    // It is the mark by which pushStored knows a variable. No finalizer is needed, as the variant
    // holds plain pointers.
    luaL_newmetatable(lua, kVariableType);
    lua_setmetatable(lua, -2);
    popIntoGlobal(name);
}

void bindComponents(const char* name, std::initializer_list<float*> components) {
    sctPushVectorReference(components);
    popIntoGlobal(name);
}

}  // namespace

void sctWatchGlobals() {
    lua_State* lua = sctLua();
    // The table of values has to be in the registry before the hooks are used, because each of
    // them fetches it from there.
    lua_newtable(lua);
    lua_setfield(lua, LUA_REGISTRYINDEX, kValuesTable);
    lua_newtable(lua);
    luaPushFunction(lua, getGlobal);
    lua_setfield(lua, -2, "__index");
    luaPushFunction(lua, setGlobal);
    lua_setfield(lua, -2, "__newindex");
    lua_setmetatable(lua, LUA_GLOBALSINDEX);
}

void sctBasicGlobalsInit() {
    // Scripts can assign to these names like any bound bool, so the values are set again at each
    // start.
    s_true = true;
    s_false = false;
    for (const char* name : {"true", "TRUE"})
        sctBindGlobalVar(name, s_true, "value for boolean true");
    for (const char* name : {"false", "FALSE"})
        sctBindGlobalVar(name, s_false, "value for boolean false");
}

// The pointer's type picks the alternative of Variable, and with it the conversion on assignment.
void sctBindGlobalVar(const char* name, std::uint32_t& variable, const char*) {
    bindVariable(name, &variable);
}

void sctBindGlobalVar(const char* name, std::int32_t& variable, const char*) {
    bindVariable(name, &variable);
}

void sctBindGlobalVar(const char* name, float& variable, const char*) {
    bindVariable(name, &variable);
}

void sctBindGlobalVar(const char* name, bool& variable, const char*) {
    bindVariable(name, &variable);
}

void sctBindGlobalVar(const char* name, std::string& variable, const char*) {
    bindVariable(name, &variable);
}

void sctBindGlobalVar(const char* name, vector2& variable, const char*) {
    bindComponents(name, {&variable.x, &variable.y});
}

void sctBindGlobalVar(const char* name, vector3& variable, const char*) {
    bindComponents(name, {&variable.x, &variable.y, &variable.z});
}

// The components are bound by address in the order x, y, z, w, so a vector global refers to the
// program's variable and holds no copy.
void sctBindGlobalVar(const char* name, vector4& variable, const char*) {
    bindComponents(name, {&variable.x, &variable.y, &variable.z, &variable.w});
}
