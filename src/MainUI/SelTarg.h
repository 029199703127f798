#pragma once

#include "Math/Matrix.h"

class Camera;
class MeshAnimatorList;

/// The shape by which an object is picked on screen.
class SelTarg {
public:
    /// In the unit square of the screen.
    struct Rect {
        vector2 min;
        vector2 max;
    };

    virtual ~SelTarg() = default;

    /// Finds the object's depth and size for this frame.
    virtual void project(const vector3& position, float worldRadius, const matrix3& orientation, float nlips,
                         const Camera& camera);

    // PENDING(MainUI): the position on the screen, and picking
    Rect screenRect() const { return {}; }

    float depth = 0.0f;   ///< Along the view.
    float radius = 0.0f;  ///< As a share of the screen's width; 0 behind the camera.
};

/// Picks an object by its joints' boxes while it is nearer than the limit.
class OBBSelTarg : public SelTarg {
public:
    OBBSelTarg(const MeshAnimatorList& joints, float limit) {}  // PENDING(MainUI): picking
};

/// Picks an object by its hull within the near limit, and by its boxes within the far one.
class PreciseSelTarg final : public SelTarg {
public:
    PreciseSelTarg(const MeshAnimatorList& joints, float nearLimit, float farLimit) {}  // PENDING(MainUI): picking
};
