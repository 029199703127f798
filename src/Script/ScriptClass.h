// Script classes show objects of the program to a script as tables whose fields are native getters and setters.
//
//     auto ship = sctCreateClass<ShipStatic, SobWithMeshStatic>("ShipStatic");
//     ship.variable("buildCost", &ShipStatic::buildCost, readInteger);
//     ship.setter("upLOD", [](ShipStatic& type) { type.addLOD(sctToFloat(kScriptValue)); });
//     ...
//     sctPushObject(&shipStatic);
//
// A field is looked for in the object's class and then in its bases. One that no class has reads as nil, and assigning
// to it changes nothing but leaves a warning with the script's position. Classes belong to the script state that was
// current when they were created.
#pragma once

#include "Scriptory/LuaType.h"

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

// Where setters and array functions find their arguments on the Lua stack. The object is always at 1.
inline constexpr int kScriptValue = 2;
inline constexpr int kScriptArrayIndex = 2;
inline constexpr int kScriptArrayValue = 3;

/// The name of the variable that a script is assigning to, while its setter runs; else empty.
const std::string& sctFieldBeingSet();

/// Readies the current state for classes, and gives it the global "ClassTable", which lists them.
void sctClassTableInit();

// The untyped layer under ScriptClass. A getter pushes one value; a method returns its number of results.
using ScriptAccessor = std::function<void(void* object)>;
using ScriptMethod = std::function<int(void* object)>;
using ScriptUpcast = void* (*)(void* object);

void sctCreateClass(std::string_view name, std::type_index type, std::type_index base, ScriptUpcast toBase);
void sctCreateClassVar(std::string_view field, std::type_index type, ScriptAccessor getter, ScriptAccessor setter);
void sctCreateClassMethod(std::string_view name, std::type_index type, ScriptMethod method);
void sctCreateArray(std::type_index type, ScriptAccessor getter, ScriptAccessor setter);
void sctPushObject(void* object, std::type_index type);
void* sctGetObjectPointer(int index, std::type_index type);

/// Adds fields to the script class of T in the current state.
template <class T>
class ScriptClass {
public:
    using Accessor = std::function<void(T&)>;

    /// A field that scripts only assign: the member becomes `read(stack index of the value)`.
    template <class Member, class Reader>
    void variable(std::string_view field, Member member, Reader read) const {
        setter(field, [=](T& object) { object.*member = read(kScriptValue); });
    }

    void setter(std::string_view field, Accessor set) const { sctCreateClassVar(field, typeid(T), {}, untyped(set)); }
    void getter(std::string_view field, Accessor get) const { sctCreateClassVar(field, typeid(T), untyped(get), {}); }

    /// Serves number keys; either may be empty.
    void array(Accessor get, Accessor set) const { sctCreateArray(typeid(T), untyped(get), untyped(set)); }

    /// Called as `object.name(...)`, with the arguments from stack index 1 and the object after them.
    void method(std::string_view name, std::function<int(T&)> call) const {
        sctCreateClassMethod(name, typeid(T), [=](void* object) { return call(*static_cast<T*>(object)); });
    }

private:
    static ScriptAccessor untyped(const Accessor& access) {
        if (!access)
            return {};
        return [=](void* object) { access(*static_cast<T*>(object)); };
    }
};

/// `Base` is a direct or indirect base of T whose script class exists already.
template <class T, class Base = void>
ScriptClass<T> sctCreateClass(std::string_view name) {
    sctCreateClass(name, typeid(T), typeid(Base),
                   [](void* object) -> void* { return static_cast<Base*>(static_cast<T*>(object)); });
    return {};
}

/// Pushes a table that stands for the object, which must outlive the script's use of it. Null gives a table that
/// ignores what is assigned to it.
template <class T>
void sctPushObject(T* object) {
    sctPushObject(object, typeid(T));
}

/// The object behind the table at a stack index; null unless its script class is that of T or derives from it.
template <class T>
T* sctGetObjectPointer(int index) {
    return static_cast<T*>(sctGetObjectPointer(index, typeid(T)));
}
