/*
 * Decides whether shapes meet, and for some where, keeping nothing between calls. A place on a
 * segment is its start plus t times its delta. Crossings of an oriented box come from cutting the
 * segment with the planes of the faces in the box's frame, while several yes-or-no box tests look
 * for an axis on which the shapes stay apart. Capsules and triangles go by their closest approach,
 * compared squared to spare a square root.
 */
#include "Math/Intersect.h"

namespace {

constexpr float kParallelSegments = 1e-5f;
/// Segments too short for that bound count as parallel only below this share of their squared lengths' product, or
/// short segments crossing wide of each other would be taken for parallel.
constexpr float kParallelShare = 0x1p-20f;

/// The stretch of a segment that is left as planes cut it down.
struct Clip {
    float enter = 0.0f;
    float leave = 1.0f;

    /// False when nothing is left.
    bool cut(float denominator, float numerator) {
        // Keeps the t for which denominator * t is at least numerator. Here that is a lower bound,
        // and it is divided out only once it is known to lie within what is left, so enter does
        // not pass leave.
        if (denominator > 0.0f) {
            if (numerator > denominator * leave)
                return false;
            if (numerator > denominator * enter)
                enter = numerator / denominator;
            return true;
        }
        // A negative denominator turns the inequality round, so this bounds t from above.
        if (denominator < 0.0f) {
            if (numerator > denominator * enter)
                return false;
            if (numerator > denominator * leave)
                leave = numerator / denominator;
            return true;
        }
        return numerator <= 0.0f;
    }
};

/// Nothing unless the segment crosses the box's surface.
std::optional<Clip> clipToBox(const lineSegment& segment, const OBB& box) {
    const vector3 start = box.axes.toLocal(segment.start - box.centre);
    const vector3 delta = box.axes.toLocal(segment.delta);
    Clip clip;
    for (int axis = 0; axis < 3; ++axis) {
        const float extent = box.halfExtents[axis];
        // Each axis has two planes. Start -3, delta 8 and extent 1 give cut(8, 2) and cut(-8, -4),
        // so enter becomes 0.25 and leave 0.5, where the segment is at -1 and 1.
        if (!clip.cut(delta[axis], -start[axis] - extent) || !clip.cut(-delta[axis], start[axis] - extent))
            return std::nullopt;
    }
    return clip.enter != 0.0f || clip.leave != 1.0f ? std::optional(clip) : std::nullopt;
}

/// The quotient, kept from 0 to 1; 0 for a segment of no length.
float unitRatio(float numerator, float lengthSq) {
    if (numerator <= 0.0f)
        return 0.0f;
    return numerator >= lengthSq ? 1.0f : numerator / lengthSq;
}

float closestAlong(const lineSegment& segment, const vector3& point) {
    return unitRatio(dot(point - segment.start, segment.delta), segment.delta.lengthSq());
}

}  // namespace

SurfaceCrossings segmentIntersectsSphere(const lineSegment& segment, const vector4& sphere) {
    const vector3 offset = segment.start - sphere.xyz();
    const float a = segment.delta.lengthSq();
    const float b = dot(segment.delta, offset);
    // A quadratic in t with b halved, so the usual 4 and 2 drop out. A start 5 short of the
    // centre, a delta of 10 through it and a radius of 2 give 2500 - 100 * 21 = 400, and crossings
    // at 0.3 and 0.7.
    const float discriminant = b * b - a * (offset.lengthSq() - square(sphere.w));
    // Written so that a discriminant that is not a number is a miss too.
    if (!(discriminant >= 0.0f) || a == 0.0f)
        return {};

    const float root = std::sqrt(discriminant);
    const float enter = (-b - root) / a;
    const float leave = (-b + root) / a;
    if (enter > 1.0f || leave < 0.0f)
        return {};
    if (enter < 0.0f)
        return {1, {segment.pointAt(leave)}};
    // A line that only grazes the sphere has two equal roots, and its point is given once.
    if (leave > 1.0f || discriminant == 0.0f)
        return {1, {segment.pointAt(enter)}};
    return {2, {segment.pointAt(enter), segment.pointAt(leave)}};
}

