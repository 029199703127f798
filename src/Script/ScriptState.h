// The four script states in which tweak files and object definitions run.
//
// One of them, or none, is current, and every sct function works on that one. A state opens when it first becomes
// current and stays open until scriptingShutdown.
#pragma once

#include "Scriptory/LuaType.h"

#include <cstdint>
#include <string_view>

class Scriptory;

enum class ScriptStateID {
    General = 0,     ///< tweak files: typed globals, vectors and colours
    Objects = 1,     ///< ships, subsystems, resources, clouds
    Weapons = 2,     ///< ".wepn" and ".miss"
    WeaponFire = 3,  ///< ".wf"
};

/// The hooks of the application module "Scripting".
bool scriptingStartup();
bool scriptingShutdown();
/// Reads the tweak files again.
void sctInitGlobals();

/// Makes a state current; true if this opened it. Prefer ScriptStateScope, which also survives a fatal error.
bool sctPushState(ScriptStateID id);
/// Makes the state of this interpreter current; fatal if it is none of the four.
bool sctForceState(lua_State* lua);
/// Goes back to the state that was current before.
void sctPopState();

/// Keeps a script state current until the end of the scope.
class ScriptStateScope {
public:
    explicit ScriptStateScope(ScriptStateID id) { sctPushState(id); }
    ScriptStateScope(const ScriptStateScope&) = delete;
    ~ScriptStateScope() { sctPopState(); }
};

/// Null when no state is current.
lua_State* sctLua();
/// The current state, for binding typed functions into it.
Scriptory& sctScriptory();

/// Runs a file, under "data:" unless it names an alias. A missing file gives false, silently, even when `fatal`.
bool sctDoFile(std::string_view path, bool fatal = false);

void sctRegisterFunction(std::string_view name, LuaCFunction function);
void sctSetGlobalNil(const char* name);
/// Pushes a global, made a new table if it was nil, and returns its stack index.
int sctGetGlobalTable(const char* name);
/// Stores the value on top of the stack, which stays there, in a table.
void sctSetField(int tableIndex, const char* key);

// The value at a stack index.
bool sctIsTable(int index);
bool sctIsNone(int index);
bool sctIsNumber(int index);       ///< a numeric text is not
bool sctIsString(int index);       ///< a number is not
bool sctIsNumberOrNil(int index);  ///< a numeric text is
bool sctToBool(int index);
float sctToFloat(int index);
std::int32_t sctToInt(int index);
std::uint32_t sctToUdword(int index);
/// Empty for anything but a text or a number.
const char* sctToString(int index);
/// 1 or nil.
void sctPushBool(bool value);
