/*
 * Files debug records into one list for each kind that is drawn. The visit in add picks a store
 * overload by type: outlines, cubes and cylinders have their own, which win over the template and
 * break the shape into lines, and those lines pass through the template into their list.
 */
#include "Objects/Core/DebugRender/DebugRecords.h"

#include <algorithm>

namespace {

using Line = DebugRender::Line;
using Line2D = DebugRender::Line2D;

constexpr int kOvalSegments = 16;
// The corners must run in order around one face, 0 to 3, and likewise around the opposite one, 4
// to 7. The last four edges join the two faces.
constexpr std::pair<int, int> kCubeEdges[] = {{0, 1}, {0, 3}, {2, 1}, {2, 3}, {4, 5}, {4, 7},
                                              {6, 5}, {6, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

}  // namespace

template <class Kind>
void DebugRecords::store(Kind record) {
    // Kinds with a text are cut to the longest allowed. Taking the minimum keeps resize from
    // padding shorter ones.
    if constexpr (requires { record.text; })
        record.text.resize(std::min(record.text.size(), DebugRender::kLongestText));
    all<Kind>().push_back(std::move(record));
}

void DebugRecords::add(DebugRender::Record record) {
    std::visit([this](auto& kind) { store(std::move(kind)); }, record);
}

void DebugRecords::clear() {
    std::apply([](auto&... list) { (list.clear(), ...); }, m_lists);
}

void DebugRecords::store(const DebugRender::RectOutline& rect) {
    const vector2 alongX{rect.to.x, rect.from.y};
    const vector2 alongY{rect.from.x, rect.to.y};
    store(Line2D{rect.from, alongX, rect.colour});
    store(Line2D{rect.from, alongY, rect.colour});
    store(Line2D{alongX, rect.to, rect.colour});
    store(Line2D{alongY, rect.to, rect.colour});
}

void DebugRecords::store(const DebugRender::OvalOutline& oval) {
    const auto rim = [&oval](int step) {
        const float angle = kTwoPi * static_cast<float>(step) / kOvalSegments;
        return oval.centre + vector2(oval.radii.x * Math::sin(angle), oval.radii.y * Math::cos(angle));
    };
    // Sixteen chords of 22.5 degrees each, the last ending where the first began.
    for (int step = 0; step < kOvalSegments; ++step)
        store(Line2D{rim(step), rim(step + 1), oval.colour, oval.width});
}

void DebugRecords::store(const DebugRender::Cube& cube) {
    for (const auto& [from, to] : kCubeEdges)
        store(Line{cube.corners[from], cube.corners[to], cube.colour});
}

void DebugRecords::store(const DebugRender::Cylinder& cylinder) {
    const auto rim = [&cylinder](unsigned step) {
        // With zero segments the loop below does not run, so this division is not reached and
        // nothing is stored.
        const float angle = kTwoPi * static_cast<float>(step) / static_cast<float>(cylinder.segments);
        return cylinder.base + vector3(cylinder.radiusX * Math::sin(angle), 0.0f, cylinder.radiusZ * Math::cos(angle));
    };
    const vector3 rise{0.0f, cylinder.height, 0.0f};
    for (unsigned step = 0; step < cylinder.segments; ++step) {
        const vector3 from = rim(step);
        const vector3 to = rim(step + 1);
        // Each step adds an upright, a base edge and a top edge, so 8 segments make 24 lines.
        store(Line{from + rise, from, cylinder.colour});
        store(Line{from, to, cylinder.colour});
        store(Line{from + rise, to + rise, cylinder.colour});
    }
}
