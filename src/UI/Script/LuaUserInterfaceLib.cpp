#include "UI/Script/LuaUserInterfaceLib.h"

#include "Scriptory/LuaLibrary.h"

namespace UI {

// PENDING(UI): the constants and the "UI_" functions
LuaLibrary makeLuaUserInterfaceLib() {
    return LuaLibrary("luauserinterface");
}

}  // namespace UI
