/*
 * Tests the ships in the viewer's list in two steps: a cheap comparison of the light's point with
 * the ship's circle on the screen, then a ray against its posed mesh for those that pass. The
 * first hit settles the answer.
 */
#include "SimVis/Graphics/LensFlareCollision.h"

#include "Math/Shapes.h"
#include "SimVis/Camera/Camera.h"
#include "SimVis/View/DrawnPose.h"
#include "SimVis/View/Viewer.h"
#include "Sob/Animation/JointRayTest.h"
#include "Sob/Animation/MeshAnimatorList.h"
#include "Sob/SobWithMesh.h"

namespace {

/// Where the object's sphere lies on the screen, in shares of the view's width from its left edge. Nothing when it
/// lies behind the camera.
std::optional<vector3> screenCircle(const Camera& camera, const vector3& centre, float radius) {
    // w is 0 or less for a centre level with or behind the eye, where dividing by it would give a
    // false place on the screen.
    const vector4 clip = camera.getProjection() * vector4(camera.getView() * centre, 1.0f);
    if (clip.w <= 0.0f)
        return std::nullopt;
    return vector3(clip.x / clip.w * 0.5f + 0.5f, (clip.y / clip.w * 0.5f + 0.5f) / camera.getAspect(),
                   camera.projectedSizeAt(centre, radius));
}

}  // namespace

// Without a camera or a viewer nothing can be tested, and the light counts as visible.
bool LensFlareCollision::isOccluded(const Camera* camera, const vector2& position) const {
    if (!camera || !Viewer::instance())
        return false;
    // Dividing y by the aspect puts both axes in widths of the view, as in screenCircle(), so
    // distances are true in every direction. At an aspect of 2 the middle of the view is (0.5,
    // 0.25).
    const vector2 point{position.x, position.y / camera->getAspect()};
    const lineSegment sight{camera->getEyePosition(),
                            camera->getPickDirection(position.x, position.y) * camera->getFarPlane()};
    for (const Sob* sob : Viewer::instance()->getVisibleTypeList(SobType::Ship)) {
        const SobWithMesh* ship = sob->asSobWithMesh();
        if (!ship || ship->isCulled())
            continue;
        const std::optional<vector3> circle =
            screenCircle(*camera, getInterpolatedPosition(*ship), ship->getBoundingRadius());
        if (!circle || square(point.x - circle->x) + square(point.y - circle->y) >= square(circle->z))
            continue;
        JointHitRecord hits;
        // Uses the interpolated pose, as the circle above does, so both steps test the ship in the
        // same place.
        if (ship->getMeshAnimation().rayTest(getInterpolatedOrientation(*ship), getInterpolatedPosition(*ship), sight,
                                             hits))
            return true;
    }
    return false;
}
