#pragma once

#include "Math/Matrix.h"
#include "Ship/Hold/DockPathUse.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

class JointNode;

/// One point of a dock path, in the carrier's frame.
class DockPathPointStatic {
public:
    vector3 position{};
    matrix3 orientation{};
    bool useOrientation = false;    ///< Ships are to face that way here.
    bool matchOrientation = false;  ///< They have not arrived until they do.
    bool forceBehaviour = false;
    float tolerance = 100.0f;  ///< The distance at which they have arrived.
    float toleranceSquared = 10000.0f;
    float speed = 0.0f;  ///< The most on the way here; 0 has them slow down for the point.
};

/// A chain of points, placed by the modeller, along which ships fly into a carrier or out of it.
class DockPathStatic {
public:
    bool acceptsFamily(DockPathUse use, std::int32_t dockFamily) const {
        return use == useCode && std::ranges::find(families, dockFamily) != families.end();
    }

    std::string name = "Inside";
    DockPathUse useCode = DockPathUse::Dock;
    bool isLatchPath = false;  ///< Ships stay outside, latched to the hull.
    bool animatesDoor = false;
    std::vector<std::int32_t> families;
    std::vector<std::int32_t> linkedPaths;  ///< It is busy while any of these is reserved.

    std::vector<DockPathPointStatic> points;
    std::int32_t interruptPointIndex = 0;  ///< Past it, a launching squadron takes orders.
    std::int32_t clipPointIndex = 0;       ///< Ships are cut off at its plane; the number of points for none.
    std::int32_t releasePointIndex = 0;    ///< Past it, the next squadron may start.

    vector3 queueOrigin{-300.0f, 100.0f, -500.0f};  ///< From the first point.
    vector3 queueForward{0.0f, 0.0f, 1.0f};
    vector3 queueUp{0.0f, 1.0f, 0.0f};
    const JointNode* animationRoot = nullptr;  ///< Carries ships in as the door closes; may be null.
};
