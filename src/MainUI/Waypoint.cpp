/*
 * Draws the local player's waypoint paths and handles the clicks made while waypoints are being
 * placed. The drawing half takes the paths from the waypoint manager and its colours and sizes
 * from one shared set of tweaks that are bound as script globals. It also gives the manager the
 * function that makes a waypoint, so that the manager can create points. The tool half has the
 * manager add a point at the disc's destination and then makes that point the disc's ships.
 * Acknowledge and cancel choose their action by the interface state and do nothing outside the two
 * placement states.
 */
#include "MainUI/Waypoint.h"

#include "Lumenor/RenderScope.h"
#include "Lumenor/rndTable.h"
#include "MainUI/MainUICommands.h"
#include "MainUI/MainUIImpl.h"
#include "MainUI/MainUIModes.h"
#include "MainUI/PiePlate.h"
#include "MainUI/TacticalOverlay.h"
#include "MainUI/UISelection.h"
#include "Objects/Core/Core.h"
#include "Script/ScriptGlobals.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/WaypointManager.h"
#include "SimVis/Camera/Camera.h"
#include "SimVis/Camera/CameraCommand.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

const SaveTable Waypoint::s_fields{"Waypoint", SobUnmoveable::s_fields, {saveField<&Waypoint::pPath>("pPath")}};

