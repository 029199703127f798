// What translated scripts and the standard libraries need from their interpreter. Private to this library.
#pragma once

#include "Scriptory/Language/Translator.h"
#include "Scriptory/LuaStack.h"

#include <cstdint>
#include <exception>

namespace Lua4 {

/// What is kept beside each interpreter.
struct Context {
    std::size_t bytesInUse = 0;
    std::exception_ptr pendingException;  ///< on its way from a native function to the outermost caller
    std::string lastError;
    bool errorHandled = false;  ///< the error that is unwinding has been through its handler
    std::uint64_t randomState = 0;
    unsigned objectsNamed = 0;
    bool collectsAutomatically = true;

    std::uint64_t budget = 0;  ///< instructions for each call from the host, or 0 for no limit
    std::uint64_t spent = 0;   ///< by the call from the host that is running
    int callDepth = 0;         ///< calls from the host and from native functions that are running
    bool overBudget = false;   ///< until the call from the host ends, every instruction raises an error

    bool holdsReports = false;  ///< the host tells the errors of its calls itself, once (Scriptory::HoldErrorReports)
    int heldDepth = 0;          ///< the callDepth of those calls, inside them
    std::string heldReport;     ///< what the error of such a call would have reported
};

lua_State* openState();
void closeState(lua_State* lua);
Context& contextOf(lua_State* lua);
/// Limits each call from the host to that many instructions; 0 lifts the limit.
void setBudget(lua_State* lua, std::uint64_t instructions);

/// The interpreter would swallow a C++ exception, so it travels beside a script error: the native function that threw
/// it raises one, and the outermost call from the host throws the exception on.
void keepCaughtException(lua_State* lua);
int raiseKeptException(lua_State* lua);

/// A native function that may throw, ready to be pushed as it is: the guard of luaPushFunction, for a function known
/// when compiling, so that no upvalue holds it.
template <LuaCFunction Function>
int guarded(lua_State* lua) {
    try {
        return Function(lua);
    } catch (const std::exception&) {
        keepCaughtException(lua);
    }
    return raiseKeptException(lua);
}

/// Pushes the script as a function; or reports why not, and pushes nothing.
LuaStatus compile(lua_State* lua, std::string_view source, std::string_view name, Dialect dialect);
/// Pushes what a translated chunk takes as arguments, and returns how many that is.
int pushHelpers(lua_State* lua);

/// The native behind `_ERRORMESSAGE`, until a script puts its own there.
int defaultErrorMessage(lua_State* lua);
void reportError(const std::string& message);
/// reportError, unless the host holds the reports of its calls: then the report waits in the context.
void reportOrHold(lua_State* lua, const std::string& message);
void printLine(const std::string& text);

/// Pushes a list of a table's keys: numbers ascending, texts sorted, then the rest. Returns its length.
int pushSortedKeys(lua_State* lua, int table);
/// lua_next in that order.
bool nextSorted(lua_State* lua, int table);

/// Pushes the registry's table of that name, whose keys are weak.
void pushWeakTable(lua_State* lua, const char* name);
int absoluteIndex(lua_State* lua, int index);

double power(double base, double exponent);

}  // namespace Lua4
