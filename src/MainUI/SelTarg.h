// Selection targets: the shapes by which objects are picked on the screen.
//
// Each frame the owner of a target projects it with the camera; picking then asks whether the mouse hits it and how
// much of it a band box covers. Screen units run from 0 to 1, rightward and upward; a radius is in units of the
// screen's width, so it spans radius times the aspect ratio in units of its height.
#pragma once

#include "Math/Matrix.h"
#include "Math/Shapes.h"
#include "Sim/Selection.h"

#include <cstdint>
#include <limits>

class Camera;
class MeshAnimatorList;

/// A rectangle on the screen: its lower left corner and its size.
struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float area() const { return width * height; }
    bool contains(float px, float py) const { return px >= x && px <= x + width && py >= y && py <= y + height; }
};

/// Picks an object by a circle around its projected centre.
class SelTarg {
public:
    /// In the unit square of the screen.
    struct Rect {
        vector2 min;
        vector2 max;
    };

    static constexpr float kNoLimit = std::numeric_limits<float>::max();

    virtual ~SelTarg() = default;

    virtual bool hitTest(float x, float y) const;
    /// The share, 0 to 1, of the projected shape inside the rectangle.
    virtual float coverage(const ScreenRect& box) const;
    /// The shape's extent on the screen; the detailed shape counts only nearer than the limit.
    virtual void screenRect(ScreenRect& out, float limit = kNoLimit) const;
    /// Where a bracket is drawn around the object.
    virtual void bracketRect(ScreenRect& out, float limit = kNoLimit) const;
    virtual bool isOnScreen() const;
    /// Finds the object's place, depth and size on the screen for this frame. `scaleAddend` grows the shape by that
    /// share of its size.
    virtual void project(const vector3& position, float worldRadius, const matrix3& orientation, float scaleAddend,
                         const Camera& camera);

    /// As corners.
    Rect screenRect() const;
    /// The radius, grown to the smallest that can still be hit.
    static float hitRadius(float radius);

    float x = 0.0f;  ///< Of the projected centre.
    float y = 0.0f;
    float radius = 0.0f;      ///< As a share of the screen's width; 0 behind the camera.
    float depth = 0.0f;       ///< Along the view; negative behind the camera.
    std::uint32_t frame = 0;  ///< The render frame of the last projection.

protected:
    bool circleHit(float px, float py) const;
};

/// Picks an object by its oriented bounding box while it is nearer than the box distance.
class OBBSelTarg : public SelTarg {
public:
    OBBSelTarg(const MeshAnimatorList& joints, float boxDistance);

    using SelTarg::screenRect;
    bool hitTest(float x, float y) const override;
    float coverage(const ScreenRect& box) const override;
    void screenRect(ScreenRect& out, float limit = kNoLimit) const override;
    void bracketRect(ScreenRect& out, float limit = kNoLimit) const override;
    void project(const vector3& position, float worldRadius, const matrix3& orientation, float scaleAddend,
                 const Camera& camera) override;

protected:
    /// Whether the box is used at this depth.
    bool usesBox(float limit) const;
    /// The segment from the eye through the screen point to the far plane.
    bool pickRay(float px, float py, vector3& start, vector3& end) const;
    float boxCoverage(const ScreenRect& box) const;

    /// Without a box, the circle decides.
    bool hasBox() const { return m_modelBox.halfExtents != vector3(); }

    float m_boxDistance = 0.0f;
    const MeshAnimatorList* m_joints = nullptr;
    OBB m_modelBox;  ///< around the joints' boxes at rest, in model space
    mutable ScreenRect m_screenBounds;
    vector3 m_position;
    matrix3 m_orientation;
    bool m_hasOrientation = false;
    matrix4 m_viewProjection;  ///< of the last projection
    bool m_projected = false;
    float m_scaleAddend = 0.0f;
    mutable std::int64_t m_boundsFrame = -1;
};

/// Picks an object by its hull's triangles within the precise distance, by its box within the box distance, and by
/// its circle beyond.
class PreciseSelTarg final : public OBBSelTarg {
public:
    PreciseSelTarg(const MeshAnimatorList& joints, float preciseDistance, float boxDistance);

    using SelTarg::screenRect;
    bool hitTest(float x, float y) const override;
    float coverage(const ScreenRect& box) const override;
    void screenRect(ScreenRect& out, float limit = kNoLimit) const override;

private:
    float triangleCoverage(const ScreenRect& box) const;

    float m_preciseDistance = 0.0f;
};

/// A circle that stands for a squadron, a resource group, a ping or a sensors blob while it is small on the screen.
/// Each member links to at most one such target; destroying the target clears the links.
class MetaSelTarg final : public SelTarg {
public:
    enum Flag : std::uint32_t {
        Clickable = 0x8,  ///< also: admits the target to the band box
        BandBoxable = 0x10,
        GroupFlags = Clickable | BandBoxable,  ///< of squadrons and resource groups
    };

    static constexpr float kEmptyPriority = 100.0f;
    static constexpr float kGroupPriority = 75.0f;  ///< of squadrons and resource groups

    MetaSelTarg() = default;
    MetaSelTarg(const Selection& members, float screenX, float screenY, float screenRadius, float depth,
                std::uint32_t flags, float priority);
    MetaSelTarg(const MetaSelTarg&) = delete;
    MetaSelTarg& operator=(const MetaSelTarg&) = delete;
    ~MetaSelTarg() override;

    std::uint32_t flags = 0;
    float priority = kEmptyPriority;
    Selection members;
};

/// The group target that an object is linked to this frame, or null.
const MetaSelTarg* getGroupTarget(const Sob& sob);
void setGroupTarget(Sob& sob, const MetaSelTarg* target);
/// Unlinks every object, as before the group targets of a frame are made.
void clearGroupTargetLinks();