namespace WaypointDrawing {
namespace {

constexpr int kRingSegments = 16;
constexpr float kRingRadius = 300.0f;
constexpr float kPulseRadius = 600.0f;

Tweaks s_tweaks;

// The manager calls this through the pointer set in install(). The back pointer is set here
// because the constructor takes a position alone; a failed creation is passed on as null.
Sob* makeWaypoint(const vector3& position, WaypointPath& path) {
    Waypoint* waypoint = createWaypoint(position);
    if (waypoint)
        waypoint->pPath = &path;
    return waypoint;
}

FatVertex vertex(const vector3& p, const vector4& colour) {
    return {.position = {p.x, p.y, p.z, 1.0f}, .colour = colour};
}

void drawStrip(const rndTable& gl, const std::vector<vector3>& points, const vector4& colour) {
    // A line needs two points, so a path with a single waypoint shows its ring alone.
    if (points.size() < 2)
        return;
    std::vector<FatVertex> strip;
    strip.reserve(points.size());
    for (const vector3& p : points)
        strip.push_back(vertex(p, colour));
    gl.drawImmediate(PrimitiveType::LineStrip, int(strip.size()), strip.data(),
                     VertexComponent::Position | VertexComponent::Colour);
}

}  // namespace

Tweaks& tweaks() {
    return s_tweaks;
}

void install() {
    WaypointManager::setWaypointMaker(&makeWaypoint);
}

void bindTweaks() {
    // Binding the tweaks also installs the maker, so a caller of this function need not call
    // install() as well.
    install();
    Tweaks& t = s_tweaks;
    sctBindGlobalVar("wayTwkSnapDistance", WaypointManager::wayTwkSnapDistance,
                     "this distance in worldspace of the mouse ray that is 'near' a path");
    sctBindGlobalVar("wayTwkHitTestDistance", WaypointManager::wayTwkHitTestDistance,
                     "the maximum distance from the camera that will register a 'hit', should be near renderlist "
                     "distance");
    sctBindGlobalVar("wayTwkArrowLength", t.arrowLength, "the length of the path arrow");
    sctBindGlobalVar("wayTwkArrowRadius", t.arrowRadius, "the radius of the base of the path arrow");
    sctBindGlobalVar("wayTwkArrowSides", t.arrowSides, "the number of sides the arrow has");
    sctBindGlobalVar("wayTwkArrowNlips", t.arrowNlips, "amount of nlips on the waypoint arrow");
    sctBindGlobalVar("wayTwkDirectionChangeEpsilon", t.directionChangeEpsilon,
                     "the amount of parametric distance (0..1) that the cursor has to move before the arrow changes "
                     "direction");
    sctBindGlobalVar("wayTwkPathArrowColour", t.pathArrowColour, "colour of waypoint move arrow");
    sctBindGlobalVar("wayTwkWaypointNodeColour", t.waypointNodeColour, "colour of a waypoint");
    sctBindGlobalVar("wayTwkWaypointPathColour", t.waypointPathColour, "colour of a waypoint path");
}

void drawRing(const vector3& position, bool selected, float time) {
    // The sine swings between -600 and 600, so a selected ring shrinks to a point twice in each
    // swing: time 0 gives radius 0, time pi/4 gives 600. An unselected ring stays at 300.
    const float radius = selected ? kPulseRadius * std::sin(2.0f * time) : kRingRadius;
    drawCircleInPlane(position, matrix3(), radius, kRingSegments, s_tweaks.waypointNodeColour);
}

void render(WaypointManager& manager, float time) {
    const rndTable* gl = Core::getTable();
    if (!gl || manager.paths().empty())
        return;
    const ScopedState blend(*gl, RenderState::Blend, true);
    const ScopedState lighting(*gl, RenderState::Lighting, false);
    // The blend factors have no scoped guard here, unlike the two states above. They are read
    // first and put back at the end, so a return added in between would leave them changed for
    // later drawing.
    const BlendFactor source = gl->getBlendSource();
    const BlendFactor dest = gl->getBlendDest();
    gl->setBlendSource(BlendFactor::SrcAlpha);
    gl->setBlendDest(BlendFactor::InvSrcAlpha);
    const bool all = (TacticalOverlay::getSettings() & TOSetting::SelectionIcons) != 0;
    for (const auto& path : manager.paths()) {
        if (path.get() != manager.getEditingPath() && !all)
            continue;
        drawStrip(*gl, path->getPathPoints(), s_tweaks.waypointPathColour);
    }
    // The rings do not depend on the test above: waypoints of a path whose line was skipped still
    // get theirs.
    for (const auto& path : manager.paths())
        for (const Sob* waypoint : path->waypoints())
            drawRing(waypoint->getPosition(), waypoint->isSelected(), time);
    gl->setBlendSource(source);
    gl->setBlendDest(dest);
}

void drawArrow(const WaypointManager& manager, const Camera& camera) {
    const rndTable* gl = Core::getTable();
    if (!gl || manager.getCurrentPath().empty())
        return;
    vector3 join;
    manager.getJoinPosition(join);
    const vector3 dir = manager.getArrowDirection();
    // Turn +Z onto the direction.
    vector3 axis = vector3(0, 0, 1).cross(dir);
    // The z component is the cosine of the angle to +Z if the direction has unit length. Rounding
    // can push it just past 1, where acos gives NaN, hence the clamp.
    const float angle = std::acos(std::clamp(dir.z, -1.0f, 1.0f));
    matrix3 turn;
    // The cross product shrinks to zero as the direction nears +Z or -Z, and normalising it would
    // then divide by zero. Those two cases are left to the other branch.
    if (axis.lengthSq() > 1e-12f) {
        axis.normalize();
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        const float k = 1.0f - c;
        // The rotation by the angle about the axis, given column by column. For direction (1, 0,
        // 0) the axis is (0, 1, 0), c is 0 and s and k are 1, so the third column, where +Z lands,
        // is (1, 0, 0).
        turn = matrix3::fromColumns(
            {c + axis.x * axis.x * k, axis.y * axis.x * k + axis.z * s, axis.z * axis.x * k - axis.y * s},
            {axis.x * axis.y * k - axis.z * s, c + axis.y * axis.y * k, axis.z * axis.y * k + axis.x * s},
            {axis.x * axis.z * k + axis.y * s, axis.y * axis.z * k - axis.x * s, c + axis.z * axis.z * k});
    } else if (dir.z < 0.0f) {
        // Straight down -Z there is no unique axis, so a half turn about Y is used. For +Z the
        // matrix stays as constructed.
        turn = matrix3::fromColumns({-1, 0, 0}, {0, 1, 0}, {0, 0, -1});
    }
    // Depth is measured along the view direction, not as the distance to the eye. With arrowNlips
    // at 0.001 and a depth of 5000 the arrow is drawn at 6 times its size; at 0 it keeps its world
    // size.
    const float depth = (join - camera.getEyePosition()).dot(camera.getForward());
    const float scale = 1.0f + s_tweaks.arrowNlips * depth;
    // Fewer than three sides enclose no area, so a smaller tweak value counts as 3, which also
    // keeps the division by the number of sides below valid.
    const int sides = int(std::max<std::uint32_t>(s_tweaks.arrowSides, 3u));
    const vector4& colour = s_tweaks.pathArrowColour;
    auto place = [&](const vector3& local) { return join + turn * (local * scale); };
    // The tip comes first because a triangle fan shares its first vertex among all its triangles.
    std::vector<FatVertex> fan{vertex(place({0, 0, s_tweaks.arrowLength}), colour)};
    std::vector<FatVertex> base;
    for (int i = 0; i < sides; ++i) {
        // The negative angle sets the winding of the corners. With four sides and radius r they
        // run (0, r), (-r, 0), (0, -r), (r, 0) before the turn.
        const float a = -float(i) * 2.0f * std::numbers::pi_v<float> / float(sides);
        const vector3 p = place({std::sin(a) * s_tweaks.arrowRadius, std::cos(a) * s_tweaks.arrowRadius, 0.0f});
        fan.push_back(vertex(p, colour));
        base.push_back(vertex(p, colour));
    }
    // Repeats the first corner of the base, as the side between the last corner and the first
    // would otherwise stay open.
    fan.push_back(fan[1]);
    // Holds for both draws below, so the arrow shows even behind nearer objects.
    const ScopedDepthFunc always(*gl, CompareFunc::Always);
    gl->drawImmediate(PrimitiveType::TriangleFan, int(fan.size()), fan.data(),
                      VertexComponent::Position | VertexComponent::Colour);
    gl->drawImmediate(PrimitiveType::Polygon, int(base.size()), base.data(),
                      VertexComponent::Position | VertexComponent::Colour);
}

}  // namespace WaypointDrawing

