// The script types Vector2, Vector3 and Colour, and the reading of arguments that are one of them or a plain table.
#pragma once

#include "Math/Vector.h"

#include <span>

/// Gives the current state the three types, then runs "data:scripts\matvec.lua".
void sctVectorTypesInit();

/// Whether a stack slot holds a colour or a table.
bool sctIsColour(int index);

// Fatal for anything else. What a table lacks reads as 0, and colours are not rescaled.
vector2 sctGetVector2(int index);
vector3 sctGetVector3(int index);
vector4 sctGetColour(int index);

/// Pushes a value of the type with that many components, which stay the program's and must outlive the state.
void sctPushVectorReference(std::span<float* const> components);

/// If the slot `target` holds a value of one of the types, gives it the components in the slot `source` and returns
/// true. That is how assigning to the global `name` works when it holds one.
bool sctAssignVector(const char* name, int target, int source);
