#pragma once

#include "Math/Matrix.h"

#include <cstdint>
#include <variant>

class Texture;

/// The type of a state-script variable.
enum class StateVarType : std::uint32_t { Bool, Float, Int, Vector, Colour, Texture, Matrix };

/// The value of a variable or of a command's argument. Vectors and colours are both a vector4. A texture is borrowed,
/// and may be null.
using StateValue = std::variant<bool, float, std::uint32_t, vector4, const Texture*, matrix4>;

/// False, zero or no texture.
StateValue zeroStateValue(StateVarType type);

/// Whether a variable of one type can stand where the other is wanted.
bool areInterchangeable(StateVarType a, StateVarType b);