namespace WaypointTools {

void placeWaypoint(MainUIImpl& ui, bool focusCamera) {
    if (!ui.waypointManager || !ui.piePlate)
        return;
    const Selection& added = ui.waypointManager->addWaypoint(ui.piePlate->getDestination());
    // An empty result means that no waypoint was added, and the disc then keeps the ships it had.
    if (added.empty())
        return;
    ui.piePlate->setShips(added);
    ui.piePlate->resetHeight();
    if (focusCamera)
        if (CameraCommand* camera = CameraCommand::instance())
            camera->focusOnSelection(added, true, false, true);
}

void acknowledge(MainUIImpl& ui) {
    if (ui.interfaceState == InterfaceState::WaypointPlacement) {
        placeWaypoint(ui, true);
        return;
    }
    if (ui.interfaceState != InterfaceState::TempWaypoint)
        return;
    // A copy, not a reference: the calls below may change the live mouse-over, and the order must
    // still go to the objects that were clicked.
    const Selection over = ui.selection->getMouseOver();
    if (over.empty()) {
        placeWaypoint(ui, false);
        return;
    }
    // The path is finished before the order is given. The false tells this from a cancel, which
    // passes true.
    finishTemporaryWaypoint(ui, false);
    if (!ui.selection->getSelected().empty())
        ui.orderOnTargets(over, false);
    // The return to the normal state and mode happens even when nothing was selected and no order
    // went out.
    ui.setInterfaceState(InterfaceState::Normal);
    ui.setCommandMode(CommandMode::Normal, false, false);
}

void cancel(MainUIImpl& ui) {
    if (ui.interfaceState == InterfaceState::WaypointPlacement)
        endWaypointPlacement(ui);
    else if (ui.interfaceState == InterfaceState::TempWaypoint)
        finishTemporaryWaypoint(ui, true);
}

}  // namespace WaypointTools
