/*
 * Answers where a selection target lies on the screen, whether a point hits it and how much of it
 * a rectangle covers. There are three shapes, from coarse to fine: a circle, a box around the
 * model, and the triangles of the joints' collision hulls. project has to run first, since it
 * stores the circle, the pose and the matrix that the later queries read; depth then decides which
 * shape answers, and a finer class falls back on the coarser one. Group targets are found through
 * a separate table keyed by SobID.
 */
#include "MainUI/SelTarg.h"

#include "MainUI/MainUIImpl.h"
#include "Math/Intersect.h"
#include "Math/Shapes.h"
#include "SimVis/Camera/Camera.h"
#include "SimVis/GameRender.h"
#include "Sob/Animation/JointRayTest.h"
#include "Sob/Animation/JointTree.h"
#include "Sob/Animation/MeshAnimatorList.h"
#include "Sob/Collision/CollisionMesh.h"
#include "Sob/Sob.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace {

/// A projected point: screen x and y from 0 to 1, and the depth of the projection (1 or more behind the camera).
struct ScreenPoint {
    float x = 0.0f;
    float y = 0.0f;
    bool behind = false;
};

// Dividing by a w of 0 or less would fail or mirror the point, so such a point gets a placeholder
// position and `behind`, which callers have to test before they use x and y. Otherwise -1 to 1
// becomes 0 to 1: a clip x of 1 with w 2 lands at 0.75.
ScreenPoint projectPoint(const matrix4& viewProjection, const vector3& point) {
    const vector4 clip = viewProjection * vector4(point, 1.0f);
    if (clip.w <= 0.0f)
        return {0.0f, 0.0f, true};
    return {clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f, clip.z / clip.w >= 1.0f};
}

// Positive when the corners run counter-clockwise with y upward: (0,0), (1,0), (0,1) gives 0.5.
// The sign serves as the facing test and as the point-in-triangle test below.
float signedArea(const ScreenPoint& a, const ScreenPoint& b, const ScreenPoint& c) {
    return 0.5f * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
}

enum Outcode : unsigned { Left = 1, Below = 2, Right = 4, Above = 8, Behind = 16 };

unsigned outcode(const ScreenPoint& p, const ScreenRect& box) {
    unsigned code = p.behind ? Behind : 0;
    code |= p.x < box.x ? Left : 0;
    code |= p.x > box.x + box.width ? Right : 0;
    code |= p.y < box.y ? Below : 0;
    code |= p.y > box.y + box.height ? Above : 0;
    return code;
}

/// Keeps the part of the polygon on the inner side of one edge of the box.
std::vector<ScreenPoint> clipToEdge(const std::vector<ScreenPoint>& polygon, int edge, const ScreenRect& box) {
    const auto inside = [&](const ScreenPoint& p) {
        switch (edge) {
        case 0: return p.x >= box.x;
        case 1: return p.y <= box.y + box.height;
        case 2: return p.x <= box.x + box.width;
        default: return p.y >= box.y;
        }
    };
    // Called only for ends on opposite sides of the edge, so the divisor is not zero. With the
    // left edge at 0.2, a at 0.1 and b at 0.5, t is 0.1 / 0.4, or 0.25.
    const auto cross = [&](const ScreenPoint& a, const ScreenPoint& b) {
        float t = 0.0f;
        switch (edge) {
        case 0: t = (box.x - a.x) / (b.x - a.x); break;
        case 1: t = (box.y + box.height - a.y) / (b.y - a.y); break;
        case 2: t = (box.x + box.width - a.x) / (b.x - a.x); break;
        default: t = (box.y - a.y) / (b.y - a.y); break;
        }
        return ScreenPoint{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, false};
    };
    std::vector<ScreenPoint> kept;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const ScreenPoint& a = polygon[i];
        const ScreenPoint& b = polygon[(i + 1) % polygon.size()];
        // Each step adds its own start and any crossing; b itself is added when its turn comes as
        // a.
        if (inside(a)) {
            kept.push_back(a);
            if (!inside(b))
                kept.push_back(cross(a, b));
        } else if (inside(b)) {
            kept.push_back(cross(a, b));
        }
    }
    return kept;
}

