/*
 * Builds model surfaces as grids of points: lofts from a profile swept through sections, rocks
 * from a cube pushed out to an uneven radius, and flat plates. A loft is cut into strips wherever
 * a crease is wanted, so that the strips on either side of it keep separate points and normals.
 * Within a strip the positions come first, because both the normals and the unrolled coordinates
 * are measured from them. Caps then close the two ends, and patches with nothing to draw are
 * dropped.
 */
#include "Assets/Modelling/Shapes.h"

#include "Assets/Modelling/Blob.h"
#include "Assets/Modelling/Noise.h"

#include <span>

namespace Assets {
namespace {

using Section = Loft::Section;

vector3 pointOf(const Section& section, const vector2& profilePoint) {
    return {section.centre.x + profilePoint.x * section.halfSize.x,
            section.centre.y + profilePoint.y * section.halfSize.y, section.z};
}

/// The slope at the middle of three values, which never makes the spline overshoot them.
float slopeAt(float before, float value, float after) {
    // This is the harmonic mean of the two differences: 0, 1, 4 gives 2 * 1 * 3 / 4 = 1.5. At a
    // peak, a dip or a level stretch the product is not positive, so the slope is 0 and the
    // division is skipped.
    const float in = value - before, out = after - value;
    return in * out > 0.0f ? 2.0f * in * out / (in + out) : 0.0f;
}

/// Puts a section on the spline between each two.
std::vector<Section> subdivided(const std::vector<Section>& sections) {
    // Needs at least one section, and turns n of them into 2n - 1.
    std::vector<Section> result;
    for (std::size_t i = 0; i + 1 < sections.size(); ++i) {
        const auto halfway = [&](auto member) {
            const float from = member(sections[i]), to = member(sections[i + 1]);
            const float leaving = i > 0 ? slopeAt(member(sections[i - 1]), from, to) : to - from;
            const float arriving = i + 2 < sections.size() ? slopeAt(from, to, member(sections[i + 2])) : to - from;
            // A cubic Hermite curve at its midpoint, with the sections taken as evenly spaced. For
            // values 0, 1, 4, the point between the last two leaves with slope 1.5 and arrives
            // with 3, giving 2.5 - 1.5 / 8 = 2.3125.
            return (from + to) * 0.5f + (leaving - arriving) * 0.125f;
        };
        // The surface stays unset; a curved loft takes its surface from the first ring, which is
        // an original section.
        Section middle;
        middle.z = halfway([](const Section& section) { return section.z; });
        for (int axis = 0; axis < 2; ++axis) {
            middle.halfSize[axis] = halfway([=](const Section& section) { return section.halfSize[axis]; });
            middle.centre[axis] = halfway([=](const Section& section) { return section.centre[axis]; });
        }
        result.push_back(sections[i]);
        result.push_back(middle);
    }
    result.push_back(sections.back());
    return result;
}

/// A stretch of a profile without creases.
struct Run {
    // A view into the outline held by buildHalf, which has to outlive the run.
    std::span<const vector2> points;
    float side = 1.0f;
    bool wholeHalf = false;  ///< it meets the other half smoothly at both ends
};

void computeNormals(Patch& patch, const Run& run) {
    const int lastRow = patch.rows() - 1, lastColumn = patch.columns - 1;
    const auto across = [&](int row, int column) {
        // At the seam the tangent is taken straight along x, as if the mirrored neighbour were
        // there, so the normals of both halves agree.
        if (run.wholeHalf && (column == 0 || column == lastColumn))
            return vector3::unitX() * (column == 0 ? run.side : -run.side);
        return patch.at(row, std::min(column + 1, lastColumn)).position -
               patch.at(row, std::max(column - 1, 0)).position;
    };
    for (int row = 0; row <= lastRow; ++row) {
        const int before = std::max(row - 1, 0), after = std::min(row + 1, lastRow);
        for (int column = 0; column <= lastColumn; ++column) {
            const vector3 along = patch.at(after, column).position - patch.at(before, column).position;
            // Summed over the neighbouring rows, because a row may shrink to a point.
            const vector3 sideways = across(before, column) + across(after, column);
            // Mirroring the profile reverses the cross product, and `side` turns it back outwards.
            // Sections that go backwards reverse `along` instead, which makes the normals of a
            // recess point inwards.
            patch.at(row, column).normal = along.cross(sideways).normalized() * run.side;
        }
    }
}

void unroll(Patch& patch, const Run& run) {
    const int lastColumn = patch.columns - 1;
    const auto meetsOtherHalf = [&](const vector2& end, const vector2& next) {
        // A profile that ends level on the middle plane is carried on by its mirror image, so that
        // side is no edge.
        return run.wholeHalf || (end.x == 0.0f && end.y == next.y);
    };
    const bool openStart = meetsOtherHalf(run.points[0], run.points[1]);
    const bool openEnd = meetsOtherHalf(run.points[lastColumn], run.points[lastColumn - 1]);
    // Measures x from the side that meets the other half, so that the two halves line up there.
    // With only the end open and a width of 4, x runs from -4 to 0; with both or neither open, it
    // is centred.
    const float anchor = openStart == openEnd ? 0.5f : openStart ? 0.0f : 1.0f;

    float length = 0.0f;
    for (int row = 0; row < patch.rows(); ++row) {
        float width = 0.0f;
        for (int column = 0; column <= lastColumn; ++column) {
            Patch::Point& point = patch.at(row, column);
            if (column > 0)
                width += (point.position - patch.at(row, column - 1).position).length();
            // Each column adds its share, so `length` grows by the mean distance between the two
            // rows.
            if (row > 0)
                length += (point.position - patch.at(row - 1, column).position).length() / float(patch.columns);
            point.flat.x = width;
        }
        // A second pass, because the far side and the anchor need the full width of the row. The
        // edge distances are read before flat.x is shifted.
        for (int column = 0; column <= lastColumn; ++column) {
            Patch::Point& point = patch.at(row, column);
            point.toEdges.x = openStart ? Patch::kNoEdge : point.flat.x;
            point.toEdges.y = openEnd ? Patch::kNoEdge : width - point.flat.x;
            point.flat = {point.flat.x - width * anchor, length};
        }
    }
    // The distance to the last row is known only after every row has been measured.
    for (Patch::Point& point : patch.points) {
        point.toEdges.z = point.flat.y;
        point.toEdges.w = length - point.flat.y;
    }
}

Patch buildStrip(std::span<const Section> sections, const Run& run, Surface surface) {
    Patch patch{.surface = surface, .columns = static_cast<int>(run.points.size())};
    for (const Section& section : sections) {
        for (const vector2& point : run.points)
            patch.points.push_back({.position = pointOf(section, point)});
    }
    computeNormals(patch, run);
    unroll(patch, run);
    return patch;
}

/// A fan from the section's centre. A thruster's texture is stretched over the whole section.
Patch buildCap(const Section& section, std::span<const vector2> outline, float facing, Surface surface) {
    // The first row has every point at the centre, so one triangle of each square has no area and
    // is left out by Patch::triangles, which leaves a fan.
    Patch patch{.surface = surface, .columns = static_cast<int>(outline.size())};
    for (const float reach : {0.0f, 1.0f}) {
        for (const vector2& corner : outline) {
            Patch::Point point{.position = pointOf(section, corner * reach), .normal = vector3::unitZ() * facing};
            point.flat = {point.position.x - section.centre.x, point.position.y - section.centre.y};
            // The centre counts as the smaller half size away from the rim, and the rim as 0.
            point.toEdges.x = (1.0f - reach) * std::min(section.halfSize.x, section.halfSize.y);
            // Maps the profile's -1 to 1 onto 0 to 1: the corner (1, -1) lands on (1, 0).
            point.uv = corner * (0.5f * reach) + vector2(0.5f, 0.5f);
            patch.points.push_back(point);
        }
    }
    return patch;
}

/// The distance from a rock's centre to its surface, about 1: a blob with flat cuts, craters and grain.
float rockRadius(const vector3& direction, std::uint32_t seed, const BlobBody& body) {
    // Craters take the keys 0 to 13 and cuts 14 to 22, so no cut shares a key with a crater.
    constexpr std::uint32_t kCraters = 14, kCuts = 9;
    const auto randomDirection = [](std::uint32_t key) {
        return (vector3(chance(key, 0), chance(key, 1), chance(key, 2)) - vector3::all(0.5f)).normalized();
    };

    const vector3 offset = vector3::all(chance(seed, 0) * 50.0f);
    float radius = body.radius(direction);
    // Cuts come before craters, so that they do not plane the craters away.
    for (std::uint32_t i = 0; i < kCuts; ++i) {
        const std::uint32_t cut = scramble(seed, kCraters + i);
        // A flat cut is a plane: at distance 0.84 it limits the radius to 0.84 straight ahead and
        // to 0.84 / 0.5 = 1.68 where `towards` is 0.5. The threshold skips directions that run
        // beside the plane or away from it.
        if (const float towards = direction.dot(randomDirection(cut)); towards > 0.1f)
            radius = std::min(radius, (0.74f + 0.2f * chance(cut, 3)) / towards);
    }
    for (std::uint32_t i = 0; i < kCraters; ++i) {
        const std::uint32_t crater = scramble(seed, i);
        const float size = 0.16f + 0.28f * chance(crater, 3);
        // Measured in crater sizes: a rim rises around 1 and fades by 1.5, and a bowl sinks inside
        // it. A size of 0.3 lifts the rim by 0.03 and lowers the middle by 0.078.
        const float out = (direction - randomDirection(crater)).length() / size;
        radius += size * (0.1f * smoothStep(1.5f, 1.0f, out) - 0.36f * smoothStep(1.0f, 0.3f, out));
    }
    return radius + 0.12f * (noise(direction * 5.0f + offset, 2) - 0.5f);
}

}  // namespace

// Needs at least two profile points and two sections, which the reader of lofts checks.
std::vector<Patch> Loft::buildHalf(float side) const {
    std::vector<vector2> outline = profile;
    for (vector2& point : outline)
        point.x *= side;
    const std::vector<Section> rings = curved ? subdivided(sections) : sections;
    // Both lengths count points, and neighbours share their border points, hence the strides of
    // one less. Four profile points and three sections without smoothing give 3 * 2 = 6 strips.
    const std::size_t runLength = rounded ? outline.size() : 2, stripLength = curved ? rings.size() : 2;

    std::vector<Patch> patches;
    for (std::size_t edge = 0; edge + 1 < outline.size(); edge += runLength - 1) {
        const Run run{std::span(outline).subspan(edge, runLength), side, rounded};
        // A section's surface wins over the side's, and the side's over the loft's. A rounded loft
        // is a single run, so just the first side counts.
        const Surface ofSide = edge < sides.size() ? sides[edge].value_or(surface) : surface;
        for (std::size_t ring = 0; ring + 1 < rings.size(); ring += stripLength - 1) {
            patches.push_back(
                buildStrip(std::span(rings).subspan(ring, stripLength), run, rings[ring].surface.value_or(ofSide)));
        }
    }
    patches.push_back(buildCap(rings.front(), outline, -1.0f, rear.value_or(surface)));
    patches.push_back(buildCap(rings.back(), outline, 1.0f, front.value_or(surface)));
    // A section that shrinks to a point leaves a cap without area, which goes here along with the
    // open surfaces.
    std::erase_if(patches,
                  [](const Patch& patch) { return patch.surface == Surface::None || patch.triangles().empty(); });
    return patches;
}

std::vector<Patch> buildRock(const vector3& halfSize, std::uint32_t seed, int cells) {
    constexpr int kFaces = 6;
    // `cells` must be at least 1.
    const float step = 2.0f / static_cast<float>(cells);
    const BlobBody body(seed);
    const auto surfaceAt = [&](const vector3& towards) {
        const vector3 direction = towards.normalized();
        return (direction * rockRadius(direction, seed, body)).scaled(halfSize);
    };

    std::vector<Patch> patches(kFaces, {.surface = Surface::Rock, .columns = cells + 1});
    for (int face = 0; face < kFaces; ++face) {
        for (int row = 0; row <= cells; ++row) {
            for (int column = 0; column <= cells; ++column) {
                const vector2 onFace{float(column) * step - 1.0f, float(row) * step - 1.0f};
                // Position and normal depend on this direction alone, so points on the border of
                // two faces match and no seam shows.
                const vector3 out = pointOnCube(face, onFace.x, onFace.y).normalized();
                const matrix3 frame = orientationFromHeading(out);
                // Samples the surface 0.4 of a cell to each side instead of using grid neighbours,
                // which a border point lacks on one side.
                const auto slope = [&](const vector3& axis) {
                    return surfaceAt(out + axis * (step * 0.4f)) - surfaceAt(out - axis * (step * 0.4f));
                };
                patches[face].points.push_back({.position = surfaceAt(out),
                                                .normal = slope(frame.right()).cross(slope(frame.up())).normalized(),
                                                .flat = onFace * halfSize.x});
            }
        }
    }
    return patches;
}

Patch buildPlate(const vector2& halfSize, Surface surface) {
    Patch patch{.surface = surface, .columns = 2};
    for (const float v : {0.0f, 1.0f}) {
        for (const float u : {0.0f, 1.0f}) {
            const vector2 flat{(2.0f * u - 1.0f) * halfSize.x, (2.0f * v - 1.0f) * halfSize.y};
            patch.points.push_back(
                {.position = {flat.x, flat.y, 0.0f}, .normal = vector3::unitZ(), .flat = flat, .uv = {u, v}});
        }
    }
    return patch;
}

vector3 pointOnCube(int face, float u, float v) {
    const int axis = face / 2;
    const float sign = face % 2 == 0 ? 1.0f : -1.0f;
    vector3 point;
    point[axis] = sign;
    // Flipping u on the negative faces keeps u, v and the outward direction right-handed on all
    // six. Face 3 is y = -1, with z = -u and x = v.
    point[(axis + 1) % 3] = u * sign;
    point[(axis + 2) % 3] = v;
    return point;
}

}  // namespace Assets