std::optional<float> segmentEntersOBB(const lineSegment& segment, const OBB& box) {
    const std::optional<Clip> clip = clipToBox(segment, box);
    return clip ? std::optional(clip->enter * segment.delta.length()) : std::nullopt;
}

SurfaceCrossings segmentIntersectionsOBB(const lineSegment& segment, const OBB& box) {
    SurfaceCrossings crossings;
    if (const std::optional<Clip> clip = clipToBox(segment, box)) {
        if (clip->enter > 0.0f)
            crossings.points[crossings.count++] = segment.pointAt(clip->enter);
        if (clip->leave < 1.0f)
            crossings.points[crossings.count++] = segment.pointAt(clip->leave);
    }
    return crossings;
}

// Looks for a gap on the box's three axes, then on the three square to one of them and to the
// segment. Unlike clipToBox, this accepts a segment that is wholly inside.
bool obbIntersectsSegment(const OBB& box, const lineSegment& segment) {
    const vector3 half = segment.delta * 0.5f;
    const vector3 offset = segment.start + half - box.centre;
    const vector3 localHalf = box.axes.toLocal(half).abs();
    const vector3 localOffset = box.axes.toLocal(offset).abs();
    for (int axis = 0; axis < 3; ++axis) {
        if (localOffset[axis] > box.halfExtents[axis] + localHalf[axis])
            return false;
    }
    return !separatedAcrossSegment(box.halfExtents, localHalf, box.axes.toLocal(cross(half, offset)).abs());
}

bool obbIntersectsSphere(const OBB& box, const vector4& sphere) {
    vector3 excess = box.axes.toLocal(sphere.xyz() - box.centre).abs() - box.halfExtents;
    // An axis on which the centre lies within the box must add no distance. A centre at (4, 1, 0)
    // against half extents (1, 2, 3) leaves (3, 0, 0), so a radius of 3 just touches.
    excess.maxComponents({});
    return excess.lengthSq() <= square(sphere.w);
}

bool obbIntersectsOBB(const OBB& a, const OBB& b) {
    const vector3 offset = b.centre - a.centre;
    const vector3 offsetInA = a.axes.toLocal(offset);
    const vector3 offsetInB = b.axes.toLocal(offset);
    const vector3& sizeA = a.halfExtents;
    const vector3& sizeB = b.halfExtents;
    // Element (i, j) is the cosine between axis i of a and axis j of b. Its absolute value in
    // spans tells how far one box reaches along the other's axis.
    const matrix3 cosines = a.axes.transposed() * b.axes;
    const matrix3 spans = matrix3::fromColumns(cosines.right().abs(), cosines.up().abs(), cosines.forward().abs());

    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(offsetInA[axis]) > sizeA[axis] + dot(sizeB, spans.row(axis)) ||
            std::abs(offsetInB[axis]) > sizeB[axis] + dot(sizeA, spans.column(axis)))
            return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int k = (i + 1) % 3, l = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int m = (j + 1) % 3, n = (j + 2) % 3;
            // The axis tried is the cross product of a's axis i and b's axis j. When those are
            // exactly parallel it is zero, both sides come to 0, and the strict comparison
            // separates nothing.
            const float reachA = sizeA[k] * spans(l, j) + sizeA[l] * spans(k, j);
            const float reachB = sizeB[m] * spans(i, n) + sizeB[n] * spans(i, m);
            if (std::abs(offsetInA[l] * cosines(k, j) - offsetInA[k] * cosines(l, j)) > reachA + reachB)
                return false;
        }
    }
    return true;
}

bool capsuleIntersectsCapsule(const capsule& a, const capsule& b) {
    return distanceSqSegmentSegment(a.segment, b.segment).distanceSq <= square(a.radius + b.radius);
}

bool sphereIntersectsTriangle(const vector4& sphere, const triangle& face) {
    return distanceSqPointTriangle(sphere.xyz(), face).distanceSq < square(sphere.w);
}

