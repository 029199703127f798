#pragma once

#include "Math/Matrix.h"

#include <optional>
#include <string_view>
#include <vector>

class JointTree;
class SobStatic;

/// A place on a model where another object holds on, in the model's frame.
struct LatchPoint {
    vector3 position{};
    matrix3 orientation{};
};

/// The axes that the joints `name`, `name`Heading and `name`Left span; nothing unless all three exist.
std::optional<matrix3> findJointFrame(const JointTree& joints, std::string_view name);

/// The frames named `prefix`0 to `prefix`19 that the type's model has, in that order.
std::vector<LatchPoint> findLatchPoints(std::string_view prefix, const SobStatic& type);