/// Adds a front-facing triangle's area to the total and the part of it inside the box to `inside`; grows the bounds.
void measureTriangle(const ScreenPoint& a, const ScreenPoint& b, const ScreenPoint& c, const ScreenRect& box,
                     float& inside, float& total, AABB* bounds) {
    if (a.behind || b.behind || c.behind)
        return;
    const float area = std::abs(signedArea(a, b, c));
    if (bounds)
        for (const ScreenPoint* p : {&a, &b, &c})
            bounds->include({p->x, p->y, 0.0f});
    const unsigned ca = outcode(a, box), cb = outcode(b, box), cc = outcode(c, box);
    total += area;
    if ((ca | cb | cc) == 0) {
        inside += area;
        return;
    }
    // All three corners lie in the same outer zone, since a shared code of 0 has returned above.
    // Other triangles that miss the box simply clip away to nothing.
    if (ca == cb && cb == cc)
        return;
    std::vector<ScreenPoint> polygon{a, b, c};
    for (int edge = 0; edge < 4 && !polygon.empty(); ++edge)
        polygon = clipToEdge(polygon, edge, box);
    // A triangle clipped by straight edges stays convex, so a fan from its first corner covers it
    // exactly. With fewer than three corners left the loop adds nothing.
    for (std::size_t i = 2; i < polygon.size(); ++i)
        inside += std::abs(signedArea(polygon[0], polygon[i - 1], polygon[i]));
}

// Needs bounds that hold at least one point; the callers make sure of it by testing the total area
// first.
ScreenRect rectOf(const AABB& bounds) {
    return {bounds.min.x, bounds.min.y, bounds.max.x - bounds.min.x, bounds.max.y - bounds.min.y};
}

float overlapArea(const ScreenRect& a, const ScreenRect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    // Both sides are tested because two negative ones would multiply to a positive area: -0.1 by
    // -0.2 would give 0.02.
    return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

/// The box around every joint's collision box at rest, in model space.
OBB modelBox(const MeshAnimatorList& joints) {
    AABB bounds = AABB::empty();
    bool any = false;
    if (const JointTree* tree = joints.getTree()) {
        for (const auto& node : tree->getNodes()) {
            const OBB& box = node->getCollisionBox();
            // A joint without a box would otherwise add its bare centre and stretch the bounds.
            if (box.halfExtents == vector3())
                continue;
            for (const vector3& corner : box.corners())
                bounds.include(node->getBindWorld() * corner);
            any = true;
        }
    }
    return any ? OBB::fromCorners(bounds.min, bounds.max) : OBB{};
}

// The corners in the order of the triangles below: the signs of the three axes.
constexpr std::array<std::array<float, 3>, 8> kCornerSigns{
    {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}};
// Two triangles a face, wound counter-clockwise as seen from outside the box, so that signedArea
// is positive for the faces turned to the camera. Reordering a triple or the corner signs breaks
// that test.
constexpr std::array<std::array<int, 3>, 12> kBoxTriangles{{{0, 2, 1},
                                                            {0, 3, 2},
                                                            {1, 2, 6},
                                                            {1, 6, 5},
                                                            {3, 0, 4},
                                                            {3, 4, 7},
                                                            {0, 1, 5},
                                                            {0, 5, 4},
                                                            {2, 7, 6},
                                                            {2, 3, 7},
                                                            {5, 6, 7},
                                                            {5, 7, 4}}};

float s_aspect = 4.0f / 3.0f;  // of the view in which targets were last projected

// The pointers are not owned. A group target takes its members' links out when it is destroyed, so
// a lookup does not return a dead one.
std::unordered_map<std::uint32_t, const MetaSelTarg*>& groupLinks() {
    static std::unordered_map<std::uint32_t, const MetaSelTarg*> links;  // by SobID
    return links;
}

}  // namespace

// Circles

float SelTarg::hitRadius(float r) {
    return std::max(r, mainUITweaks().minSelectionCircleRadius);
}

bool SelTarg::circleHit(float px, float py) const {
    // project sets a radius of 0 for a target behind the camera. The test comes before hitRadius,
    // which could raise that 0 to the clickable minimum.
    if (radius <= 0.0f)
        return false;
    const float r = hitRadius(radius);
    const float dx = x - px;
    // The radius is a share of the screen's width, while y is a share of its height. At an aspect
    // of 4/3, a y distance of 0.1 counts as 0.075.
    const float dy = (y - py) / s_aspect;
    return dx * dx + dy * dy <= r * r;
}

bool SelTarg::hitTest(float px, float py) const {
    return circleHit(px, py);
}

void SelTarg::screenRect(ScreenRect& out, float) const {
    out = {x - radius, y - radius * s_aspect, 2.0f * radius, 2.0f * radius * s_aspect};
}

