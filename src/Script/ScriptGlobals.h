// Typed globals: variables of the program that the tweak files read and assign as if they were their own.
//
//     sctBindGlobalVar("muiTwkDragThreshold", s_dragThreshold, "Threshold for a drag to be considered as a drag");
//
// They exist in the general script state only, which must be current; sctGlobalVarBindModules is the place to bind
// them. The variable must outlive the state. Assigning a value of the wrong type is fatal.
#pragma once

#include "Math/Vector.h"

#include <cstdint>
#include <string>

void sctBindGlobalVar(const char* name, std::uint32_t& variable, const char* description = "");
void sctBindGlobalVar(const char* name, std::int32_t& variable, const char* description = "");
void sctBindGlobalVar(const char* name, float& variable, const char* description = "");
void sctBindGlobalVar(const char* name, bool& variable, const char* description = "");
void sctBindGlobalVar(const char* name, std::string& variable, const char* description = "");
void sctBindGlobalVar(const char* name, vector2& variable, const char* description = "");
void sctBindGlobalVar(const char* name, vector3& variable, const char* description = "");
/// A colour: components above 1 in an assigned table are taken as 0 to 255.
void sctBindGlobalVar(const char* name, vector4& variable, const char* description = "");

/// Has every use of a global in the current state, which must have none yet, go through the hooks of typed globals.
void sctWatchGlobals();
/// Binds true, TRUE, false and FALSE.
void sctBasicGlobalsInit();
