/*
 * Builds orthonormal frames from named joints of a model, using the joints' positions only.
 */
#include "Sob/LatchPoint.h"

#include "Sob/Animation/JointTree.h"
#include "Sob/Static/SobStatic.h"

#include <string>

namespace {
constexpr int kMaxLatchPoints = 20;
}

std::optional<matrix3> findJointFrame(const JointTree& joints, std::string_view name) {
    const auto origin = joints.getJointPosition(name);
    const auto ahead = joints.getJointPosition(std::string(name) + "Heading");
    const auto left = joints.getJointPosition(std::string(name) + "Left");
    if (!origin || !ahead || !left)
        return std::nullopt;

    const vector3 heading = (*ahead - *origin).normalized();
    // The Left joint only fixes the plane, so it need not be square to the heading. Heading (0, 0,
    // 1) and left (1, 0, 0) give up (0, 1, 0) and first column (1, 0, 0).
    const vector3 up = cross(heading, (*left - *origin).normalized()).normalized();
    return matrix3::fromColumns(cross(up, heading).normalized(), up, heading);
}

std::vector<LatchPoint> findLatchPoints(std::string_view prefix, const SobStatic& type) {
    std::vector<LatchPoint> points;
    const JointTree* joints = type.getJointTree();
    // Gaps are skipped: joints 0 and 2 alone give two points, the second at index 1. No joint tree
    // gives none.
    for (int i = 0; joints && i < kMaxLatchPoints; ++i) {
        const std::string name = std::string(prefix) + std::to_string(i);
        if (const auto frame = findJointFrame(*joints, name))
            points.push_back({*joints->getJointPosition(name), *frame});
    }
    return points;
}
