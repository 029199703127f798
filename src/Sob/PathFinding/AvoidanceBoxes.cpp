/*
 * Groups the awake asteroids into clusters at the start of a game and keeps one world-aligned box
 * for each in a single shared list. start() rebuilds that list, stop() empties it, and saving and
 * loading pass it on whole, so a loaded game does not cluster again.
 */
#include "Sob/PathFinding/AvoidanceBoxes.h"

#include "Math/SphereClusters.h"
#include "Sim/Save/SaveValue.h"
#include "Sim/Universe.h"
#include "Sob/Sob.h"

#include <algorithm>

namespace {

/// Asteroids belong to one field when spheres of this many times their radii overlap.
constexpr float kInfluenceRadius = 10.0f;

// The field must not be empty. One margin, the largest of its asteroids', pads all sides: centres
// at x 0 and 100 with margin 20 span -20 to 120.
OBB boxRound(const Selection& asteroids, std::span<const std::size_t> field) {
    AABB centres = AABB::empty();
    float margin = asteroids[field.front()]->getBoundingRadius();
    for (const std::size_t index : field) {
        centres.include(asteroids[index]->getPosition());
        if (index != field.front())
            margin = std::max(margin, asteroids[index]->getWorldOBB().halfExtents.length());
    }
    return OBB::fromCorners(centres.min - vector3::all(margin), centres.max + vector3::all(margin));
}

}  // namespace

std::vector<OBB>& AvoidanceBoxes::instance() {
    static std::vector<OBB> boxes;
    return boxes;
}

bool AvoidanceBoxes::start() {
    const Selection& asteroids = Universe::instance().getAwakeTypeList(SobType::Asteroid);
    std::vector<vector4> spheres;
    // One sphere per asteroid in list order, since boxRound() uses the cluster's indices on the
    // selection.
    for (const Sob* asteroid : asteroids)
        spheres.emplace_back(asteroid->getGeometricCentre(), kInfluenceRadius * asteroid->getBoundingRadius());
    instance().clear();
    for (const auto& field : clusterSpheres(spheres, {}))
        instance().push_back(boxRound(asteroids, field));
    return true;
}

bool AvoidanceBoxes::stop() {
    instance().clear();
    return true;
}

bool AvoidanceBoxes::saveModule(SaveGameData& data, SaveMode mode) {
    data.write(instance());
    return true;
}

bool AvoidanceBoxes::loadModule(SaveGameData& data) {
    data.read(instance());
    return true;
}