SelTarg::Rect SelTarg::screenRect() const {
    ScreenRect rect;
    screenRect(rect, kNoLimit);
    return {{rect.x, rect.y}, {rect.x + rect.width, rect.y + rect.height}};
}

void SelTarg::bracketRect(ScreenRect& out, float limit) const {
    SelTarg::screenRect(out, limit);
}

float SelTarg::coverage(const ScreenRect& box) const {
    if (box.area() <= 0.0f)
        return 0.0f;
    ScreenRect own;
    SelTarg::screenRect(own);
    // The share is of the target's own square, not of the box: a large box around a small target
    // gives 1.
    return own.area() > 0.0f ? overlapArea(own, box) / own.area() : 0.0f;
}

bool SelTarg::isOnScreen() const {
    return depth >= 0.0f && x + radius >= 0.0f && y + radius >= 0.0f && x - radius <= 1.0f && y - radius <= 1.0f;
}

void SelTarg::project(const vector3& position, float worldRadius, const matrix3&, float, const Camera& camera) {
    const vector4 view = camera.getView() * vector4(position, 1.0f);
    const vector4 clip = camera.getProjection() * view;
    // The view looks along negative z, so depth is positive in front of the camera.
    depth = -view.z;
    frame = GameRender::getFrameNumber();
    s_aspect = camera.getAspect();
    // x and y keep their earlier values here; the zero radius is what marks the circle as
    // unusable.
    if (clip.w <= 0.0f) {
        radius = 0.0f;
        return;
    }
    x = clip.x / clip.w * 0.5f + 0.5f;
    y = clip.y / clip.w * 0.5f + 0.5f;
    radius = depth > 0.0f ? camera.projectedSize(view, worldRadius) : 0.0f;
}

// Boxes

OBBSelTarg::OBBSelTarg(const MeshAnimatorList& joints, float boxDistance)
    : m_boxDistance(boxDistance), m_joints(&joints), m_modelBox(modelBox(joints)) {}

void OBBSelTarg::project(const vector3& position, float worldRadius, const matrix3& orientation, float scaleAddend,
                         const Camera& camera) {
    SelTarg::project(position, worldRadius, orientation, scaleAddend, camera);
    m_position = position;
    m_orientation = orientation;
    m_hasOrientation = true;
    // Kept so that later hit tests and measurements work from the same view without needing the
    // camera.
    m_viewProjection = camera.getProjection() * camera.getView();
    m_projected = true;
    m_scaleAddend = scaleAddend;
}

bool OBBSelTarg::usesBox(float limit) const {
    // The nearer of the two distances wins: with a box distance of 100 and a limit of 40, a target
    // at depth 60 is treated as a circle.
    return m_hasOrientation && m_projected && depth > 0.0f && depth < std::min(m_boxDistance, limit);
}

bool OBBSelTarg::pickRay(float px, float py, vector3& start, vector3& end) const {
    if (!m_projected)
        return false;
    // From the near plane to the far one through the point, as the projection of this frame sees it.
    const matrix4 unproject = m_viewProjection.inverted();
    // Undoes the mapping of projectPoint: a px of 0.75 becomes 0.5 in clip space, where -1 is the
    // near plane and 1 the far one.
    const auto through = [&](float clipZ) {
        const vector4 point = unproject * vector4(px * 2.0f - 1.0f, py * 2.0f - 1.0f, clipZ, 1.0f);
        return point.w != 0.0f ? point.xyz() / point.w : point.xyz();
    };
    start = through(-1.0f);
    end = through(1.0f);
    return true;
}

namespace {

OBB worldBox(const OBB& model, const vector3& position, const matrix3& orientation, float scaleAddend) {
    // The addend is a share added to the size: 0.25 turns a half extent of 2 into 2.5. The centre
    // does not move.
    return {position + orientation * model.centre, orientation, model.halfExtents * (1.0f + scaleAddend)};
}

}  // namespace

bool OBBSelTarg::hitTest(float px, float py) const {
    // The circle comes first as a cheap gate, before any matrix is inverted. A part of the box
    // that sticks out of the circle therefore cannot be hit.
    if (!circleHit(px, py))
        return false;
    if (!usesBox(kNoLimit) || !hasBox())
        return true;
    vector3 start, end;
    pickRay(px, py, start, end);
    return obbIntersectsSegment(worldBox(m_modelBox, m_position, m_orientation, m_scaleAddend),
                                lineSegment::between(start, end));
}

