/*
 * Draws the developer's overlays from the live state of the simulation. The shape functions build
 * coloured vertices and draw them at once through the rndTable they are given. Lines, axes and
 * rings get their colours from the caller or a constant, while drawSphere and drawBox take the
 * current colour, which lets drawVolume draw one shape twice in two strengths. The overlay
 * functions set their render states through scoped objects, walk lists from the universe or the
 * viewer and call the shapes. Text is not drawn here: resource labels are placed on the screen and
 * appended to a list, and the unit caps come back as strings.
 */
#include "SimVis/DebugDraw.h"

#include "Command/Command.h"
#include "Command/Latch/ResourceCommand.h"
#include "Lumenor/RenderScope.h"
#include "Lumenor/rndTable.h"
#include "Math/Scalar.h"
#include "Rules/Players/FamilyList.h"
#include "Rules/Players/Player.h"
#include "Rules/Players/ResourceUnits.h"
#include "Rules/Subsystems/SubSystem.h"
#include "Rules/UnitCaps/UnitCaps.h"
#include "Ship/Motion/ShipController.h"
#include "Ship/Ship.h"
#include "Ship/Weapon/Weapon.h"
#include "Ship/Weapon/WeaponStatic.h"
#include "Sim/PathList.h"
#include "Sim/Selection.h"
#include "Sim/SobType.h"
#include "Sim/Universe.h"
#include "SimVis/Camera/Camera.h"
#include "SimVis/View/SobWithMeshDrawing.h"
#include "SimVis/View/Viewer.h"
#include "Sob/Resource/Resource.h"
#include "Sob/Sob.h"
#include "Sob/Volume.h"
#include "Util/Text.h"
#include "Util/WideText.h"

#include <algorithm>
#include <array>
#include <vector>

