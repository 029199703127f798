/*
 * Collects circles lying flat in x and z, cuts away the parts that fall inside other circles, and
 * draws what is left, so that overlapping circles show one joint outline. Circles are added first,
 * then clipOverlaps() splits and hides their arcs, then draw() turns each visible arc into a line
 * strip. Arcs are held as start and end angles in radians, from 0 to 2π.
 */
#include "SimVis/Graphics/OutlineCircleList.h"

#include "Lumenor/rndTable.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int kSegments = 64;                   // of a whole circle
constexpr float kStep = kTwoPi / kSegments;     // radians of one segment
constexpr float kPerStep = kSegments / kTwoPi;  // segments of one radian
constexpr float kConcentric = 0.001f;           // squared distance under which centres are one
constexpr float kTouching = 0.001f;             // circles this close to touching do not cross
// The highest index is 64 + 16 = 80, for the cosine at the end of the circle, hence 81 entries.
constexpr std::size_t kSineEntries = 81;        // a circle and a quarter, for the cosines
constexpr int kCosineOffset = kSegments / 4;    // entries from a sine to its cosine
// At most 64 inner points, plus the exact start and end of the arc.
constexpr std::size_t kMostVertices = kSegments + 2;

/// The sines of the grid's angles, made once.
const std::array<float, kSineEntries>& sines() {
    static const std::array<float, kSineEntries> table = [] {
        std::array<float, kSineEntries> t{};
        for (std::size_t i = 0; i < t.size(); ++i)
            t[i] = std::sin(static_cast<float>(i) * (kPi / (kSegments / 2)));
        return t;
    }();
    return table;
}

/// The angle of the vector (x, z), from 0 to 2π.
float angleOf(float x, float z) {
    // Dividing by the larger component keeps the quotient within ±1. Results run from -π/4 to
    // 7π/4: (1, -0.5) gives about -0.46, which wrapOnce() corrects after the sums in
    // clipAgainst().
    if (std::abs(x) > std::abs(z))
        return x > 0.0f ? std::atan(z / x) : std::atan(z / x) + kPi;
    return z > 0.0f ? std::atan(-x / z) + kPi / 2.0f : std::atan(-x / z) + 3.0f * kPi / 2.0f;
}

// One turn is enough: the sums made in clipAgainst() stay between -3π/2 and 7π/2.
float wrapOnce(float angle) {
    if (angle < 0.0f)
        return angle + kTwoPi;
    if (angle > kTwoPi)
        return angle - kTwoPi;
    return angle;
}

void hideAll(OutlineCircle& circle) {
    for (OutlineArc& arc : circle.arcs)
        arc.visible = false;
}

}  // namespace

void OutlineCircle::clipAgainst(OutlineCircle& a, OutlineCircle& b) {
    const vector3 d = b.centre - a.centre;
    const float s = d.x * d.x + d.y * d.y + d.z * d.z;
    // Circles with one centre have no direction between them to cut along, so both stay whole.
    if (s <= kConcentric)
        return;
    const float diff = a.radius - b.radius;
    // The centres are closer than the difference of the radii, so the smaller circle lies wholly
    // inside the larger and disappears.
    if (diff > 0.0f && s < diff * diff) {
        hideAll(b);
        return;
    }
    if (diff < 0.0f && s < diff * diff) {
        hideAll(a);
        return;
    }
    const float dist = std::sqrt(s);
    if (dist >= a.radius + b.radius - kTouching)
        return;
    const float ra2 = a.radius * a.radius, rb2 = b.radius * b.radius;
    // Finds the chord where the circles cross: xA is its distance from a's centre towards b, yA
    // half its length. Two radii of 5 with centres 6 apart give nA = 36, xA = 3 and yA = 4, so a
    // loses the arc up to 53° either side of the direction to b.
    const float nA = s - rb2 + ra2;
    const float xA = nA / (2.0f * dist);
    const float radicandA = (4.0f * s * ra2 - nA * nA) / (4.0f * s);
    const float yA = radicandA > 0.0f ? std::sqrt(radicandA) : 0.0f;
    if (yA == 0.0f)
        return;
    const float nB = s - ra2 + rb2;
    const float xB = nB / (2.0f * dist);
    const float radicandB = (4.0f * s * rb2 - nB * nB) / (4.0f * s);
    const float yB = radicandB > 0.0f ? std::sqrt(radicandB) : 0.0f;
    const float theta = angleOf(d.x, d.z);
    const float hAPlus = wrapOnce(theta + angleOf(xA, yA));
    const float hAMinus = wrapOnce(theta + angleOf(xA, -yA));
    // Seen from b, the other circle lies the opposite way, hence the half turn.
    const float hBPlus = wrapOnce(theta - kPi + angleOf(xB, yB));
    const float hBMinus = wrapOnce(theta - kPi + angleOf(xB, -yB));
    a.cutArc(hAMinus, hAPlus);
    b.cutArc(hBMinus, hBPlus);
}

