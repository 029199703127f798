/*
 * Gathers descriptions of native functions and constants, and makes them globals of script states
 * when asked. A description is shared, so one can serve bindings in many states. Those bindings
 * lie in a single list whatever state they belong to, and destroying one takes its function out.
 * The map at the end keeps libraries by name for the whole process.
 */
#include "Scriptory/LuaLibrary.h"

#include "Scriptory/LuaStack.h"
#include "Scriptory/Scriptory.h"

#include <map>

LuaLibrary::LuaLibrary(std::string_view name) : m_name(name) {}
LuaLibrary::LuaLibrary(LuaLibrary&&) noexcept = default;
LuaLibrary& LuaLibrary::operator=(LuaLibrary&&) noexcept = default;
LuaLibrary::~LuaLibrary() = default;

LuaLibrary::Described LuaLibrary::bindRaw(std::string_view name, std::function<int(lua_State*)> function,
                                          std::string_view usage) {
    return add(LuaBinding::makeRawFunction(name, std::move(function), usage));
}

// The summary may still be given until the library is registered with a state.
LuaLibrary::Described LuaLibrary::add(LuaBinding::Function function) {
    auto added = std::make_shared<LuaBinding::Function>(std::move(function));
    m_functions.push_back(added);
    return Described(*added);
}

void LuaLibrary::guard(const std::function<bool(std::string_view)>& picked,
                       std::function<bool(std::string_view, lua_State*)> allowed) {
    const auto shared = std::make_shared<const std::function<bool(std::string_view, lua_State*)>>(std::move(allowed));
    for (auto& function : m_functions) {
        if (!picked(function->name))
            continue;
        // The description is copied and the pointer swapped, so a binding made earlier keeps
        // calling the unguarded function. A Described returned before this still refers to the old
        // description, so summaries must be given first.
        auto guarded = std::make_shared<LuaBinding::Function>(*function);
        guarded->call = [shared, name = function->name, call = function->call](lua_State* lua) {
            return (*shared)(name, lua) ? call(lua) : 0;
        };
        function = std::move(guarded);
    }
}

bool LuaLibrary::Register(Scriptory& state) {
    // Without this, a second Register on the same state would add a second set of bindings.
    Unregister(state);
    for (const Constant& constant : m_constants) {
        lua_pushnumber(state.GetState(), constant.value);
        lua_setglobal(state.GetState(), constant.name.c_str());
    }
    for (const auto& function : m_functions)
        m_bindings.emplace_back(state, function);
    return true;
}

bool LuaLibrary::Unregister(Scriptory& state) {
    // Bindings whose state is already gone are swept out in the same pass.
    std::erase_if(m_bindings,
                  [&](const LuaBinding::Obj& binding) { return !binding.state() || binding.state() == &state; });
    return true;
}

namespace LuaLibMan {
namespace {

std::map<std::string, LuaLibrary, std::less<>> s_libraries;

}  // namespace

void AddLibrary(LuaLibrary library) {
    const std::string name = library.name();
    s_libraries.insert_or_assign(name, std::move(library));
}

void RemLibrary(std::string_view name) {
    s_libraries.erase(std::string(name));
}

LuaLibrary* FindLibrary(std::string_view name) {
    const auto found = s_libraries.find(name);
    // The address holds until RemLibrary: a map does not move its entries, and a replacement is
    // assigned in place.
    return found == s_libraries.end() ? nullptr : &found->second;
}

std::vector<const LuaLibrary*> Libraries() {
    std::vector<const LuaLibrary*> libraries;
    for (const auto& [name, library] : s_libraries)
        libraries.push_back(&library);
    return libraries;
}

}  // namespace LuaLibMan
