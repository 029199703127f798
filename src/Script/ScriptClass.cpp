// An object is an empty table, so that every access reaches the hooks of its metatable, which also holds its address.
#include "Script/ScriptClass.h"

#include "Debug/Debug.h"
#include "Script/ScriptState.h"
#include "Scriptory/LuaStack.h"

#include <map>
#include <memory>
#include <string>

namespace {

// Both registry and metatable entries are found by these names, so the code that writes them and
// the code that reads them must share the constants.
constexpr const char* kClassesKey = "Script.classes";
constexpr const char* kClassTable = "ClassTable";
constexpr const char* kClassField = "_class_";
constexpr const char* kPointerField = "_ptr_";

template <class T>
using ByName = std::map<std::string, T, std::less<>>;

// A lookup climbs from a class to its base through `base`, and `toBase` moves the object's address
// in the same step, since a base part may lie at another address. Metatables, method closures and
// derived classes point into these entries; that works because a std::map never moves its nodes
// when others are added.
struct ClassInfo {
    std::string name;
    std::type_index type;
    const ClassInfo* base = nullptr;
    ScriptUpcast toBase = nullptr;
    ByName<ScriptAccessor> getters;
    ByName<ScriptAccessor> setters;
    ByName<ScriptMethod> methods;
    ScriptAccessor arrayGetter;
    ScriptAccessor arraySetter;
};

/// The classes of one state, which owns them as a userdata.
using Classes = std::map<std::type_index, ClassInfo>;

/// An object seen as one of the classes in its chain. False past the root, and for no object.
struct Instance {
    const ClassInfo* info = nullptr;
    void* object = nullptr;

    explicit operator bool() const { return info && object; }
    // For a root class the result has a null info and so tests false, which is what ends the loops
    // over the chain.
    Instance asBase() const { return {info->base, info->toBase(object)}; }
};

void* popPointer(lua_State* lua) {
    void* pointer = lua_touserdata(lua, -1);
    lua_pop(lua, 1);
    return pointer;
}

// Looks the classes up in the current state's registry, so each state sees its own set.
// sctClassTableInit must have run in that state first.
Classes& classes() {
    lua_getfield(sctLua(), LUA_REGISTRYINDEX, kClassesKey);
    return *static_cast<Classes*>(popPointer(sctLua()));
}

ClassInfo& classOf(std::type_index type) {
    const auto found = classes().find(type);
    if (found == classes().end())
        dbFatalf("This script state has no class for %s", type.name());
    return found->second;
}

// A value without the two metatable fields gives an empty Instance instead of an error. Each
// lookup pops what it pushed, so a negative index means the same value both times.
Instance instanceAt(lua_State* lua, int index) {
    const auto field = [&](const char* name) {
        return luaL_getmetafield(lua, index, name) ? popPointer(lua) : nullptr;
    };
    return {static_cast<const ClassInfo*>(field(kClassField)), field(kPointerField)};
}

/// The entry for the key that is being accessed.
template <class T>
const T* findMember(lua_State* lua, const ByName<T>& members) {
    const LuaStackGuard guard(lua);
    // The conversion to text works on a copy, because Lua's own conversion turns a number into a
    // string in place, and the key at 2 is still tested with lua_isnumber and read again for the
    // next class.
    lua_pushvalue(lua, 2);
    const auto found = members.find(luaToText(lua, -1).value_or(""));
    return found == members.end() ? nullptr : &found->second;
}

/// The upvalues of a method that a script has looked up, in the order in which they are pushed.
enum MethodUpvalue : int { ObjectTable = 1, Method = 2, ObjectAsClass = 3 };
// Must match the number of values that sctClassGetTable pushes before it makes the closure.
constexpr int kMethodUpvalues = 3;

// The closure carries all it needs, so a script may keep it and call it later without another
// search. The table goes on top of the arguments: `object.name(7, 8)` has 7 at 1, 8 at 2 and the
// object at 3.
int callMethod(lua_State* lua) {
    lua_pushvalue(lua, luaUpvalue(ObjectTable));
    const auto& method = *static_cast<const ScriptMethod*>(lua_touserdata(lua, luaUpvalue(Method)));
    return method(lua_touserdata(lua, luaUpvalue(ObjectAsClass)));
}

int sctClassGetTable(lua_State* lua) {
    const bool isIndex = lua_isnumber(lua, 2);
    // The most derived class is asked first, so its members hide those of the same name in a base.
    // Within one class a method wins over a getter.
    for (Instance each = instanceAt(lua, 1); each; each = each.asBase()) {
        if (const ScriptMethod* method = findMember(lua, each.info->methods)) {
            lua_pushvalue(lua, 1);
            lua_pushlightuserdata(lua, const_cast<ScriptMethod*>(method));
            // This address is already adjusted to the class that declares the method, which casts
            // it straight back to that type.
            lua_pushlightuserdata(lua, each.object);
            luaPushFunction(lua, callMethod, kMethodUpvalues);
            return 1;
        }
        // A number key, or a string that reads as a number, goes to the array getter and skips the
        // named ones. A class without an array getter holds an empty function, so the search moves
        // on to its base.
        const ScriptAccessor* getter = isIndex ? &each.info->arrayGetter : findMember(lua, each.info->getters);
        if (getter && *getter) {
            (*getter)(each.object);
            return 1;
        }
    }
    return 0;
}

/// The variable whose setter runs, for the messages of the values that it refuses. Setters do not nest.
std::string g_fieldBeingSet;

/// Names the variable while its setter runs, and forgets it however the setter ends.
class FieldBeingSet {
public:
    explicit FieldBeingSet(lua_State* lua) { g_fieldBeingSet = luaToText(lua, 2).value_or(""); }
    FieldBeingSet(const FieldBeingSet&) = delete;
    ~FieldBeingSet() { g_fieldBeingSet.clear(); }
};

int sctClassSetTable(lua_State* lua) {
    // Kept apart from the loop variable, so that the warning names the object's own class and not
    // the last base tried.
    const Instance object = instanceAt(lua, 1);
    for (Instance each = object; each; each = each.asBase()) {
        // The array setter gets the stack untouched, with the index at 2 and the value at 3.
        // Without one, a number key is still tried as the name of a setter.
        if (lua_isnumber(lua, 2) && each.info->arraySetter) {
            each.info->arraySetter(each.object);
            return 0;
        }
        if (const ScriptAccessor* setter = findMember(lua, each.info->setters)) {
            // Has to come before the removal below, since it reads the key from index 2.
            const FieldBeingSet naming(lua);
            lua_remove(lua, 2);  // the value moves down to kScriptValue
            (*setter)(each.object);
            return 0;
        }
    }
    // Most often a misspelt name, which would otherwise leave its default in place without a word.
    if (object)
        dbWarningf("'%s' is no variable of %s: the assignment is ignored%s",
                   std::string(luaToText(lua, 2).value_or("?")).c_str(), object.info->name.c_str(),
                   luaTraceback(lua).c_str());
    return 0;
}

// Lua frees the block of a userdata but runs no C++ destructor, so this finalizer destroys the
// map.
int destroyClasses(lua_State* lua) {
    std::destroy_at(static_cast<Classes*>(lua_touserdata(lua, 1)));
    return 0;
}

}  // namespace

