/*
 * Answers geometric questions about a design: where its joints stand at rest, which patches make
 * up the whole model, and where a ray first strikes it. Patches are stored in the space of their
 * joint and mirrored parts are stored once, so each query applies the placement or the mirror
 * image itself.
 */
#include "Assets/Modelling/Design.h"

#include "Debug/Debug.h"

#include <algorithm>

namespace Assets {
namespace {

/// How many lengths of `direction` away a ray meets a triangle. One along a shared edge meets both.
std::optional<float> distanceTo(const vector3& from, const vector3& direction, const vector3& a, const vector3& b,
                                const vector3& c) {
    // Widens the triangle a little, so that rounding cannot let a ray slip between two neighbours.
    constexpr float kSlack = 1e-3f;
    const vector3 ab = b - a, ac = c - a, offset = from - a;
    const float determinant = ab.dot(direction.cross(ac));
    // Positive only when the ray runs against the normal ab x ac, so triangles seen from behind or
    // edge-on are passed over.
    if (determinant <= 0.0f)
        return std::nullopt;
    const float u = offset.dot(direction.cross(ac)) / determinant, v = direction.dot(offset.cross(ab)) / determinant;
    const float distance = ac.dot(offset.cross(ab)) / determinant;
    if (u < -kSlack || v < -kSlack || u + v > 1.0f + kSlack || distance < 0.0f)
        return std::nullopt;
    return distance;
}

}  // namespace

std::vector<Patch> Part::allPatches() const {
    std::vector<Patch> all = patches;
    if (mirrored) {
        // Walks the stored patches and not the growing copy, which would reallocate under the
        // loop.
        for (const Patch& patch : patches)
            all.emplace_back(patch).transform(kMirrorX);
    }
    return all;
}

const JointData* Design::findJoint(const std::string& joint) const {
    const auto found = std::find_if(joints.begin(), joints.end(), [&](const auto& each) { return each.name == joint; });
    return found != joints.end() ? &*found : nullptr;
}

matrix4 Design::placementOfJoint(const std::string& joint) const {
    const JointData* found = findJoint(joint);
    if (!found)
        dbFatalf("%s has no joint \"%s\"", name.c_str(), joint.c_str());
    const matrix4 local = placementOf(found->position, found->angles);
    // Climbs to the joint without a parent, so the chain of parents must end in one. An unknown
    // parent is as fatal as an unknown joint.
    return found->parent.empty() ? local : placementOfJoint(found->parent) * local;
}

std::vector<Patch> Design::patchesAtRest() const {
    std::vector<Patch> all;
    for (const Part& part : parts) {
        if (part.goblin)
            continue;
        for (Patch& patch : part.allPatches())
            all.emplace_back(std::move(patch)).transform(placementOfJoint(part.joint));
    }
    return all;
}

std::optional<vector3> Design::castRay(const vector3& from, const vector3& direction) const {
    float nearest = kFloatMax;
    const auto test = [&](const Patch& patch, const vector3& start, const vector3& along) {
        for (const auto& [a, b, c] : patch.triangles()) {
            const auto distance =
                distanceTo(start, along, patch.points[a].position, patch.points[b].position, patch.points[c].position);
            nearest = std::min(nearest, distance.value_or(kFloatMax));
        }
    };
    for (const Part& part : parts) {
        if (part.goblin || part.joint != kRootJoint)
            continue;
        for (const Patch& patch : part.patches) {
            test(patch, from, direction);
            // Mirroring the ray instead of the patch saves a copy. A reflection keeps lengths, so
            // the distance compares directly with the others and also holds along the original
            // ray.
            if (part.mirrored)
                test(patch, kMirrorX * from, kMirrorX * direction);
        }
    }
    return nearest < kFloatMax ? std::optional(from + direction * nearest) : std::nullopt;
}

Bounds boundsOf(const std::vector<Patch>& patches) {
    Bounds bounds;
    for (const Patch& patch : patches) {
        for (const Patch::Point& point : patch.points)
            bounds.add(point.position);
    }
    return bounds;
}

}  // namespace Assets
