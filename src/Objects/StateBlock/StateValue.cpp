/*
 * Gives each variable type its zero value, whose variant alternative also decides which types can
 * stand in for one another.
 */
#include "Objects/StateBlock/StateValue.h"

StateValue zeroStateValue(StateVarType type) {
    switch (type) {
    case StateVarType::Bool: return false;
    case StateVarType::Float: return 0.0f;
    case StateVarType::Int: return std::uint32_t{0};
    case StateVarType::Vector:
    case StateVarType::Colour: return vector4();
    case StateVarType::Texture: return static_cast<const Texture*>(nullptr);
    case StateVarType::Matrix: return matrix4{{0.0f}};
    }
    return false;
}

// Vector and Colour both yield a vector4 and so match; Int and Float do not.
bool areInterchangeable(StateVarType a, StateVarType b) {
    return zeroStateValue(a).index() == zeroStateValue(b).index();
}
