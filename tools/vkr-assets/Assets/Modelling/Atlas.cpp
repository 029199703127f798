/*
 * Gives each ordinary patch of a design its own rectangle in a pair of textures, paints it and
 * writes the matching texture coordinates back into the patch. Flattened patches become charts,
 * which are sorted by height and packed on shelves at the largest scale tried that fits. Each
 * chart is then sampled texel by texel, with points blended from the nearest triangle and handed
 * to the painter. One scale, in texels to a model unit, serves all charts, so packing must finish
 * before painting starts.
 */
#include "Assets/Modelling/Atlas.h"

#include "Assets/Modelling/Noise.h"
#include "Assets/Modelling/Painter.h"
#include "Debug/Debug.h"

namespace Assets {
namespace {

/// Texels painted beyond a patch's border, for the filter to read.
constexpr int kBleed = 2;

/// The place of one patch in the textures. It lies with its longer side across them.
struct Chart {
    // Points into the design, so its lists of parts and patches must not grow or move while charts
    // exist.
    Patch* patch = nullptr;
    matrix4 toModel;
    vector2 flatMin;
    vector2 extent;  ///< in model units, the longer side first
    bool turned = false;
    std::uint32_t seed = 0;
    int x = 0;
    int y = 0;

    vector2 oriented(const vector2& v) const { return turned ? vector2(v.y, v.x) : v; }
    // Rounds down, adds one texel for the remainder and then the bleed on both sides. A side of 10
    // units at scale 3.25 takes 32 + 1 + 4 = 37 texels, with the patch lying from 2 to 34.5.
    int texels(int axis, float scale) const { return static_cast<int>(extent[axis] * scale) + 1 + 2 * kBleed; }
    vector2 texelOf(const Patch::Point& point, float scale) const {
        return oriented(point.flat - flatMin) * scale + vector2(kBleed, kBleed);
    }
};

std::vector<Chart> makeCharts(Design& design) {
    std::vector<Chart> charts;
    for (Part& part : design.parts) {
        for (Patch& patch : part.patches) {
            // These surfaces use the livery's shared materials, so they take no room here and
            // their texture coordinates are left alone.
            if (patch.surface == Surface::Thruster || patch.surface == Surface::Badge)
                continue;
            Bounds flat;
            for (const Patch::Point& point : patch.points)
                flat.add({point.flat.x, point.flat.y, 0.0f});
            // The seed comes from the patch's position in the design, before sorting, so it does
            // not depend on where the chart ends up.
            Chart chart{.patch = &patch,
                        .toModel = design.placementOfJoint(part.joint),
                        .flatMin = {flat.min.x, flat.min.y},
                        .turned = flat.size().y > flat.size().x,
                        .seed = scramble(0, countOf(charts))};
            chart.extent = chart.oriented({flat.size().x, flat.size().y});
            charts.push_back(chart);
        }
    }
    // Shelves rely on this order: the first chart on a shelf is its tallest, so whatever joins it
    // later fits below the next shelf. Equal heights keep the design's order, which makes the
    // layout repeatable.
    std::stable_sort(charts.begin(), charts.end(),
                     [](const auto& a, const auto& b) { return a.extent.y > b.extent.y; });
    return charts;
}

/// Puts each chart, tallest first, on the first shelf that has room.
bool shelve(std::vector<Chart>& charts, float scale, int width, int height) {
    struct Shelf {
        int y = 0;
        int used = 0;
    };
    std::vector<Shelf> shelves;
    int top = 0;
    for (Chart& chart : charts) {
        const int needed = chart.texels(0, scale);
        auto shelf =
            std::find_if(shelves.begin(), shelves.end(), [&](const Shelf& s) { return s.used + needed <= width; });
        if (shelf == shelves.end()) {
            shelf = shelves.insert(shelf, {.y = top});
            top += chart.texels(1, scale);
        }
        // A chart wider than the texture opens a new shelf and still does not fit, so it is caught
        // here along with shelves that run past the bottom. Failure leaves some charts placed, and
        // the next attempt overwrites them.
        if (needed > width || top > height)
            return false;
        chart.x = shelf->used;
        chart.y = shelf->y;
        shelf->used += needed;
    }
    return true;
}

/// Returns the texels to a model unit.
float layOut(std::vector<Chart>& charts, const Design& design) {
    constexpr float kShrink = 0.98f;
    constexpr int kAttempts = 150;
    float area = 0.0f;
    for (const Chart& chart : charts)
        area += chart.extent.x * chart.extent.y;
    // Starts at the scale where the charts would fill the texture without gaps: 400 square units
    // in 1024 by 1024 texels give 1024 / 20 = 51.2. Each failed attempt takes off 2%, down to
    // about a twentieth of the start. With no area at all the loop is skipped and the fatal error
    // follows.
    float scale = std::sqrt(float(design.textureWidth * design.textureHeight) / area);
    for (int attempt = 0; attempt < kAttempts && area > 0.0f; ++attempt, scale *= kShrink) {
        if (shelve(charts, scale, design.textureWidth, design.textureHeight))
            return scale;
    }
    dbFatalf("The surfaces of %s do not fit a texture of %d by %d", design.name.c_str(), design.textureWidth,
             design.textureHeight);
}

/// The triangle that a texel lies in or nearest to, and the weights of its corners there.
struct Sample {
    float outside = kFloatMax;  ///< texels
    Patch::Triangle corners{};
    vector3 weights;
};

std::vector<Sample> sampleChart(const Chart& chart, float scale) {
    const int width = chart.texels(0, scale), height = chart.texels(1, scale);
    const auto crossOf = [](const vector2& a, const vector2& b) { return a.x * b.y - a.y * b.x; };
    std::vector<Sample> samples(width * height);
    for (const Patch::Triangle& triangle : chart.patch->triangles()) {
        std::array<vector2, 3> corner;
        Bounds reach;
        for (int i = 0; i < 3; ++i) {
            corner[i] = chart.texelOf(chart.patch->points[triangle[i]], scale);
            reach.add({corner[i].x, corner[i].y, 0.0f});
        }
        // Twice the triangle's area, with a sign that depends on its winding. Turning a chart
        // swaps its axes and so flips the winding, but dividing by the signed area below keeps the
        // weights positive inside either way.
        const float area = crossOf(corner[1] - corner[0], corner[2] - corner[0]);
        if (area == 0.0f)
            continue;
        vector3 altitude;
        // The height of each corner above the opposite edge, which turns that corner's weight into
        // a distance from the edge in texels.
        for (int i = 0; i < 3; ++i)
            altitude[i] = std::abs(area) / (corner[(i + 1) % 3] - corner[(i + 2) % 3]).length();

        const int endX = std::min(int(reach.max.x) + kBleed + 1, width);
        const int endY = std::min(int(reach.max.y) + kBleed + 1, height);
        for (int y = std::max(int(reach.min.y) - kBleed, 0); y < endY; ++y) {
            for (int x = std::max(int(reach.min.x) - kBleed, 0); x < endX; ++x) {
                const vector2 centre{float(x) + 0.5f, float(y) + 0.5f};
                const vector2 a = corner[0] - centre, b = corner[1] - centre, c = corner[2] - centre;
                const vector3 weights = vector3(crossOf(b, c), crossOf(c, a), crossOf(a, b)) / area;
                const vector3 depth = weights.scaled(altitude);
                // Negative inside the triangle and positive beyond an edge. For corners (0, 0),
                // (10, 0) and (0, 10), the texel centre (2.5, 0.5) has weights 0.7, 0.25 and 0.05
                // and depths of about 4.95, 2.5 and 0.5, so it gets -0.5. The triangle with the
                // lowest value wins the texel.
                const float outside = -std::min({depth.x, depth.y, depth.z});
                if (Sample& sample = samples[y * width + x]; outside < sample.outside)
                    sample = {outside, triangle, weights};
            }
        }
    }
    return samples;
}

void paintChart(Atlas& atlas, const Chart& chart, float scale, const Painter& painter) {
    constexpr float kFarthestPainted = 2.0f * kBleed;
    const int width = chart.texels(0, scale);
    const std::vector<Sample> samples = sampleChart(chart, scale);
    for (int i = 0; i < std::ssize(samples); ++i) {
        const Sample& sample = samples[i];
        // Also skips texels that no triangle reached, whose weights were never set.
        if (sample.outside > kFarthestPainted)
            continue;
        // Beyond the border some weights are negative, so the blend continues the patch's values
        // outwards into the bleed instead of stopping at the edge.
        const auto blend = [&](auto member) {
            const auto corner = [&](int k) {
                return chart.patch->points[sample.corners[k]].*member * sample.weights[k];
            };
            return corner(0) + corner(1) + corner(2);
        };
        const int x = i % width, y = i / width;
        const vector4 toEdges = blend(&Patch::Point::toEdges);
        const Paint paint = painter.paint({
            .surface = chart.patch->surface,
            .position = chart.toModel * blend(&Patch::Point::position),
            .normal = chart.toModel.transformDirection(blend(&Patch::Point::normal).normalized()),
            .across = (chart.turned ? y : x) - kBleed,
            .along = (chart.turned ? x : y) - kBleed,
            .toEdge = std::min({toEdges.x, toEdges.y, toEdges.z, toEdges.w}) * scale,
            .seed = chart.seed,
        });
        atlas.first.set(chart.x + x, chart.y + y, paint.first);
        atlas.second.set(chart.x + x, chart.y + y, paint.second);
    }
}

}  // namespace

Atlas unwrapAndPaint(Design& design) {
    const int width = design.textureWidth, height = design.textureHeight;
    std::vector<Chart> charts = makeCharts(design);
    const float scale = layOut(charts, design);
    const Painter painter(design, scale);

    // What lies between the charts shows in the small mip levels.
    const vector4 between{vector3::lerp(design.livery.hull, design.livery.trim, 0.5f), 0.0f};
    Atlas atlas{Image(width, height, between), Image(width, height)};
    for (const Chart& chart : charts) {
        paintChart(atlas, chart, scale, painter);
        // Uses the same texelOf as the sampling, moved to the chart's place, so each point reads
        // the texels painted for it. A point at texel 2 of a chart placed at 100 in a texture 1024
        // wide gets 102 / 1024, or about 0.0996.
        for (Patch::Point& point : chart.patch->points) {
            const vector2 texel = chart.texelOf(point, scale) + vector2(float(chart.x), float(chart.y));
            point.uv = {texel.x / float(width), texel.y / float(height)};
        }
    }
    return atlas;
}

}  // namespace Assets