namespace DebugDraw {
namespace {

constexpr vector4 kRed{1, 0, 0, 1};
constexpr vector4 kGreen{0, 1, 0, 1};
constexpr vector4 kBlue{0, 0, 1, 1};
constexpr vector4 kPathColour{1, 1, 0, 1};
constexpr float kPathWidth = 1.0f;

FatVertex vertex(const vector3& position, const vector4& colour) {
    FatVertex made;
    made.position = {position.x, position.y, position.z, 1.0f};
    made.colour = colour;
    return made;
}

// The mask names the position and the colour, the two members that vertex() fills, so a caller
// that needs normals or texture coordinates must extend both.
void drawVertices(const rndTable& gl, PrimitiveType primitive, std::span<const FatVertex> vertices) {
    gl.drawImmediate(primitive, static_cast<int>(vertices.size()), vertices.data(),
                     VertexComponent::Position | VertexComponent::Colour);
}

/// Flat colours over the world, blended, as the overlays of lines draw.
struct LineStates {
    // Keep this in a named local for as long as the lines are drawn; a temporary would be
    // destroyed before the first of them.
    explicit LineStates(const rndTable& gl)
        : saved(gl, {RenderState::Texture0, RenderState::Lighting, RenderState::Blend}),
          blending(gl, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha) {
        gl.setState(RenderState::Texture0, false);
        gl.setState(RenderState::Lighting, false);
        gl.setState(RenderState::Blend, true);
    }
    // Declared first, so it is built before the constructor's body changes the states, and
    // destroyed last.
    ScopedAttributes saved;
    ScopedBlendFactors blending;
};

constexpr std::size_t kCapsPerLine = 5;
constexpr SobType kResourceTypes[] = {SobType::Asteroid, SobType::Salvage, SobType::DustCloud, SobType::Nebula};

}  // namespace

void drawLine(const rndTable& gl, const vector3& from, const vector3& to, const vector4& colour) {
    const FatVertex line[] = {vertex(from, colour), vertex(to, colour)};
    drawVertices(gl, PrimitiveType::Lines, line);
}

void drawAxes(const rndTable& gl, const vector3& origin, float length) {
    // Each pair of vertices is one line, with the same colour at both ends so that it does not
    // shade from one to the other.
    const FatVertex lines[] = {
        vertex(origin, kRed),   vertex(origin + vector3(length, 0, 0), kRed),
        vertex(origin, kGreen), vertex(origin + vector3(0, length, 0), kGreen),
        vertex(origin, kBlue),  vertex(origin + vector3(0, 0, length), kBlue),
    };
    drawVertices(gl, PrimitiveType::Lines, lines);
}

void drawRings(const rndTable& gl, const vector3& centre, float radius, const vector4& colour) {
    for (int plane = 0; plane < 3; ++plane) {
        std::array<FatVertex, kRingVertices> ring;
        for (int i = 0; i < kRingVertices; ++i) {
            // The 32 points stand 11.25 degrees apart. The line loop joins the last to the first,
            // so the first is not repeated.
            const float angle = static_cast<float>(i) * (kTwoPi / kRingVertices);
            const float a = radius * Math::cos(angle);
            const float b = radius * Math::sin(angle);
            // Plane 0 is x-z, 1 is y-z and 2 is x-y.
            const vector3 offset = plane == 0 ? vector3(a, 0, b) : plane == 1 ? vector3(0, a, b) : vector3(a, b, 0);
            ring[static_cast<std::size_t>(i)] = vertex(centre + offset, colour);
        }
        drawVertices(gl, PrimitiveType::LineLoop, ring);
    }
}

void drawSphere(const rndTable& gl, float radius, int slices, int stacks, const vector3& centre) {
    // The arrays below hold 31 + 1 entries, so the counts must be cut down before anything is
    // indexed by them.
    slices = std::min(slices, kMaxSphereDivisions);
    stacks = std::min(stacks, kMaxSphereDivisions);
    // Also keeps zero out of the divisions below, and keeps stacks - 1 from becoming a negative
    // ring index.
    if (slices < 2 || stacks < 1 || radius < 0.0f)
        return;
    std::array<vector2, kMaxSphereDivisions + 1> around;
    for (int j = 0; j < slices; ++j) {
        const float angle = static_cast<float>(j) * kTwoPi / static_cast<float>(slices);
        around[static_cast<std::size_t>(j)] = {Math::cos(angle), Math::sin(angle)};
    }
    // The first direction is copied rather than computed again at a full turn, where rounding
    // could leave a thin gap at the seam.
    around[static_cast<std::size_t>(slices)] = around[0];
    std::array<float, kMaxSphereDivisions + 1> heights;
    std::array<float, kMaxSphereDivisions + 1> radii;
    // Ring 0 is the pole at +z and the last ring the pole at -z. A radius of 10 and 4 stacks give
    // heights 10, 7.07, 0, -7.07, -10 and ring radii 0, 7.07, 10, 7.07, 0.
    for (int i = 0; i <= stacks; ++i) {
        const float angle = static_cast<float>(i) * kPi / static_cast<float>(stacks);
        heights[static_cast<std::size_t>(i)] = radius * Math::cos(angle);
        radii[static_cast<std::size_t>(i)] = radius * Math::sin(angle);
    }
    // The sine of a rounded pi is not exactly 0, so the last ring is closed to a point by hand.
    radii[static_cast<std::size_t>(stacks)] = 0.0f;
    const auto ringPoint = [&](int stack, int slice) {
        const float q = radii[static_cast<std::size_t>(stack)];
        const vector2 direction = around[static_cast<std::size_t>(slice)];
        return centre + vector3(q * direction.x, q * direction.y, heights[static_cast<std::size_t>(stack)]);
    };
    // The colour is read once and copied into every vertex, so the caller must set it before the
    // call.
    const vector4 colour = gl.getColour();
    std::vector<FatVertex> strip;
    // The caps, then the bands between them.
    strip.push_back(vertex(centre + vector3(0, 0, radius), colour));
    // Slices + 1 points go round the pole, the last of them on the first, which closes the fan.
    for (int j = slices; j >= 0; --j)
        strip.push_back(vertex(ringPoint(1, j), colour));
    drawVertices(gl, PrimitiveType::TriangleFan, strip);
    strip.clear();
    strip.push_back(vertex(centre - vector3(0, 0, radius), colour));
    for (int j = 0; j <= slices; ++j)
        strip.push_back(vertex(ringPoint(stacks - 1, j), colour));
    drawVertices(gl, PrimitiveType::TriangleFan, strip);
    // Rings 1 and stacks - 1 already edge the two caps, so 8 stacks leave six bands between them,
    // and 2 stacks leave none because both caps share ring 1.
    for (int i = 1; i + 1 < stacks; ++i) {
        strip.clear();
        for (int j = 0; j <= slices; ++j) {
            strip.push_back(vertex(ringPoint(i, j), colour));
            strip.push_back(vertex(ringPoint(i + 1, j), colour));
        }
        drawVertices(gl, PrimitiveType::QuadStrip, strip);
    }
}

void drawBox(const rndTable& gl, const vector3& minimum, const vector3& maximum) {
    const vector4 colour = gl.getColour();
    // A 0 takes the minimum and a 1 the maximum of that axis: corner(1, 0, 1) is (maximum.x,
    // minimum.y, maximum.z).
    const auto corner = [&](int x, int y, int z) {
        return vertex({x ? maximum.x : minimum.x, y ? maximum.y : minimum.y, z ? maximum.z : minimum.z}, colour);
    };
    // In right-handed axes each face runs clockwise as seen from outside. The six must agree
    // because drawVolume turns culling on, and a face wound the other way would show where the
    // others are dropped. A minimum above the maximum on one axis reverses them all.
    const FatVertex faces[] = {
        corner(0, 0, 0), corner(1, 0, 0), corner(1, 1, 0), corner(0, 1, 0),  // z low
        corner(0, 0, 1), corner(0, 1, 1), corner(1, 1, 1), corner(1, 0, 1),  // z high
        corner(0, 0, 0), corner(0, 1, 0), corner(0, 1, 1), corner(0, 0, 1),  // x low
        corner(1, 0, 0), corner(1, 0, 1), corner(1, 1, 1), corner(1, 1, 0),  // x high
        corner(0, 0, 0), corner(0, 0, 1), corner(1, 0, 1), corner(1, 0, 0),  // y low
        corner(0, 1, 0), corner(1, 1, 0), corner(1, 1, 1), corner(0, 1, 1),  // y high
    };
    drawVertices(gl, PrimitiveType::Quads, faces);
}

namespace {

/// Filled faintly, then outlined, with lighting and depth off and blending on.
template <class Draw>
void drawVolume(const rndTable& gl, const vector4& colour, float fillAlpha, Draw draw) {
    // The callback runs twice and should take its colour from the current one, as drawBox and
    // drawSphere do; with colours of its own, the fill and the outline would come out equally
    // strong. With the depth test off, the volume shows through whatever stands before it.
    const ScopedAttributes states(gl, {RenderState::Texture0, RenderState::Lighting, RenderState::CullFace,
                                       RenderState::DepthTest, RenderState::Blend});
    gl.setState(RenderState::Texture0, false);
    gl.setState(RenderState::Lighting, false);
    gl.setState(RenderState::CullFace, true);
    gl.setState(RenderState::DepthTest, false);
    gl.setState(RenderState::Blend, true);
    const ScopedBlendFactors blending(gl, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
    const ScopedColour previous(gl, {colour.x, colour.y, colour.z, fillAlpha});
    draw();
    // Built after the first draw, so that only the second is in wireframe.
    const ScopedFillMode outline(gl, FillMode::Wireframe);
    gl.setColour({colour.x, colour.y, colour.z, kOutlineAlpha});
    draw();
}

}  // namespace

void drawBoxVolume(const rndTable& gl, const vector3& minimum, const vector3& maximum, const vector4& colour) {
    drawVolume(gl, colour, kBoxFillAlpha, [&] { drawBox(gl, minimum, maximum); });
}

void drawSphereVolume(const rndTable& gl, const vector3& centre, float radius, const vector4& colour) {
    constexpr int kSlices = 14;
    constexpr int kStacks = 8;
    // With these counts the sphere is two fans of 14 triangles and six bands of 14 quads.
    drawVolume(gl, colour, kFillAlpha, [&] { drawSphere(gl, radius, kSlices, kStacks, centre); });
}

void drawLevelVolumes(const rndTable& gl) {
    // These states serve the axes of the points. The spheres and boxes set their own in
    // drawVolume, inside this scope.
    const ScopedAttributes states(gl, {RenderState::Texture0, RenderState::Lighting});
    gl.setState(RenderState::Texture0, false);
    gl.setState(RenderState::Lighting, false);
    for (const Sob* sob : Universe::instance().getAwakeTypeList(SobType::Volume)) {
        const Volume* volume = sob->asVolume();
        if (!volume)
            continue;
        // The casts below rest on this type tag alone, so a tag must match the volume's real
        // class. A volume of another type draws nothing.
        switch (volume->getVolumeType()) {
        case VolumeType::Point: drawAxes(gl, volume->getPosition(), kPointAxesLength); break;
        case VolumeType::Sphere:
            drawSphereVolume(gl, volume->getPosition(), static_cast<const Sphere*>(volume)->getRadius(), kVolumeColour);
            break;
        case VolumeType::AxisAlignBox: {
            const auto* box = static_cast<const AxisAlignBox*>(volume);
            drawBoxVolume(gl, box->getMin(), box->getMax(), kVolumeColour);
            break;
        }
        }
    }
}

void drawSubSystemAxes(const rndTable& gl, const Selection& selected) {
    // With depth and blending off, the axes are solid and show through the hull that surrounds
    // them.
    const ScopedAttributes states(
        gl, {RenderState::Texture0, RenderState::Lighting, RenderState::DepthTest, RenderState::Blend});
    gl.setState(RenderState::Texture0, false);
    gl.setState(RenderState::Lighting, false);
    gl.setState(RenderState::DepthTest, false);
    gl.setState(RenderState::Blend, false);
    for (const Sob* sob : Viewer::instance()->getVisibleTypeList(SobType::SubSystem)) {
        const SubSystem* subsystem = sob->asSubSystem();
        if (!subsystem || !selected.contains(subsystem->getParentShip()))
            continue;
        // One scope for each subsystem; without it each transform would be multiplied onto the one
        // before.
        const ScopedMatrix placed(gl);
        gl.multMatrix(getRenderTransform(*sob));
        // The matrix has already moved the origin to the subsystem, so the axes start at zero in
        // its own space.
        drawAxes(gl, {}, kSubSystemAxesLength);
    }
}

void drawAIPaths(const rndTable& gl) {
    const ScopedAttributes states(gl, {RenderState::Texture0, RenderState::Lighting});
    gl.setState(RenderState::Texture0, false);
    gl.setState(RenderState::Lighting, false);
    const ScopedLineWidth width(gl, kPathWidth);
    std::vector<FatVertex> line;
    for (const PathList::Path& path : Universe::instance().getAIPaths().getPaths()) {
        line.clear();
        for (const vector3& point : path.points)
            line.push_back(vertex(point, kPathColour));
        // A path of one point has no line to draw, and an empty one has no vertices at all.
        if (line.size() >= 2)
            drawVertices(gl, PrimitiveType::LineStrip, line);
    }
}

std::vector<Label>& frameLabels() {
    // The list outlives the frame, and drawResourceDebug only appends to it, so labels stay until
    // a caller removes them.
    static std::vector<Label> labels;
    return labels;
}

std::optional<vector2> placeOnScreen(const Camera& camera, const vector3& point) {
    const vector4 clip = camera.getProjection() * vector4(camera.getView() * point, 1.0f);
    // At or behind the eye w is not positive, and dividing by it would fail or mirror the point
    // into the view.
    if (clip.w <= 0.0f)
        return std::nullopt;
    // Clip x 1, y -2 and w 4 give (0.625, 0.25). A point beyond the edges of the view is still
    // returned, with values below 0 or above 1.
    return vector2(0.5f * (clip.x / clip.w + 1.0f), 0.5f * (clip.y / clip.w + 1.0f));
}

void drawPathTolerances(const rndTable& gl) {
    const LineStates states(gl);
    for (const Sob* sob : Viewer::instance()->getVisibleTypeList(SobType::Ship)) {
        const Ship* ship = sob->asShip();
        const Command* command = ship ? ship->getActiveCommand() : nullptr;
        const ShipController* controller = ship ? ship->getController() : nullptr;
        // Other commands are passed over, even when the controller has a goal.
        if (!command || !controller ||
            (command->getType() != CommandType::Move && command->getType() != CommandType::WaypointMove))
            continue;
        // A goal answers from what it has remembered, and the simulation's copy must not be the one asked.
        const DynamicPoint goal = controller->getGoal();
        const vector3 at = goal.getPosition();
        drawLine(gl, ship->getPosition(), at, kToleranceColour);
        // The cross reaches its size to both sides of the goal, so each arm is 60 long in all.
        for (const vector3& axis : {vector3(1, 0, 0), vector3(0, 1, 0), vector3(0, 0, 1)})
            drawLine(gl, at - axis * kTargetCrossSize, at + axis * kTargetCrossSize, kToleranceColour);
        // The controller keeps the square of the distance: 2500 gives rings of radius 50. A
        // negative value is raised to 0, as its root would not be a number.
        drawRings(gl, at, std::sqrt(std::max(controller->getPositionEpsilonSqr(), 0.0f)), kToleranceColour);
    }
}

void drawResourceDebug(const rndTable& gl, const Camera& camera, std::vector<Label>& labels) {
    const LineStates states(gl);
    for (const Sob* sob : Viewer::instance()->getVisibleTypeList(SobType::Ship)) {
        const Ship* ship = sob->asShip();
        // A null command passes through dynamic_cast as null, so a ship that is idle or has other
        // orders falls out at the test below.
        const auto* harvest = ship ? dynamic_cast<const ResourceCommand*>(ship->getActiveCommand()) : nullptr;
        if (const Sob* target = harvest ? harvest->getTarget() : nullptr)
            drawLine(gl, ship->getPosition(), target->getPosition(), kHarvestColour);
    }
    for (const SobType type : kResourceTypes)
        for (const Sob* sob : Viewer::instance()->getVisibleTypeList(type)) {
            const auto* resource = dynamic_cast<const Resource*>(sob);
            if (!resource)
                continue;
            // Resources behind the eye get no label.
            if (const auto at = placeOnScreen(camera, resource->getPosition()))
                labels.push_back(
                    {*at, kResourceLabelColour,
                     strFormat("%d RU %d/%d", toWholeRU(resource->getResourceValue()),
                               resource->getSlotCount() - resource->getFreeSlotCount(), resource->getSlotCount())});
        }
}

void drawWeaponDebug(const rndTable& gl) {
    const LineStates states(gl);
    std::vector<float> ranges;
    for (const Sob* sob : Viewer::instance()->getVisibleTypeList(SobType::Ship)) {
        const Ship* ship = sob->asShip();
        if (!ship)
            continue;
        // Ranges are compared within one ship only, so two ships with the same weapon each get
        // their rings.
        ranges.clear();
        for (const std::unique_ptr<Weapon>& weapon : ship->getWeapons()) {
            const float range = weapon->getStatic().weaponFireRange;
            // Weapons with exactly equal ranges share one set of rings, which would otherwise be
            // blended over itself and look stronger.
            if (range > 0.0f && std::ranges::find(ranges, range) == ranges.end()) {
                ranges.push_back(range);
                drawRings(gl, ship->getPosition(), range, kWeaponRangeColour);
            }
            // Stands apart from the range test, so a weapon whose ring was skipped still shows its
            // target. The target must be living before its position is asked for.
            if (weapon->getTarget().getLivingSob())
                drawLine(gl, weapon->getMountWorldPosition(), weapon->getTarget().getTargetPosition(),
                         kWeaponTargetColour);
        }
    }
}

std::vector<std::string> unitCapsLines() {
    std::vector<std::string> lines;
    const Universe& universe = Universe::instance();
    const FamilyList::FamilyKind& families = FamilyList::instance().unitCaps;
    for (int index = 0; index < universe.getPlayerCount(); ++index) {
        const Player* player = universe.getPlayer(index);
        if (!player)
            continue;
        lines.push_back(
            strFormat("%d %s (race %d)", index, wideToMultibyte(player->getName()).c_str(), player->getRaceID()));
        std::string line;
        std::size_t onLine = 0;
        for (std::int32_t family = 0; family < families.size(); ++family) {
            const int count = player->countSquadronsOfFamily(family);
            const int cap = universe.getUnitCaps().getFamilyCap(player->getRaceID(), family);
            // A family goes unlisted only if both numbers are 0; squadrons above a cap of 0 still
            // show, as in 3/0.
            if (count == 0 && cap == 0)
                continue;
            const std::string capText = cap >= UnitCaps::kUnlimited ? "-" : std::to_string(cap);
            // The first entry of a line is indented beneath the player's name, and the others
            // follow a comma.
            line += strFormat("%s%s %d/%s", onLine == 0 ? "  " : ", ", families.get(family)->name.c_str(), count,
                              capText.c_str());
            // Seven families make one line of five and one of two.
            if (++onLine == kCapsPerLine) {
                lines.push_back(std::move(line));
                // A string that has been moved from is valid but its content is unspecified, so it
                // is cleared before it is used again.
                line.clear();
                onLine = 0;
            }
        }
        // Takes the last, partly filled line. After exactly five entries it is empty, and no blank
        // line is added.
        if (!line.empty())
            lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace DebugDraw
