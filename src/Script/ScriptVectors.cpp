/*
 * Gives scripts small vector values whose components live either inside the script value or in
 * variables of the program. One set of operations serves the three types: each Lua closure carries
 * its type as an upvalue. Reading goes through componentsAt, which takes a value or a plain table;
 * writing goes through the pointers in Value, so a script can change a program variable directly.
 * Arithmetic gives plain tables, which become typed again when sctAssignVector stores them in an
 * existing value. A state needs sctVectorTypesInit before it can hold such values.
 */
#include "Script/ScriptVectors.h"

#include "Debug/Debug.h"
#include "Script/ScriptState.h"
#include "Scriptory/LuaStack.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>

namespace {

// The length of the longest `letters`. A type with more letters would run past both arrays of
// Value.
constexpr std::size_t kMaxComponents = 4;
constexpr float kFullByte = 255.0f;

using Components = std::array<float, kMaxComponents>;

/// The three types differ in nothing else.
struct VectorType {
    const char* name;
    // A letter's place here is the index of its component.
    std::string_view letters;
    // Turns on the rescaling below: 255 becomes 1 and 51 becomes 0.2, while 1 stays 1 and so means
    // full, not 1/255.
    bool isColour = false;

    int size() const { return static_cast<int>(letters.size()); }
    /// A colour component may be written from 0 to 1 or from 0 to 255.
    float normalised(float component) const { return isColour && component > 1 ? component / kFullByte : component; }
};

constexpr VectorType kVector2{"Vector2", "xy"};
constexpr VectorType kVector3{"Vector3", "xyz"};
constexpr VectorType kColour{"Colour", "rgba", true};
// The sizes must stay different, because sctPushVectorReference picks the type by size alone.
constexpr const VectorType* kTypes[] = {&kVector2, &kVector3, &kColour};

/// The userdata of a script value.
struct Value {
    // Lua does not move a userdata, so pointers into this array stay good for as long as the value
    // lives.
    Components own{};
    std::array<float*, kMaxComponents> components{};  // into `own`, or into a variable of the program
};

// Null unless the slot holds a userdata of this type, which is how the callers tell a value from a
// table.
Value* valueAt(lua_State* lua, int index, const VectorType& type) {
    return static_cast<Value*>(luaTestUserData(lua, index, type.name));
}

// The new value starts at zero and stays on top of the stack. No __gc is registered, so Value must
// not gain a member that needs destroying.
Value& pushValue(lua_State* lua, const VectorType& type) {
    Value& value = *std::construct_at(static_cast<Value*>(lua_newuserdata(lua, sizeof(Value))));
    for (std::size_t each = 0; each < kMaxComponents; ++each)
        value.components[each] = &value.own[each];
    luaL_getmetatable(lua, type.name);
    lua_setmetatable(lua, -2);
    return value;
}

/// Of a value or a plain table.
std::optional<Components> componentsAt(lua_State* lua, int index, const VectorType& type) {
    const Value* value = valueAt(lua, index, type);
    if (!value && !lua_istable(lua, index))
        return std::nullopt;
    // Components beyond the size stay 0, so combine can work on the whole array.
    Components result{};
    for (int each = 0; each < type.size(); ++each) {
        // Lua counts table entries from 1. Either branch pushes one item, which the pop below
        // removes again.
        value ? lua_pushnumber(lua, *value->components[each]) : lua_rawgeti(lua, index, each + 1);
        result[each] = static_cast<float>(lua_tonumber(lua, -1));
        lua_pop(lua, 1);
    }
    return result;
}

Components argumentAt(int index, const VectorType& type) {
    const auto components = componentsAt(sctLua(), index, type);
    if (!components)
        dbFatalf("sctGet%s: Error with parameter %i", type.name, index);
    // Relies on dbFatalf not coming back, since an empty optional must not be read.
    return *components;
}

int pushTable(lua_State* lua, const Components& components, const VectorType& type) {
    lua_createtable(lua, type.size(), 0);
    for (int each = 0; each < type.size(); ++each) {
        lua_pushnumber(lua, components[each]);
        lua_rawseti(lua, -2, each + 1);
    }
    return 1;
}

// A slot without text gives an empty text, not null, so the result can go to a %s and its first
// character can be read.
const char* textAt(lua_State* lua, int index) {
    return luaToText(lua, index).value_or("").data();
}

// The operations of a type, which is their upvalue

const VectorType& ownType(lua_State* lua) {
    return *static_cast<const VectorType*>(lua_touserdata(lua, luaUpvalue(1)));
}

int construct(lua_State* lua) {
    const VectorType& type = ownType(lua);
    // Counted before pushValue adds a slot of its own.
    const int count = lua_gettop(lua);
    Value& value = pushValue(lua, type);
    // Without arguments the loop does not run and the value stays zero. Otherwise the count must
    // match: Vector3(1, 2) is fatal on the first pass, before anything is stored.
    for (int each = 0; each < count; ++each) {
        if (count != type.size() || !lua_isnumber(lua, each + 1))
            dbFatalf("new%s: Incorrect type for parameter, or Incorrect number of parameters", type.name);
        value.own[each] = static_cast<float>(lua_tonumber(lua, each + 1));
    }
    return 1;
}

/// The component that the first letter of the key names.
float& indexedComponent(lua_State* lua, const char* operation) {
    const VectorType& type = ownType(lua);
    // A number also passes lua_isstring, so v[1] gets through here and fails at the letter
    // instead.
    if (!lua_isstring(lua, 2))
        dbFatalf("%s%sTable: bad index value for %s", operation, type.name, textAt(lua, 1));
    // Only the first character counts: c.r and c.red are both component 0 of a colour.
    const std::size_t component = type.letters.find(*textAt(lua, 2));
    if (component == std::string_view::npos)
        dbFatalf("%s%sTable: %s unknown index value for %s", operation, type.name, textAt(lua, 2), textAt(lua, 1));
    return *valueAt(lua, 1, type)->components[component];
}

int getComponent(lua_State* lua) {
    lua_pushnumber(lua, indexedComponent(lua, "get"));
    return 1;
}

int setComponent(lua_State* lua) {
    const VectorType& type = ownType(lua);
    float& component = indexedComponent(lua, "set");
    if (!lua_isnumber(lua, 3))
        dbFatalf("set%sTable: bad value for %s.%s", type.name, textAt(lua, 1), textAt(lua, 2));
    component = type.normalised(static_cast<float>(lua_tonumber(lua, 3)));
    return 0;
}

template <class Operation>
int combine(lua_State* lua, const char* name, Operation operation) {
    const VectorType& type = ownType(lua);
    auto left = componentsAt(lua, 1, type);
    const auto right = componentsAt(lua, 2, type);
    if (!left || !right)
        dbFatalf("%s%s: Invalid parameter", name, type.name);
    // The left copy also takes the result, so the operands keep their numbers.
    std::ranges::transform(*left, *right, left->begin(), operation);
    return pushTable(lua, *left, type);
}

int add(lua_State* lua) {
    return combine(lua, "add", std::plus());
}

int subtract(lua_State* lua) {
    return combine(lua, "sub", std::minus());
}

// The interpreter only comes here when one operand is of the type, so beside a number there is always a value.
int multiply(lua_State* lua) {
    const VectorType& type = ownType(lua);
    // Both v * 2 and 2 * v scale v. With two vectors, slot 2 is taken for the factor, is no
    // number, and the call is fatal.
    const int factor = lua_isnumber(lua, 1) ? 1 : 2;
    auto components = componentsAt(lua, factor == 1 ? 2 : 1, type);
    if (!lua_isnumber(lua, factor) || !components)
        dbFatalf("mul%s: Invalid parameter", type.name);
    for (float& component : *components)
        component *= static_cast<float>(lua_tonumber(lua, factor));
    return pushTable(lua, *components, type);
}

void registerType(lua_State* lua, const VectorType& type) {
    constexpr luaL_Reg kOperations[] = {{"__index", getComponent},
                                        {"__newindex", setComponent},
                                        {"__add", add},
                                        {"__sub", subtract},
                                        {"__mul", multiply}};
    const auto pushOperation = [&](LuaCFunction function) {
        // The types are constants that last as long as the program, so the address outlives the
        // state. The cast only suits Lua's signature; ownType reads it as const again.
        lua_pushlightuserdata(lua, const_cast<VectorType*>(&type));
        luaPushFunction(lua, function, 1);
    };
    luaL_newmetatable(lua, type.name);
    for (const luaL_Reg& operation : kOperations) {
        pushOperation(operation.func);
        lua_setfield(lua, -2, operation.name);
    }
    // The registry keeps the metatable, where pushValue finds it by name.
    lua_pop(lua, 1);
    pushOperation(construct);
    lua_setglobal(lua, type.name);
}

}  // namespace

