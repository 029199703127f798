#include "Sob/PathFinding/AvoidanceBoxes.h"

#include "Math/SphereClusters.h"
#include "Objects/Core/DebugRender/DebugRender.h"
#include "Sim/Save/SaveValue.h"
#include "Sim/Universe.h"
#include "Sob/Sob.h"

#include <algorithm>

namespace {

/// Asteroids belong to one field when spheres of this many times their radii overlap.
constexpr float kInfluenceRadius = 10.0f;

constexpr vector4 EdgeColour{0.0f, 0.0f, 1.0f, 0.5f};
constexpr vector4 kFaceColour{0.0f, 0.0f, 1.0f, 0.3f};
constexpr int kBoxTriangles[][3] = {{0, 2, 1}, {0, 3, 2}, {1, 2, 6}, {1, 6, 5}, {3, 0, 4}, {3, 4, 7},
                                    {0, 1, 5}, {0, 5, 4}, {2, 7, 6}, {2, 3, 7}, {5, 6, 7}, {5, 7, 4}};

bool s_shown = false;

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
    for (const Sob* asteroid : asteroids)
        spheres.emplace_back(asteroid->getGeometricCentre(), kInfluenceRadius * asteroid->getBoundingRadius());
    instance().clear();
    for (const auto& field : clusterSpheres(spheres, {}))
        instance().push_back(boxRound(asteroids, field));
    return true;
}

bool AvoidanceBoxes::stop() {
    instance().clear();
    s_shown = false;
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

void AvoidanceBoxes::showAsteroidAvoidance(bool show) {
    s_shown = show;
}

void AvoidanceBoxes::debugDraw() {
    if (!s_shown)
        return;
    for (const OBB& box : instance())
        drawBox(box, kFaceColour, EdgeColour);
}

void AvoidanceBoxes::drawBox(const OBB& box, const vector4& faceColour, const vector4& edgeColour) {
    const std::array<vector3, 8> corners = box.corners();
    DebugRender::Draw(DebugRender::Cube{corners, edgeColour});
    for (const auto& [a, b, c] : kBoxTriangles)
        DebugRender::Draw(DebugRender::Tri{{corners[a], corners[b], corners[c]}, faceColour});
}
