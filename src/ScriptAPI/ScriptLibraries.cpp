/*
 * Adds libraries to a script state and takes them out again by name, in the order of the given
 * list. Cleanup hooks sit in one map for the whole program, keyed by library name and not by
 * state.
 */
#include "ScriptAPI/ScriptLibraries.h"

#include "Scriptory/Scriptory.h"

#include <map>
#include <string>

namespace {

std::map<std::string, void (*)(), std::less<>>& deregisterHooks() {
    static std::map<std::string, void (*)(), std::less<>> hooks;
    return hooks;
}

}  // namespace

void setOnDeregister(std::string_view name, void (*hook)()) {
    if (hook)
        deregisterHooks().insert_or_assign(std::string(name), hook);
    else if (const auto found = deregisterHooks().find(name); found != deregisterHooks().end())
        deregisterHooks().erase(found);
}

void registerLibraries(Scriptory& state, std::span<const std::string_view> names) {
    for (const std::string_view name : names)
        state.RegisterLibrary(name);
}

void deregisterLibraries(Scriptory& state, std::span<const std::string_view> names) {
    for (const std::string_view name : names) {
        state.DeRegisterLibrary(name);
        // The hook is found by name alone, so it runs whichever state gives the library back.
        if (const auto hook = deregisterHooks().find(name); hook != deregisterHooks().end())
            hook->second();
    }
}
