#pragma once

#include "Math/Vector.h"

#include <string_view>

class Sob;

/// A cloud that hides ships and takes up a charge from weapon fire.
class DustCloud {
public:
    // PENDING(Sob/Environment): all but this entry point
    static Sob* spawn(std::string_view groupName, std::string_view typeName, const vector3& position,
                      const vector3& velocity, const vector4& colour, float rotation, float size) {
        return nullptr;
    }
};
