#pragma once

#include "Sob/Sob.h"

#include <string_view>

/// A cloud that hides ships and takes up a charge from weapon fire.
class DustCloud : public Sob {
public:
    // PENDING(Sob/Environment): all but these entry points
    void onSobInside(Sob& sob) {}
    static Sob* spawn(std::string_view groupName, std::string_view typeName, const vector3& position,
                      const vector3& velocity, const vector4& colour, float rotation, float size) {
        return nullptr;
    }
};