const std::string& sctFieldBeingSet() {
    return g_fieldBeingSet;
}

void sctClassTableInit() {
    lua_State* lua = sctLua();
    const LuaStackGuard guard(lua);
    std::construct_at(static_cast<Classes*>(lua_newuserdata(lua, sizeof(Classes))));
    lua_newtable(lua);
    lua_pushcfunction(lua, destroyClasses);
    lua_setfield(lua, -2, "__gc");
    lua_setmetatable(lua, -2);
    // The registry entry keeps the userdata from being collected while the state is open.
    lua_setfield(lua, LUA_REGISTRYINDEX, kClassesKey);

    const int table = sctGetGlobalTable(kClassTable);
    lua_pushnumber(lua, 1);
    sctSetField(table, "_generated_");
}

void sctCreateClass(std::string_view name, std::type_index type, std::type_index base, ScriptUpcast toBase) {
    // The base has to be created first, or classOf ends in the fatal error. void marks a root
    // class.
    const ClassInfo* baseInfo = base == typeid(void) ? nullptr : &classOf(base);
    classes().insert_or_assign(type, ClassInfo{std::string(name), type, baseInfo, toBase});

    lua_State* lua = sctLua();
    const LuaStackGuard guard(lua);
    const int table = sctGetGlobalTable(kClassTable);
    // The class itself is shown to scripts as an object with a null pointer, under its global name
    // and in ClassTable.
    sctPushObject(nullptr, type);
    lua_pushvalue(lua, -1);
    lua_setglobal(lua, std::string(name).c_str());
    // The class is already counted here, so the first one lands at 1.
    lua_rawseti(lua, table, static_cast<int>(classes().size()));
}

void sctCreateClassVar(std::string_view field, std::type_index type, ScriptAccessor getter, ScriptAccessor setter) {
    if (field.empty())
        dbFatalf("sctCreateClassVar: No base value for %s or class has no name", "");
    ClassInfo& info = classOf(type);
    // An empty accessor leaves the stored one alone, so a getter and a setter for one field can be
    // registered in separate calls.
    if (getter)
        info.getters[std::string(field)] = std::move(getter);
    if (setter)
        info.setters[std::string(field)] = std::move(setter);
}

void sctCreateClassMethod(std::string_view name, std::type_index type, ScriptMethod method) {
    if (name.empty())
        dbFatalf("sctCreateClassMethod : No method name");
    classOf(type).methods[std::string(name)] = std::move(method);
}

void sctCreateArray(std::type_index type, ScriptAccessor getter, ScriptAccessor setter) {
    ClassInfo& info = classOf(type);
    if (getter)
        info.arrayGetter = std::move(getter);
    if (setter)
        info.arraySetter = std::move(setter);
}

void sctPushObject(void* object, std::type_index type) {
    lua_State* lua = sctLua();
    ClassInfo& info = classOf(type);
    // The first table is the object and the second its metatable, which the last call pops. Each
    // push makes a new pair, so two pushes of one object are different tables to a script.
    lua_newtable(lua);
    lua_newtable(lua);
    lua_pushlightuserdata(lua, &info);
    lua_setfield(lua, -2, kClassField);
    lua_pushlightuserdata(lua, object);
    lua_setfield(lua, -2, kPointerField);
    luaPushFunction(lua, sctClassGetTable);
    lua_setfield(lua, -2, "__index");
    luaPushFunction(lua, sctClassSetTable);
    lua_setfield(lua, -2, "__newindex");
    lua_setmetatable(lua, -2);
}

// Returns the address as adjusted on the way up the chain, which may differ from the one pushed;
// the caller's cast from void* depends on that.
void* sctGetObjectPointer(int index, std::type_index type) {
    for (Instance each = instanceAt(sctLua(), index); each; each = each.asBase()) {
        if (each.info->type == type)
            return each.object;
    }
    return nullptr;
}