bool segmentIntersectsAABB(const AABB& box, const lineSegment& segment) {
    const unsigned startCode = aabbOutcode(box, segment.start);
    const unsigned endCode = aabbOutcode(box, segment.end());
    // A shared bit means both ends lie beyond the same face. This settles the box's own three
    // axes, so only the cross products are left to test below.
    if (startCode & endCode)
        return false;
    if (startCode == 0 || endCode == 0)
        return true;

    const vector3 half = segment.delta * 0.5f;
    const vector3 offset = segment.start + half - box.centre();
    return !separatedAcrossSegment(box.halfExtents(), half.abs(), cross(offset, half).abs());
}

bool sphereIntersectsAABB(const AABB& box, const vector4& sphere) {
    const AABB cube = AABB::fromSphere(sphere);
    // The gap is measured from the cube around the sphere. With radius 1 and the centre 1.9 from a
    // face it is 0.9, so the box is accepted though the sphere does not reach it.
    vector3 gap = box.min - cube.max;
    gap.maxComponents(cube.min - box.max);
    gap.maxComponents({});
    return gap.lengthSq() <= square(sphere.w);
}

unsigned aabbOutcode(const AABB& box, const vector3& point) {
    unsigned code = 0;
    for (int axis = 0; axis < 3; ++axis) {
        if (point[axis] < box.min[axis])
            code |= 1u << (2 * axis);
        else if (point[axis] > box.max[axis])
            code |= 2u << (2 * axis);
    }
    // A point below the minimum X and above the maximum Y gives 1 | 8 = 9.
    return code;
}

ClosestApproach distanceSqSegmentSegment(const lineSegment& a, const lineSegment& b) {
    const vector3 offset = a.start - b.start;
    const float lengthSqA = a.delta.lengthSq();
    const float lengthSqB = b.delta.lengthSq();
    const float along = dot(a.delta, b.delta);
    const float determinant = std::abs(lengthSqA * lengthSqB - along * along);

    // Start where the two lines are closest, or anywhere if they are parallel; then let each answer the other.
    float s = 0.0f;
    // Two segments of length 0.01 at right angles have a determinant of only 1e-8, below the first
    // bound, but their share is 1, so the second lets them through.
    if (determinant >= kParallelSegments ||
        (determinant > 0.0f && determinant >= kParallelShare * lengthSqA * lengthSqB))
        s = unitRatio(along * dot(b.delta, offset) - lengthSqB * dot(a.delta, offset), determinant);
    const float t = closestAlong(b, a.pointAt(s));
    // Holding t to its segment may have moved the point on b, so the nearest place on a has to be
    // found again.
    s = closestAlong(a, b.pointAt(t));
    return {distanceSq(a.pointAt(s), b.pointAt(t)), s, t};
}

ClosestApproach distanceSqPointTriangle(const vector3& point, const triangle& face) {
    const auto approachAt = [&](float s, float t) {
        return ClosestApproach{distanceSq(face.pointAt(s, t), point), s, t};
    };

    const vector3 offset = point - face.corner;
    const float lengthSq1 = face.edge1.lengthSq();
    const float lengthSq2 = face.edge2.lengthSq();
    const float along = dot(face.edge1, face.edge2);
    const float determinant = std::abs(lengthSq1 * lengthSq2 - along * along);
    const float s = lengthSq2 * dot(face.edge1, offset) - along * dot(face.edge2, offset);
    const float t = lengthSq1 * dot(face.edge2, offset) - along * dot(face.edge1, offset);
    // Here s and t are still multiplied by the determinant, so the tests need no division, and a
    // triangle with no area goes on to its edges.
    if (determinant > 0.0f && s >= 0.0f && t >= 0.0f && s + t <= determinant)
        return approachAt(s / determinant, t / determinant);

    // The point is not over the face, so one of the edges is nearest.
    const float across = closestAlong({face.corner + face.edge1, face.edge2 - face.edge1}, point);
    ClosestApproach nearest = approachAt(1.0f - across, across);
    for (const ClosestApproach& other : {approachAt(closestAlong({face.corner, face.edge1}, point), 0.0f),
                                         approachAt(0.0f, closestAlong({face.corner, face.edge2}, point))}) {
        if (other.distanceSq < nearest.distanceSq)
            nearest = other;
    }
    return nearest;
}