// Hides what lies from a to b, going up. A cut from 307° to 53° passes zero and is done as 0° to
// 53°, then 307° to 360°; a whole circle is left with the arc from 53° to 307° and some empty
// ones, which draw() skips.
void OutlineCircle::cutArc(float a, float b) {
    if (a > b) {
        cutArc(0.0f, b);
        b = kTwoPi;
    }
    // New arcs wait here, since adding to the list while walking it could invalidate the loop.
    std::vector<OutlineArc> added;
    for (OutlineArc& arc : arcs) {
        // The cut lies within the arc: the arc keeps the part before it, and a new one with the
        // same visibility takes the part after.
        if (a >= arc.start && arc.end >= b) {
            added.push_back({b, arc.end, arc.visible});
            arc.end = a;
        } else if (a <= arc.start && arc.end <= b) {
            arc.visible = false;
        } else if (a > arc.start && a < arc.end) {
            arc.end = a;
        } else if (arc.start < b && arc.end > b) {
            arc.start = b;
        }
    }
    arcs.insert(arcs.end(), added.begin(), added.end());
}

// Use the returned arc before clipOverlaps(), which may reorder the circles and add arcs.
OutlineArc& OutlineCircleList::addCircle(const vector3& centre, float radius, const vector4& colour) {
    m_circles.push_back({centre, radius, colour, {{0.0f, kTwoPi, true}}});
    return m_circles.back().arcs.front();
}

void OutlineCircleList::addSphereSlice(const vector3& centre, float radius, const vector4& colour, float height) {
    const float offset = centre.y - height;
    if (std::abs(offset) >= radius)
        return;
    // The radius comes from Pythagoras: a sphere of radius 5 with its centre 3 above the plane
    // leaves a circle of radius 4. A sphere that only touches the plane adds nothing.
    const float slice = std::sqrt(radius * radius - offset * offset);
    if (slice > 0.0f)
        addCircle({centre.x, height, centre.z}, slice, colour);
}

void OutlineCircleList::clipOverlaps() {
    std::ranges::stable_sort(m_circles, {}, [](const OutlineCircle& c) { return c.centre.x; });
    for (std::size_t i = 0; i < m_circles.size(); ++i)
        for (std::size_t j = i + 1; j < m_circles.size(); ++j) {
            // Every pair is tested, so the work grows with the square of the count: 100 circles
            // make 4950 pairs. Comparing squares spares a root for those too far apart.
            const vector3 d = m_circles[j].centre - m_circles[i].centre;
            const float reach = m_circles[i].radius + m_circles[j].radius;
            if (reach * reach > d.x * d.x + d.y * d.y + d.z * d.z)
                OutlineCircle::clipAgainst(m_circles[i], m_circles[j]);
        }
}

std::vector<vector3> OutlineCircleList::arcPoints(const OutlineCircle& circle, const OutlineArc& arc) {
    const auto& table = sines();
    const vector3& c = circle.centre;
    const float r = circle.radius;
    std::vector<vector3> points{{c.x + r * std::cos(arc.start), c.y, c.z + r * std::sin(arc.start)}};
    // The inner points lie on the grid. h is a sum of steps, which truncating could put a hair below its grid line and
    // so one line short: it is rounded to the nearest line instead.
    for (float h = arc.start + kStep; arc.end >= h && points.size() + 1 < kMostVertices; h += kStep) {
        const auto index = std::min<std::size_t>(static_cast<std::size_t>(std::lround(h * kPerStep)), kSegments);
        points.push_back({c.x + r * table[index + kCosineOffset], c.y, c.z + r * table[index]});
    }
    points.push_back({c.x + r * std::cos(arc.end), c.y, c.z + r * std::sin(arc.end)});
    return points;
}

void OutlineCircleList::draw(const rndTable& gl) const {
    std::array<FatVertex, kMostVertices> vertices{};
    for (const OutlineCircle& circle : m_circles)
        for (const OutlineArc& arc : circle.arcs) {
            // Cutting leaves hidden arcs and arcs of no length in the list; neither has a line to
            // draw.
            if (!arc.visible || arc.start >= arc.end)
                continue;
            const std::vector<vector3> points = arcPoints(circle, arc);
            // The buffer is shared by all arcs and fits because arcPoints() stops at
            // kMostVertices; only the first points.size() entries belong to this arc.
            for (std::size_t i = 0; i < points.size(); ++i)
                vertices[i] = {.position = {points[i], 1.0f}, .colour = circle.colour};
            gl.drawImmediate(PrimitiveType::LineStrip, static_cast<int>(points.size()), vertices.data(),
                             VertexComponent::Position | VertexComponent::Colour);
        }
}