float OBBSelTarg::boxCoverage(const ScreenRect& box) const {
    const OBB world = worldBox(m_modelBox, m_position, m_orientation, m_scaleAddend);
    std::array<ScreenPoint, 8> corners;
    for (std::size_t k = 0; k < corners.size(); ++k) {
        vector3 offset;
        for (int axis = 0; axis < 3; ++axis)
            offset += world.axes.column(axis) * (world.halfExtents[axis] * kCornerSigns[k][axis]);
        corners[k] = projectPoint(m_viewProjection, world.centre + offset);
    }
    AABB bounds = AABB::empty();
    float inside = 0.0f, total = 0.0f;
    // Only faces turned to the camera count. They do not overlap on a convex box, so their sum is
    // the area of its outline, less any triangle with a corner behind the camera.
    for (const auto& [a, b, c] : kBoxTriangles)
        if (signedArea(corners[a], corners[b], corners[c]) > 0.0f)
            measureTriangle(corners[a], corners[b], corners[c], box, inside, total, &bounds);
    // These bounds do not depend on the box asked about, so screenRect can reuse them for the rest
    // of the frame, whichever rectangle was measured.
    m_screenBounds = total > 0.0f ? rectOf(bounds) : ScreenRect{};
    m_boundsFrame = frame;
    return total > 0.0f ? inside / total : 0.0f;
}

float OBBSelTarg::coverage(const ScreenRect& box) const {
    if (!usesBox(kNoLimit) || !hasBox())
        return SelTarg::coverage(box);
    return boxCoverage(box);
}

void OBBSelTarg::screenRect(ScreenRect& out, float limit) const {
    if (!usesBox(limit) || !hasBox()) {
        SelTarg::screenRect(out, limit);
        return;
    }
    // Called only for the bounds that it stores; the share it returns is dropped. If coverage has
    // already measured this frame, the work is not repeated.
    if (m_boundsFrame != std::int64_t(frame))
        boxCoverage({-1.0f, -1.0f, 2.0f, 2.0f});
    out = m_screenBounds;
}

void OBBSelTarg::bracketRect(ScreenRect& out, float limit) const {
    screenRect(out, limit);
    if (!out.contains(x, y))
        return;
    // Takes the nearer side on each axis, so that the brackets are centred on the target. For a
    // rectangle from 0.2 to 0.6 with x at 0.3, the half width is 0.1 and the result runs from 0.2
    // to 0.4. A centre outside would make a half negative, hence the return above.
    const float halfWidth = std::min(x - out.x, out.x + out.width - x);
    const float halfHeight = std::min(y - out.y, out.y + out.height - y);
    out = {x - halfWidth, y - halfHeight, 2.0f * halfWidth, 2.0f * halfHeight};
}

// Hulls

namespace {

/// Projects the joints' collision hulls, placed at the pose, and hands each triangle that faces the camera to
/// `visit` until it returns true; whether one did.
template <class Visit>
bool forEachFacingTriangle(const MeshAnimatorList& joints, const matrix3& orientation, const vector3& position,
                           const matrix4& viewProjection, Visit visit) {
    const matrix4 placement = matrix4::fromMatrix3(orientation, position);
    std::vector<ScreenPoint> projected;
    for (const JointState& joint : joints.getJointStates()) {
        const CollisionMesh* mesh = joint.node ? joint.node->getCollisionMesh() : nullptr;
        if (!mesh)
            continue;
        // The joint's own transform applies first, then the pose of the whole model.
        const matrix4 world = placement * joint.world;
        projected.clear();
        projected.reserve(mesh->getVertices().size());
        for (const vector3& vertex : mesh->getVertices())
            projected.push_back(projectPoint(viewProjection, world * vertex));
        const auto& indices = mesh->getIndices();
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const ScreenPoint& a = projected[indices[i]];
            const ScreenPoint& b = projected[indices[i + 1]];
            const ScreenPoint& c = projected[indices[i + 2]];
            // Corners behind the camera have placeholder positions, so the sign means nothing for
            // their triangles and each visitor has to check `behind` itself.
            if (signedArea(a, b, c) > 0.0f && visit(a, b, c))
                return true;
        }
    }
    return false;
}

}  // namespace

PreciseSelTarg::PreciseSelTarg(const MeshAnimatorList& joints, float preciseDistance, float boxDistance)
    : OBBSelTarg(joints, boxDistance), m_preciseDistance(preciseDistance) {}

