#pragma once

#include "Scriptory/LuaLibrary.h"

inline constexpr const char* LUALIB_DEBUGRENDER = "debugrender";

/// The script functions that print on debug displays, and clear, keep and hide them.
LuaLibrary makeLuaDebugRenderLib();
