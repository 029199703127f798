#pragma once

#include "Math/Shapes.h"

#include <optional>
#include <vector>

/// A box that paths go round, enlarged so that whatever follows the path may be treated as a point.
class PathFinderObstacleOBB {
public:
    /// `agentHalfSize` is that of the mover along the world's axes; `sweep` is how far the box will travel. Plans and
    /// steering make thousands a step, each for a few dozen operations: the release build's link puts it in place.
    [[gnu::always_inline]] PathFinderObstacleOBB(const OBB& box, const vector3& agentHalfSize, const vector3& sweep,
                                                 float margin);

    const OBB& getBox() const { return m_box; }
    /// Round the box along the world's axes: a point or segment whose bounds miss this lies outside and misses the
    /// box, as the exact tests below would find.
    const AABB& getReach() const { return m_reach; }

    /// The surface counts as inside.
    bool contains(const vector3& point) const;
    /// Moves a point that is inside to `margin` beyond the nearest face.
    vector3 pushOut(const vector3& point, float margin) const;
    /// How far from `a` the segment enters. One that starts inside never does.
    std::optional<float> intersectSegment(const vector3& a, const vector3& b) const;
    /// Whether either end is inside or the segment enters: contains(a) || contains(b) || intersectSegment(a, b).
    bool blocks(const vector3& a, const vector3& b) const;
    /// Where a segment enters: through which face, and how far from its start.
    struct Hit {
        int face = 0;
        float distance = 0.0f;
    };
    /// The same three tests for a point or segment whose bounds are known to meet getReach(), which they skip.
    bool containsInReach(const vector3& point) const;
    std::optional<float> intersectSegmentInReach(const vector3& a, const vector3& b) const;
    /// intersectSegmentInReach() with the face that the segment enters through.
    std::optional<Hit> hitInReach(const vector3& a, const vector3& b) const;
    bool blocksInReach(const vector3& a, const vector3& b) const;

    /// A leg's start in the box's frame, worked out once for all the legs tried from it.
    struct LegStart {
        vector3 local;
        bool inside = false;
    };
    LegStart legStartOf(const vector3& a) const;
    /// blocksInReach() from the start that `start` was made of. Smoothing asks it for many legs in a row.
    VKR_INLINE bool blocksInReach(const LegStart& start, const vector3& b) const {
        if (start.inside)
            return true;
        const vector3 localB = toLocal(b);
        if (mayTouch({b, b}) && AABB{-m_box.halfExtents, m_box.halfExtents}.contains(localB))
            return true;
        return entersLocal(start.local, localB);
    }
    /// Leads the path's last segment round the box, `margin` off its edges. One that ends inside is cut short.
    void insertDetour(std::vector<vector3>& path, float margin) const;
    /// The same for a last segment that enters as `in`, which hitInReach() found for it.
    void insertDetour(std::vector<vector3>& path, float margin, const Hit& in) const;
    /// Grows, along its own axes, until it holds the other one too.
    void enclose(const PathFinderObstacleOBB& other);

private:
    /// Where a detour meets a face.
    struct Crossing {
        int face = 0;
        vector3 point{};
    };

    // All in the box's frame.
    vector3 toLocal(const vector3& point) const { return m_box.axes.toLocal(point - m_box.centre); }
    vector3 toWorld(const vector3& local) const { return m_box.centre + m_box.axes * local; }
    std::optional<Hit> intersectLocal(const vector3& a, const vector3& b) const;
    /// insertDetour() for the last segment, from `a` to `b` in the box's frame, which enters as `in`.
    void insertDetourLocal(std::vector<vector3>& path, float margin, const vector3& a, const vector3& b,
                           const Hit& in) const;
    /// intersectLocal().has_value(), without the distance. Smoothing's walks ask it for most legs that they test, and a
    /// call would cost a good share of the test: the release build's link puts it in place.
    [[gnu::always_inline]] bool entersLocal(const vector3& a, const vector3& b) const;
    /// The first face whose side the segment's line meets from outside, where it does, and whether that lies within
    /// the segment: what both tests above ask.
    struct FaceCrossing {
        int face = 0;
        vector3 point{};
        bool withinSegment = false;
    };
    std::optional<FaceCrossing> firstFaceCrossing(const vector3& a, const vector3& b) const;
    vector3 edgeMiddle(int face, int otherFace) const;
    /// Whether a point or segment in this world box may touch the box at all: most in a crowd cannot.
    bool mayTouch(const AABB& bounds) const { return m_reach.overlaps(bounds); }
    void updateReach();
    std::array<vector3, 2> cornersOverSide(const Crossing& entry, const Crossing& exit, float margin) const;
    vector3 cornerOnSharedEdge(const Crossing& entry, const Crossing& exit, float margin) const;

    OBB m_box;
    AABB m_reach;  // round the box along the world's axes, with room to spare for rounding
};