void sctVectorTypesInit() {
    for (const VectorType* type : kTypes)
        registerType(sctLua(), *type);
    // Runs last, so that the file finds the three constructors in place.
    sctDoFile("data:scripts\\matvec.lua", true);
}

void sctPushVectorReference(std::span<float* const> components) {
    const auto type = std::ranges::find(kTypes, std::ssize(components), &VectorType::size);
    dbAssert(type != std::end(kTypes));
    // Replaces the pointers into `own`. With three components, the fourth pointer still leads
    // there.
    std::ranges::copy(components, pushValue(sctLua(), **type).components.begin());
}

bool sctAssignVector(const char* name, int target, int source) {
    lua_State* lua = sctLua();
    const auto found =
        std::ranges::find_if(kTypes, [&](const VectorType* each) { return valueAt(lua, target, *each); });
    if (found == std::end(kTypes))
        return false;
    const VectorType& type = **found;
    // Read in full before the first write, so source and target may share variables.
    const auto components = componentsAt(lua, source, type);
    if (!components)
        dbFatalf("set%s: incorrect type for %s", type.name, name);
    const Value& value = *valueAt(lua, target, type);
    for (int each = 0; each < type.size(); ++each) {
        // Only a table is rescaled: {255, 51, 0, 255} stores 1, 0.2, 0, 1 in a colour, while a
        // Colour value is copied unchanged.
        const float component = (*components)[each];
        *value.components[each] = lua_istable(lua, source) ? type.normalised(component) : component;
    }
    return true;
}

vector2 sctGetVector2(int index) {
    const Components read = argumentAt(index, kVector2);
    return {read[0], read[1]};
}

vector3 sctGetVector3(int index) {
    const Components read = argumentAt(index, kVector3);
    return {read[0], read[1], read[2]};
}

bool sctIsColour(int index) {
    return componentsAt(sctLua(), index, kColour).has_value();
}

vector4 sctGetColour(int index) {
    const Components read = argumentAt(index, kColour);
    return {read[0], read[1], read[2], read[3]};
}
