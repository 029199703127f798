/*
 * Binds C++ functions to global names in a Lua state and converts their arguments and results. An
 * Obj holds the function and registers a closure that merely watches it; a call locks the watch,
 * checks the argument count, runs the function and turns a ScriptError or a refusal into a Lua
 * error. The getArg overloads read one stack slot and return false if it does not fit, while each
 * pushResult leaves one value on the stack. When an Obj goes, its global is cleared, and closures
 * that scripts have kept fail with a message.
 */
#include "Scriptory/LuaBinding.h"

#include "Scriptory/Language/Runtime.h"
#include "Scriptory/ScriptError.h"
#include "Scriptory/ScriptoryPrivate.h"

#include <algorithm>
#include <utility>

namespace LuaBinding {
namespace {

constexpr const char* kWideTextType = "wchar_t";

/// A script can keep a closure after its Obj has gone, so the closure only watches the function.
using FunctionWatch = std::weak_ptr<const Function>;
/// A bound closure carries its guard in its code, so that the watch is its only upvalue.
constexpr int kWatchUpvalue = lua_upvalueindex(1);

bool acceptsCount(const Function& function, int count) {
    // Only a surplus is refused; missing arguments are left to the call itself.
    return function.raw || count <= std::ssize(function.parameters);
}

int callChecked(const Function& function, lua_State* lua) {
    try {
        return function.call(lua);
    } catch (const ScriptError& error) {
        luaPushText(lua, function.name + ": " + error.what());
    }
    // Raised outside the catch block, so that the exception and the temporary message are
    // destroyed before lua_error, which does not return.
    return lua_error(lua);
}

int callBound(lua_State* lua) {
    const auto* watch = static_cast<const FunctionWatch*>(lua_touserdata(lua, kWatchUpvalue));
    // The lock keeps the function alive through the call, even if the script causes its Obj to be
    // destroyed meanwhile.
    const std::shared_ptr<const Function> function = watch->lock();
    if (!function)
        return luaL_error(lua, "attempt to call a function that is no longer available");
    const int results =
        acceptsCount(*function, lua_gettop(lua)) ? callChecked(*function, lua) : Function::kBadArguments;
    if (results != Function::kBadArguments)
        return results;
    // Both a surplus of arguments and a refusal by the function itself end here. An empty usage
    // falls back on the signature unless usageAsGiven is set.
    luaPushText(lua, function->usage.empty() && !function->usageAsGiven ? "bad arguments to " + function->signature()
                                                                        : function->usage);
    return lua_error(lua);
}

int destroyWatch(lua_State* lua) {
    // Lua frees the memory itself, so only the destructor is run.
    std::destroy_at(static_cast<FunctionWatch*>(lua_touserdata(lua, 1)));
    return 0;
}

void pushClosure(lua_State* lua, const FunctionWatch& function) {
    // Constructed before the metatable is attached, so that __gc never meets an unbuilt object.
    std::construct_at(static_cast<FunctionWatch*>(lua_newuserdata(lua, sizeof function)), function);
    if (luaL_newmetatable(lua, "Scriptory.binding")) {
        lua_pushcfunction(lua, destroyWatch);
        lua_setfield(lua, -2, "__gc");
    }
    lua_setmetatable(lua, -2);
    lua_pushcclosure(lua, Lua4::guarded<callBound>, 1);
}

bool getComponents(lua_State* lua, int index, std::initializer_list<float*> components) {
    // The length comes from `n` or the highest numeric key, so a vector3 refuses a table of four
    // and leaves the components untouched. Past this check, an entry that is no number reads as 0.
    if (!lua_istable(lua, index) || luaGetN(lua, index) != std::ssize(components))
        return false;
    int key = 0;
    for (float* component : components) {
        lua_rawgeti(lua, index, ++key);
        *component = static_cast<float>(lua_tonumber(lua, -1));
        lua_pop(lua, 1);
    }
    return true;
}

void pushComponents(lua_State* lua, std::initializer_list<float> components) {
    // No `n` is set; when the table is read back, luaGetN goes by the highest key.
    lua_createtable(lua, static_cast<int>(components.size()), 0);
    int key = 0;
    for (const float component : components) {
        lua_pushnumber(lua, component);
        lua_rawseti(lua, -2, ++key);
    }
}

/// Reads the slot as a `Read` and stores what `convert` makes of it.
template <class Read, class T, class Convert>
bool getConverted(lua_State* lua, int index, T& out, Convert convert) {
    // The type `Read` selects the getArg overload that does the checking; `out` is written only if
    // that succeeds.
    Read value{};
    if (!getArg(lua, index, value))
        return false;
    out = convert(value);
    return true;
}

}  // namespace

const char* kindName(Kind kind) {
    // Indexed by the value of Kind, so the order must follow the enumerators.
    constexpr const char* kNames[] = {"nothing", "integer",   "number",  "bool",
                                      "text",    "wide text", "vector3", "vector4"};
    return kNames[static_cast<int>(kind)];
}

std::string Function::signature() const {
    std::string list = raw ? "..." : "";
    for (const Parameter& parameter : parameters) {
        const std::string kind = kindName(parameter.kind);
        // For `move` with a text and an optional number, returning an optional bool, the outcome
        // is "move(text, [number]) -> bool or nil".
        list += (list.empty() ? "" : ", ") + (parameter.optional ? "[" + kind + "]" : kind);
    }
    std::string text = name + "(" + list + ")";
    if (result.kind != Kind::Nothing)
        text += std::string(" -> ") + kindName(result.kind) + (result.optional ? " or nil" : "");
    return text;
}

Function makeRawFunction(std::string_view name, std::function<int(lua_State*)> function, std::string_view usage) {
    return {.name = std::string(name), .usage = std::string(usage), .raw = true, .call = std::move(function)};
}

Obj::Obj(Scriptory& state, Function function) : Obj(state, std::make_shared<const Function>(std::move(function))) {}

// The function may be shared with other states; this binding gets a count of its own for its closure to watch.
Obj::Obj(Scriptory& state, std::shared_ptr<const Function> function)
    : m_state(state.m_private->self),
      m_function(function.get(), [function](const Function*) mutable { function.reset(); }) {
    lua_State* lua = state.GetState();
    pushClosure(lua, m_function);
    // lua_setglobal takes one copy and luaL_ref the other; the reference lets release() tell
    // whether the global is still this closure.
    lua_pushvalue(lua, -1);
    lua_setglobal(lua, m_function->name.c_str());
    m_closure = luaL_ref(lua, LUA_REGISTRYINDEX);
    if (state.m_private->onRegister)
        state.m_private->onRegister(m_function->name.c_str());
}

Obj::Obj(Obj&& other) noexcept = default;

Obj& Obj::operator=(Obj&& other) noexcept {
    if (this != &other) {
        // Must come before the members are replaced, as it needs the old state, name and closure
        // reference.
        release();
        m_state = std::move(other.m_state);
        m_function = std::move(other.m_function);
        m_closure = other.m_closure;
    }
    return *this;
}

Obj::~Obj() {
    release();
}

const Scriptory* Obj::state() const {
    const auto state = m_state.lock();
    return state ? *state : nullptr;
}

// The global is left alone if something else has taken the name since.
void Obj::release() {
    const Scriptory* owner = state();
    if (!owner)
        return;
    lua_State* lua = owner->GetState();
    const char* name = m_function->name.c_str();
    lua_getglobal(lua, name);
    lua_rawgeti(lua, LUA_REGISTRYINDEX, m_closure);
    luaL_unref(lua, LUA_REGISTRYINDEX, m_closure);
    // Each registration makes a closure of its own, so if a second Obj has taken the name,
    // destroying the first leaves the second's global in place.
    if (lua_rawequal(lua, -1, -2)) {
        lua_pushnil(lua);
        lua_setglobal(lua, name);
    }
    lua_pop(lua, 2);
    if (owner->m_private->onClear)
        owner->m_private->onClear(name);
}

bool isNoneOrNil(lua_State* lua, int index) {
    return lua_isnoneornil(lua, index);
}

// What cannot be read as a number reads as 0, so only a 0 needs the second question.
bool getArg(lua_State* lua, int index, double& out) {
    const double number = lua_tonumber(lua, index);
    // "abc" reads as 0 and is refused, while "0" passes.
    if (number == 0 && !lua_isnumber(lua, index))
        return false;
    out = number;
    return true;
}

bool getArg(lua_State* lua, int index, float& out) {
    return getConverted<double>(lua, index, out, [](double number) { return static_cast<float>(number); });
}

bool getArg(lua_State* lua, int index, bool& out) {
    // 0 is false and any other number true; nil is refused rather than read as false.
    return getConverted<double>(lua, index, out, [](double number) { return number != 0; });
}

bool getArg(lua_State* lua, int index, std::string_view& out) {
    // A number in the slot becomes a string there, and the view lasts only while Lua keeps that
    // string.
    const std::optional<std::string_view> text = luaToText(lua, index);
    out = text.value_or(out);
    return text.has_value();
}

bool getArg(lua_State* lua, int index, const char*& out) {
    return getConverted<std::string_view>(lua, index, out, [](std::string_view text) { return text.data(); });
}

bool getArg(lua_State* lua, int index, std::string& out) {
    return getConverted<std::string_view>(lua, index, out, std::identity());
}

bool getArg(lua_State* lua, int index, std::u16string_view& out) {
    const auto* text = static_cast<const char16_t*>(luaTestUserData(lua, index, kWideTextType));
    // The length is found by the closing zero that pushResult writes, so a text with a zero inside
    // reads back cut short at it.
    if (text)
        out = text;
    return text != nullptr;
}

bool getArg(lua_State* lua, int index, const char16_t*& out) {
    return getConverted<std::u16string_view>(lua, index, out, [](std::u16string_view text) { return text.data(); });
}

bool getArg(lua_State* lua, int index, std::u16string& out) {
    return getConverted<std::u16string_view>(lua, index, out, std::identity());
}

bool getArg(lua_State* lua, int index, vector3& out) {
    return getComponents(lua, index, {&out.x, &out.y, &out.z});
}

bool getArg(lua_State* lua, int index, vector4& out) {
    return getComponents(lua, index, {&out.x, &out.y, &out.z, &out.w});
}

void pushNil(lua_State* lua) {
    lua_pushnil(lua);
}

void pushResult(lua_State* lua, double value) {
    lua_pushnumber(lua, value);
}

void pushResult(lua_State* lua, const char* text) {
    // A null pointer gives nil here, while the char16_t overload makes it empty text.
    lua_pushstring(lua, text);
}

void pushResult(lua_State* lua, std::string_view text) {
    luaPushText(lua, text);
}

void pushResult(lua_State* lua, const char16_t* text) {
    pushResult(lua, std::u16string_view(text ? text : u""));
}

// A copy, since the script may keep it for longer than its source lives.
void pushResult(lua_State* lua, std::u16string_view text) {
    auto* copy = static_cast<char16_t*>(lua_newuserdata(lua, (text.size() + 1) * sizeof(char16_t)));
    *std::ranges::copy(text, copy).out = u'\0';
    // The first call makes the metatable and later ones fetch it; it is the type mark that
    // luaTestUserData looks for.
    luaL_newmetatable(lua, kWideTextType);
    lua_setmetatable(lua, -2);
}

void pushResult(lua_State* lua, const vector3& value) {
    pushComponents(lua, {value.x, value.y, value.z});
}

void pushResult(lua_State* lua, const vector4& value) {
    pushComponents(lua, {value.x, value.y, value.z, value.w});
}

}  // namespace LuaBinding
