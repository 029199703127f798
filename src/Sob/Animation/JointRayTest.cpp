/*
 * Answers ray tests against an object's posed joints by carrying the segment inwards, from world
 * to object to joint space, and the hits back out again. Each joint with a shape is tested by its
 * hull or its box, and both helpers give a nearest and a farthest hit in the same form. The
 * caller's record is carried through the joints and changed only where a hit betters it.
 */
#include "Math/Intersect.h"
#include "Sob/Animation/JointTree.h"
#include "Sob/Animation/MeshAnimatorList.h"
#include "Sob/Collision/CollisionMesh.h"

namespace {

/// A rigid frame of reference within another.
struct Frame {
    matrix3 rotation;
    vector3 position;

    lineSegment toLocal(const lineSegment& segment) const {
        return lineSegment::between(rotation.toLocal(segment.start - position),
                                    rotation.toLocal(segment.end() - position));
    }
    // The frame is rigid, so lengths survive the change of space: the distance and the fraction
    // are copied, and only the point and the normal are turned.
    JointHit toOuter(const JointHit& hit) const {
        return {position + rotation * hit.point, rotation * hit.normal, hit.distanceSq, hit.fraction};
    }
};

bool hasShape(const JointNode& node) {
    return node.getCollisionMesh() || !node.getCollisionBox().halfExtents.isZero();
}

std::optional<JointHitRecord> testHull(const CollisionMesh& hull, const lineSegment& segment) {
    MeshHitPair hits;
    if (!hull.nearestAndFarthestHit(segment, hits))
        return std::nullopt;
    const auto convert = [](const MeshHit& hit) { return JointHit{hit.point, hit.normal, hit.distanceSq, hit.t}; };
    return JointHitRecord{convert(hits.nearest), convert(hits.farthest)};
}

// A box hit has no face normal; its normal points back along the segment.
std::optional<JointHitRecord> testBox(const OBB& box, const lineSegment& segment) {
    const SurfaceCrossings crossings = segmentIntersectionsOBB(segment, box);
    if (!crossings)
        return std::nullopt;
    const auto hitAt = [&segment](const vector3& point) {
        const float rangeSq = distanceSq(segment.start, point);
        // A crossing 4 units along a 10 unit segment has rangeSq 16 and fraction 4 / 10 = 0.4. A
        // crossing at the very start gets 0 without dividing, which also spares a segment of no
        // length from 0 / 0.
        const float fraction = rangeSq > 0.0f ? std::sqrt(rangeSq) / segment.delta.length() : 0.0f;
        return JointHit{point, (-segment.delta).normalized(), rangeSq, fraction};
    };
    // With a single crossing both entries are the same point.
    return JointHitRecord{hitAt(crossings.points[0]), hitAt(crossings.points[crossings.count - 1])};
}

}  // namespace

bool MeshAnimatorList::rayTest(const matrix3& rotation, const vector3& position, const lineSegment& segment,
                               JointHitRecord& record) const {
    return testJoints(rotation, position, segment, false, record);
}

bool MeshAnimatorList::rayTestThrough(const matrix3& rotation, const vector3& position, const lineSegment& segment,
                                      JointHitRecord& record) const {
    return testJoints(rotation, position, segment, true, record);
}

bool MeshAnimatorList::testJoints(const matrix3& rotation, const vector3& position, const lineSegment& segment,
                                  bool through, JointHitRecord& record) const {
    const Frame object{rotation, position};
    const lineSegment inObject = object.toLocal(segment);
    // Joints with shapes often hang from a moving joint with a shape of its own, whose pose is worked out once.
    thread_local std::vector<std::optional<matrix4>> poses;
    // The vector outlives the call to spare allocations, so the poses of the object tested before
    // must be wiped here.
    poses.assign(m_joints.size(), std::nullopt);
    bool anyHit = false;
    for (const JointState& joint : m_joints) {
        const JointNode& node = *joint.node;
        if (!hasShape(node))
            continue;
        const matrix4& pose = currentMatrix(joint, poses);
        const Frame frame{pose.getMatrix3(), pose.translation()};
        const lineSegment inJoint = frame.toLocal(inObject);
        const CollisionMesh* hull = m_useHulls ? node.getCollisionMesh() : nullptr;
        const auto hits = hull ? testHull(*hull, inJoint) : testBox(node.getCollisionBox(), inJoint);
        if (!hits)
            continue;
        anyHit = true;
        // Fractions of the one segment compare across joints, whatever their spaces. A hit no
        // nearer than the record leaves it alone, yet the test still returns true.
        if (hits->nearest.fraction < record.nearest.fraction)
            record.nearest = object.toOuter(frame.toOuter(hits->nearest));
        if (through && hits->farthest.fraction > record.farthest.fraction)
            record.farthest = object.toOuter(frame.toOuter(hits->farthest));
    }
    return anyHit;
}