bool PreciseSelTarg::hitTest(float px, float py) const {
    // The box has to be hit first; from the precise distance outward its answer stands.
    if (!OBBSelTarg::hitTest(px, py))
        return false;
    if (!(m_hasOrientation && m_projected && depth > 0.0f && depth < m_preciseDistance))
        return true;
    vector3 start, end;
    pickRay(px, py, start, end);
    JointHitRecord record;
    if (m_joints->rayTest(m_orientation, m_position, lineSegment::between(start, end), record))
        return true;
    // Nearer than the hull allows a ray to meet, the projected triangles decide.
    const ScreenPoint p{px, py, false};
    return forEachFacingTriangle(*m_joints, m_orientation, m_position, m_viewProjection,
                                 [&](const ScreenPoint& a, const ScreenPoint& b, const ScreenPoint& c) {
                                     // The point is inside when it lies to the left of all three
                                     // edges. In (0,0), (1,0), (0,1), the point (0.25,0.25) gives
                                     // 0.125, 0.25 and 0.125; a point exactly on an edge gives 0
                                     // and misses.
                                     return !a.behind && !b.behind && !c.behind && signedArea(a, b, p) > 0.0f &&
                                            signedArea(b, c, p) > 0.0f && signedArea(c, a, p) > 0.0f;
                                 });
}

float PreciseSelTarg::triangleCoverage(const ScreenRect& box) const {
    AABB bounds = AABB::empty();
    float inside = 0.0f, total = 0.0f;
    // The visitor returns false so that no triangle is skipped. Hulls that overlap on the screen
    // are each counted in full, so the result is a share of summed triangle area, not of the
    // outline.
    forEachFacingTriangle(*m_joints, m_orientation, m_position, m_viewProjection,
                          [&](const ScreenPoint& a, const ScreenPoint& b, const ScreenPoint& c) {
                              measureTriangle(a, b, c, box, inside, total, &bounds);
                              return false;
                          });
    m_screenBounds = total > 0.0f ? rectOf(bounds) : ScreenRect{};
    m_boundsFrame = frame;
    return total > 0.0f ? inside / total : 0.0f;
}

float PreciseSelTarg::coverage(const ScreenRect& box) const {
    // Measuring every triangle is limited to half the distance at which hitTest uses them: with a
    // precise distance of 40, a target at depth 15 is measured by its hulls and one at 30 is left
    // to the box class.
    if (m_hasOrientation && m_projected && depth > 0.0f && depth < 0.5f * m_preciseDistance)
        return triangleCoverage(box);
    return OBBSelTarg::coverage(box);
}

void PreciseSelTarg::screenRect(ScreenRect& out, float limit) const {
    if (!(m_hasOrientation && m_projected && depth > 0.0f && depth < std::min(m_preciseDistance, limit))) {
        OBBSelTarg::screenRect(out, limit);
        return;
    }
    if (m_boundsFrame != std::int64_t(frame))
        coverage({-1.0f, -1.0f, 2.0f, 2.0f});
    out = m_screenBounds;
}

// Groups

MetaSelTarg::MetaSelTarg(const Selection& sobs, float screenX, float screenY, float screenRadius, float targetDepth,
                         std::uint32_t targetFlags, float targetPriority)
    : flags(targetFlags), priority(targetPriority) {
    x = screenX;
    y = screenY;
    radius = screenRadius;
    depth = targetDepth;
    // The circle comes ready-made from the caller.
    members.appendSelection(sobs);
}

MetaSelTarg::~MetaSelTarg() {
    auto& links = groupLinks();
    for (const Sob* sob : members)
        if (const auto found = links.find(sob->getSobID().getId()); found != links.end() && found->second == this)
            links.erase(found);
}

const MetaSelTarg* getGroupTarget(const Sob& sob) {
    const auto& links = groupLinks();
    const auto found = links.find(sob.getSobID().getId());
    return found == links.end() ? nullptr : found->second;
}

void clearGroupTargetLinks() {
    // Drops the links alone; the targets live on, and their destructors cope with finding nothing.
    groupLinks().clear();
}

void setGroupTarget(Sob& sob, const MetaSelTarg* target) {
    // A new target replaces any earlier link of the sob; null removes it, and does nothing if
    // there was none.
    if (target)
        groupLinks()[sob.getSobID().getId()] = target;
    else
        groupLinks().erase(sob.getSobID().getId());
}
