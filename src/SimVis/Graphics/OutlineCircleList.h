// The outlines that the sensors view draws where spheres (nebulae, dust clouds, blobs of ships) meet a horizontal
// plane. Overlapping circles are drawn as one outline: the arcs of each circle that lie inside another are left out.
//
// Angles are radians from 0 to 2π in the x-z plane, from +x toward +z: angle θ is centre + radius · (cos θ, 0, sin θ).
#pragma once

#include "Math/Vector.h"

#include <cstdint>
#include <vector>

struct rndTable;

struct OutlineArc {
    float start = 0.0f;
    float end = 0.0f;
    bool visible = true;
};

struct OutlineCircle {
    vector3 centre;
    float radius = 0.0f;
    vector4 colour;
    std::vector<OutlineArc> arcs;  ///< a new circle has the whole of it, visible

    /// Each circle loses the arc between its two crossing points that faces the other; a circle inside the other
    /// loses all of it; concentric and merely touching circles are left alone.
    static void clipAgainst(OutlineCircle& a, OutlineCircle& b);
    /// Removes the range [a, b] of angles; a > b is a range that wraps through 0. Arcs are never removed: one that
    /// ends up empty (start ≥ end) is not drawn.
    void cutArc(float a, float b);
};

class OutlineCircleList {
public:
    /// Returns the new circle's only arc.
    OutlineArc& addCircle(const vector3& centre, float radius, const vector4& colour);
    /// The circle where the plane y = height cuts the sphere strictly inside it; nothing otherwise.
    void addSphereSlice(const vector3& centre, float radius, const vector4& colour, float height);
    /// Sorts the circles by their centres' x, then clips every pair whose spheres overlap.
    void clipOverlaps();
    /// Each visible arc as a line strip: its exact ends, and its inner points on the 64-segment grid of the circle.
    /// The caller sets the renderer up for lines.
    void draw(const rndTable& gl) const;
    void clear() { m_circles.clear(); }

    const std::vector<OutlineCircle>& circles() const { return m_circles; }

    /// The points of one arc as draw() gives them to the renderer.
    static std::vector<vector3> arcPoints(const OutlineCircle& circle, const OutlineArc& arc);

private:
    std::vector<OutlineCircle> m_circles;
};
