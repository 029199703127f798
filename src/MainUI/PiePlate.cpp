/*
 * Works out where the player's move order points and draws the disc or box that shows it. update()
 * turns the mouse into a point on the horizontal plane through m_centre, adds a height and marks
 * destinations that aren't valid. render() then advances the grow or shrink scale, draws the
 * circle, and while the plate is shown gathers feet for nearby objects, picks the one under the
 * destination and draws the markers. The highlight that render() leaves behind is what
 * snapToHighlightedFoot() reads later. The free functions at the end supply the geometry and the
 * distance text, and share the static tweaks with the class.
 */
#include "MainUI/PiePlate.h"

#include "Debug/Debug.h"
#include "Localizer/Localizer.h"
#include "Lumenor/RenderScope.h"
#include "Lumenor/rndTable.h"
#include "MainUI/MainUI.h"
#include "MainUI/SensorsBlobs.h"
#include "MainUI/SensorsManager.h"
#include "Objects/Core/Core.h"
#include "Objects/Texture/Font/FontSystem.h"
#include "Platform/CmdLine.h"
#include "Platform/InputInterface.h"
#include "Rules/Players/Player.h"
#include "Scriptory/Scriptory.h"
#include "Ship/Ship.h"
#include "Sim/OrderType.h"
#include "Sim/Task/Task.h"
#include "Sim/Tuning/ITweak.h"
#include "Sim/Universe.h"
#include "SimVis/Camera/Camera.h"
#include "SimVis/Camera/CameraSettings.h"
#include "SimVis/View/DrawnPose.h"
#include "SimVis/View/SobWithMeshDrawing.h"
#include "SimVis/View/Viewer.h"
#include "Sob/Environment/DustCloudGroupManager.h"
#include "Sob/Sob.h"
#include "Sob/SobWithMesh.h"
#include "Sob/Visibility.h"
#include "Sound/SoundManager.h"
#include "Squadron/Squadron.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

constexpr const char* kTweakFile = "data:UI\\PiePlate.lua";
constexpr const char* kHighlightSound = "data:sound/sfx/ui/game_space/UIE_MoveDiscHiLite";
constexpr vector4 kLabelColour{1, 0, 0, 1};
constexpr float kMinMarkerRadius = 5.0f;
// The pick ray is this many times the largest move distance long, so that a shallow ray still has
// a chance to reach the plane before it ends.
constexpr float kPickRayFactor = 8.0f;
// Heights up to this far above or below the plane count as lying on it, and get no second circle.
constexpr float kOffPlaneHeight = 1.0f;
constexpr float kMinBoxAngle = -90.0f;
constexpr float kMaxBoxAngle = 0.0f;
constexpr int kHyperspaceOrder = 24;
constexpr int kRallyPointOrder = 34;

/// A squadron has a foot where it was on screen in the last frame and its first ship is in the player's full sight,
/// drawn as a whole model.
bool showsFoot(const Squadron& squadron, const Viewer& viewer, const Camera& camera, int local) {
    // The negated comparison also turns down extents that are not a number, not just those of zero
    // width.
    const Viewer::ScreenExtents* extents = viewer.getScreenExtents(squadron);
    if (!extents || !(extents->maxX - extents->minX > 0.0f) || !squadron.hasShips())
        return false;
    const Ship* first = squadron.getFirstShip();
    const SobWithMesh* mesh = first ? first->asSobWithMesh() : nullptr;
    return mesh && first->getVisibility().getState(local) == VisibilityState::Seen &&
           getRenderMode(*mesh, camera) == RenderMode::Mesh;
}

const rndTable* table() {
    return Core::getTable();
}

// Does nothing without a render table or without vertices, so callers may pass an empty list.
void drawVertices(PrimitiveType primitive, const std::vector<FatVertex>& vertices) {
    if (const rndTable* gl = table(); gl && !vertices.empty())
        gl->drawImmediate(primitive, int(vertices.size()), vertices.data(),
                          VertexComponent::Position | VertexComponent::Colour);
}

FatVertex vertex(const vector3& p, const vector4& colour) {
    return {.position = {p.x, p.y, p.z, 1.0f}, .colour = colour};
}

/// Projects a point; false when it is behind the camera.
bool project(const vector3& point, const matrix4& view, const matrix4& projection, float& sx, float& sy) {
    const vector4 clip = projection * (view * vector4(point.x, point.y, point.z, 1.0f));
    // A w of zero or less would divide by zero or mirror the point onto the screen. sx and sy keep
    // their old values in that case.
    if (clip.w <= 0.0f)
        return false;
    sx = clip.x / clip.w;
    sy = clip.y / clip.w;
    return true;
}

// Screen coordinates run from -1 to 1 here. A point in front of the camera but off the screen
// still writes sx and sy, although the result is false.
bool projectsIntoScreen(const vector3& point, const matrix4& view, const matrix4& projection, float& sx, float& sy) {
    return project(point, view, projection, sx, sy) && sx >= -1.0f && sx <= 1.0f && sy >= -1.0f && sy <= 1.0f;
}

vector4 halfAlpha(vector4 colour, bool half) {
    if (half)
        colour.w *= 0.5f;
    return colour;
}

}  // namespace

// One set for all plates: the constructor resets and rereads it, and screenClampedRadius() uses it
// without being handed a plate.
PiePlate::Tweaks PiePlate::s_tweaks;

void PiePlate::readTweaks(Scriptory& lua) {
    Tweaks& t = s_tweaks;
    lua.Get("pieTwkPiePieces", t.piePieces);
    // The constructor divides by this count and reads the first rim point, so it must not reach
    // zero. Fewer than three points would enclose no area.
    t.piePieces = std::clamp(t.piePieces, 3, 1024);
    lua.Get("pieTwkMaxMovementDist", t.maxMovementDist);
    lua.Get("pieTwkShipCloseToPlaneDistance", t.shipCloseToPlaneDistance);
    lua.Get("pieTwkPieCircleSizeMax", t.circleSizeMax);
    lua.Get("pieTwkPieCircleSizeMin", t.circleSizeMin);
    lua.Get("pieTwkHeightFactor", t.heightFactor);
    lua.Get("pieTwkBoxAngleFactor", t.boxAngleFactor);
    lua.Get("pieTwkScaleUpTime", t.scaleUpTime);
    lua.Get("pieTwkScaleDownTime", t.scaleDownTime);
    lua.Get("pieTwkInvalidDestinationColour", t.invalidDestinationColour);
    lua.Get("pieTwkMoveToDiscColour", t.moveToDiscColour);
    lua.Get("pieTwkMoveToPlanarDiscColour", t.moveToPlanarDiscColour);
    lua.Get("pieTwkShipOnPlaneColour", t.shipOnPlaneColour);
    lua.Get("pieTwkSeperateDiscs", t.separateDiscs);
    lua.Get("pieTwkBlobThreshold", t.blobThreshold);
    if (lua.Get("pieLocaleID", t.localeId) && t.localeId.size() > 31)
        t.localeId.resize(31);
    vector4 inner{0, 0, 0, 0};
    vector4 range{0, 0, 0, 0};
    if (const auto scope = lua.Enter("Default")) {
        lua.Get("innerPieColour", inner);
        lua.Get("rangePieColour", range);
    }
    // The default colours go to all order types first, so the loop below can replace them for just
    // the orders that have a table of their own.
    t.innerColour.fill(inner);
    t.rangeColour.fill(range);
    for (int code = 0; code < kOrderTypeCount; ++code) {
        const std::string name(OrderTypeName(OrderType(code)));
        if (name.empty() || lua.GetType(name) != LuaType::Table)
            continue;
        const auto scope = lua.Enter(name);
        lua.Get("innerPieColour", t.innerColour[std::size_t(code)]);
        lua.Get("rangePieColour", t.rangeColour[std::size_t(code)]);
    }
}

// Resets the shared tweaks before reading the file, so nothing from an earlier plate survives when
// the file can't be read. The unit circle is built afterwards because its size comes from the
// tweaks.
PiePlate::PiePlate() {
    s_tweaks = Tweaks{};
    Scriptory lua("PiePlate");
    if (lua.LoadFile(kTweakFile))
        readTweaks(lua);
    else
        dbTracef("PiePlate: %s could not be read; the disc keeps its defaults", kTweakFile);
    m_maxMoveDistance = s_tweaks.maxMovementDist;
    CmdLine::Get("absCoord", m_absoluteDistances);
    if (!s_tweaks.localeId.empty())
        m_costUnitText = Localizer::ConvertLocIDToLocalized(s_tweaks.localeId).substr(0, 32);
    const int pieces = s_tweaks.piePieces;
    // The centre, one point for each piece, and the first rim point again to close the fan: 4
    // pieces give 6 points, with the rim at 0, 90, 180, 270 and 0 degrees.
    m_discPoints.reserve(std::size_t(pieces + 2));
    m_discPoints.push_back({0, 0, 0});
    for (int i = 0; i < pieces; ++i) {
        const float a = float(i) * 2.0f * std::numbers::pi_v<float> / float(pieces);
        m_discPoints.push_back({std::cos(a), 0.0f, std::sin(a)});
    }
    m_discPoints.push_back(m_discPoints[1]);
}

PiePlate::~PiePlate() = default;

PiePlate* PiePlate::instance() {
    MainUI* ui = MainUI::instance();
    return ui ? ui->piePlate() : nullptr;
}

// Starts growing (0) or shrinking (1); advanceScale() moves on to settled (2). The time restarts,
// so shrinking runs from full size whatever size had been reached. m_state is not touched, and
// growing makes no progress while it is kHidden.
void PiePlate::show(bool grow) {
    m_scaleState = grow ? 0 : 1;
    m_scaleTime = 0.0f;
}

// Leaves the ships, the held point, the last destination and the scale as they are. As the scale
// state survives, a shrink begun by show(false) goes on being drawn after the plate is hidden
// here.
void PiePlate::reset() {
    m_state = kHidden;
    m_heightMode = m_angleMode = false;
    m_allowMouseOver = false;
    m_showDestination = true;
    m_shape = kDisc;
    m_height = 0.0f;
    m_boxAngle = 0.0f;
    m_lockXZ = false;
    m_highlightedFoot = {};
    m_feet.clear();
}

void PiePlate::setShips(const Selection& ships) {
    m_ships = ships;
}

void PiePlate::setHoldPlanarPoint(bool on) {
    // The offset is taken just when the hold begins. With the centre at x 100 and the point at 150
    // it is 50, so when the centre moves to 120, update() puts the point at 170. Repeated calls
    // don't disturb it.
    if (on && !m_holdPlanarPoint)
        m_planarOffset = m_planarDestination - m_centre;
    m_holdPlanarPoint = on;
}

// The coordinates are ignored when the lock is turned off. While it is on, update() puts them over
// whatever the mouse or a held point gave.
void PiePlate::setLockXZ(bool on, float x, float z) {
    m_lockXZ = on;
    if (on) {
        m_lockX = x;
        m_lockZ = z;
    }
}

// Turns the destination around the vertical axis through the centre by the box angle, in degrees.
// At -90 an offset of (10, h, 0) becomes (0, h, 10). The result is the corner that drawBox()
// numbers 5, so the signs here and there must agree.
vector3 PiePlate::getBoxCorner() const {
    const vector3 d = m_destination - m_centre;
    const float theta = m_boxAngle * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    return m_centre + vector3(c * d.x + s * d.z, d.y, -s * d.x + c * d.z);
}

// Takes over the highlighted foot's position, and its height above the plane. The next update()
// builds the destination anew from the planar point, so x and z last until then while the height
// stays. Call it after the update whose destination it should replace.
void PiePlate::snapToHighlightedFoot() {
    if (m_highlightedFoot.radius <= 0.0f || m_shape != kDisc)
        return;
    m_destination = m_highlightedFoot.position;
    m_height = m_destination.y - m_planarDestination.y;
}

// Uses the middle of the box around the ships rather than their mean, so a cluster on one side
// doesn't pull it: x values of 0, 0 and 30 give 15, not 10. Without ships the last centre stays.
void PiePlate::updateCentre() {
    bool any = false;
    vector3 low;
    vector3 high;
    for (const Sob* sob : m_ships) {
        const vector3& p = getInterpolatedPosition(*sob);
        if (!any) {
            low = high = p;
            any = true;
            continue;
        }
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    if (any)
        m_centre = (low + high) * 0.5f;
}

void PiePlate::update(float mouseX, float mouseY, Camera& camera) {
    const InputInterface* input = InputInterface::i();
    update(mouseX, mouseY, camera, input ? input->getMouseMovement().y : 0.0f);
}

// One of three inputs acts in a call: the box angle, the height, or the picked point on the plane.
// The lock, the height and the validity tests then apply to whichever it was, so their order after
// the branches matters.
void PiePlate::update(float mouseX, float mouseY, Camera& camera, float mouseMoveY) {
    if (m_holdPlanarPoint)
        m_planarDestination = m_centre + m_planarOffset;
    if (m_angleMode && m_shape == kBox) {
        m_boxAngle = std::clamp(m_boxAngle + s_tweaks.boxAngleFactor * mouseMoveY, kMinBoxAngle, kMaxBoxAngle);
    } else if (m_heightMode) {
        // Scales with the eye's distance from the planar point, so a mouse movement that lifts by
        // 10 at one distance lifts by 20 at twice that distance.
        m_height += (camera.getEyePosition() - m_planarDestination).length() * s_tweaks.heightFactor * mouseMoveY;
        // A box reaches as far below the centre as above it, so a negative height would describe
        // the same box again.
        if (m_shape == kBox && m_height < 0.0f)
            m_height = 0.0f;
    } else if (!m_holdPlanarPoint) {
        m_mouseX = mouseX;
        m_mouseY = mouseY;
        const vector3 eye = camera.getEyePosition();
        const vector3 far = eye + camera.getPickDirection(mouseX, mouseY) * (m_maxMoveDistance * kPickRayFactor);
        const float plane = m_centre.y;
        const bool crosses = (eye.y > plane && far.y <= plane) || (eye.y <= plane && far.y >= plane);
        if (crosses && far.y != eye.y) {
            // The fraction of the ray at which it meets the plane: an eye at height 100 and a far
            // end at -300 over a plane at 0 give -100 / -400 = 0.25. The height is then set
            // outright to shed rounding.
            const float t = (plane - eye.y) / (far.y - eye.y);
            m_planarDestination = eye + (far - eye) * t;
            m_planarDestination.y = plane;
        } else {
            // Also a ray that runs in the plane: its far point lies in it.
            m_planarDestination = {far.x, plane, far.z};
        }
    }
    if (m_lockXZ) {
        m_planarDestination.x = m_lockX;
        m_planarDestination.z = m_lockZ;
    }
    m_destination = m_planarDestination;
    m_destination.y += m_height;
    // The clip works on a copy, and just its result is kept. The destination itself isn't pulled
    // back; it is marked invalid and drawn in that colour.
    vector3 clipped = m_destination;
    m_invalidDestination = Universe::instance().clipToWorldBounds(clipped);
    // A rally point nearer to the centre than the minimum is invalid too; one at exactly that
    // distance is not. The height counts in this distance.
    if (m_orderType == kRallyPointOrder &&
        (m_destination - m_centre).length() < ITweak::i()->parade.rallyPointMinDistance)
        m_invalidDestination = true;
    // Brings the planar point back to the centre's present height, which picking, feet and the
    // height are all measured from.
    m_planarDestination = {m_destination.x, m_centre.y, m_destination.z};
    if (!m_holdPlanarPoint)
        m_planarOffset = m_planarDestination - m_centre;
}

// Returns whether there is anything to draw, and moves the scale by the period. A hidden plate
// goes on just while it shrinks. With a growing time of 0.5 seconds, 0.2 seconds in give a scale
// of 0.4; the same times when shrinking give 0.6.
bool PiePlate::advanceScale(float period) {
    if (m_state == kHidden && m_scaleState != 1)
        return false;
    if (m_scaleState == 0) {
        m_scaleTime += period;
        // A time of zero or less finishes at once, which also keeps it out of the division below.
        if (s_tweaks.scaleUpTime <= 0.0f || m_scaleTime >= s_tweaks.scaleUpTime) {
            m_scaleTime = std::max(s_tweaks.scaleUpTime, 0.0f);
            m_scaleState = 2;
            m_scale = 1.0f;
        } else {
            m_scale = m_scaleTime / s_tweaks.scaleUpTime;
        }
    } else if (m_scaleState == 1) {
        m_scaleTime += period;
        if (s_tweaks.scaleDownTime <= 0.0f || m_scaleTime >= s_tweaks.scaleDownTime) {
            m_scaleTime = std::max(s_tweaks.scaleDownTime, 0.0f);
            m_scaleState = 2;
            m_scale = 0.0f;
            return m_state != kHidden;
        }
        m_scale = 1.0f - m_scaleTime / s_tweaks.scaleDownTime;
    } else {
        // Once settled the scale follows the state alone, whatever the last change had left in it.
        m_scale = m_state == kHidden ? 0.0f : 1.0f;
    }
    return true;
}

// Objects close to the plane get no foot. The radius is fitted to the screen at the point on the
// plane, where the circle is drawn, but the foot keeps the object's own position so that a snap
// can take its height.
void PiePlate::offerFoot(const vector3& position, float radius, const matrix4& view, const matrix4& projection) {
    const float plane = m_centre.y;
    if (std::abs(position.y - plane) < s_tweaks.shipCloseToPlaneDistance)
        return;
    float r = radius;
    int count = 0;
    screenClampedRadius({position.x, plane, position.z}, radius, view, projection, r, count);
    m_feet.offer(position, r);
}

bool PiePlate::chooseHighlightedFoot() {
    m_highlightedFoot = {};
    if (m_shape != kDisc)
        return false;
    m_bestFootDistance = 0.0f;
    bool found = false;
    for (const PiePlateFoot& foot : m_feet.list()) {
        // The distance is the sum of the x and z differences, not the straight line. A foot 3 and
        // 4 away counts as 7 and needs a radius above 7 to be chosen. On a tie the earlier foot in
        // the list stays.
        const float d =
            std::abs(foot.position.x - m_planarDestination.x) + std::abs(foot.position.z - m_planarDestination.z);
        if (foot.radius > d && (!found || d < m_bestFootDistance)) {
            m_highlightedFoot = foot;
            m_bestFootDistance = d;
            found = true;
        }
    }
    return found;
}

void PiePlate::gatherFeet(const Camera& camera, const matrix4& projection) {
    const matrix4& view = camera.getView();
    // Without a local player the index is -1, and it is still passed on to the visibility tests.
    const int local = Universe::instance().getLocalPlayer() ? Universe::instance().getLocalPlayer()->getIndex() : -1;
    if (Viewer* viewer = Viewer::instance())
        for (const auto& [id, squadron] : Universe::instance().getSquadrons())
            if (showsFoot(*squadron, *viewer, camera, local)) {
                const Viewer::RenderBounds& bounds = viewer->updateRenderBounds(*squadron);
                offerFoot(bounds.centre, bounds.radius, view, projection);
            }
    // Near groups show a foot for each member, far ones one for the whole group.
    const vector3 eye = camera.getEyePosition();
    const auto offerGroup = [&](const Selection& members, const vector3& centre, float radius) {
        if (members.empty())
            return;
        // The distance is measured to the first member, not to the group's centre, so the order of
        // the members can decide which form a wide group takes.
        if ((getInterpolatedPosition(*members.front()) - eye).length() >= s_tweaks.blobThreshold) {
            offerFoot(centre, radius, view, projection);
            return;
        }
        for (const Sob* member : members)
            offerFoot(getInterpolatedPosition(*member), member->getBoundingRadius(), view, projection);
    };
    if (SensorsManager::isUp())
        for (const auto& blob : SensorsBlobs::current().blobs()) {
            const int members = blob->ownCount + blob->alliedCount + blob->enemyCount + blob->resourceCount;
            // A group whose four counts are all zero gets no foot even if it holds objects, and
            // the visibility of its first object decides for the whole group.
            if (members > 0 && !blob->objects.empty() &&
                blob->objects.front()->getVisibility().getState(local) != VisibilityState::Unknown)
                offerGroup(blob->objects, blob->centre, blob->displayRadius);
        }
    for (const auto& [name, group] : DustCloudGroupManager::instance().getGroups())
        offerGroup(group->getDustClouds(), group->getPosition(), group->getRadius());
}

// The scale advances before the table is looked up, so its time runs on even when nothing can be
// drawn. While the plate shrinks after being hidden, the circle and the disc's cross are drawn
// without feet, destination or fill.
void PiePlate::render(Camera& camera, const matrix4& projection) {
    if (!advanceScale(Task::getCurrentPeriod()))
        return;
    const rndTable* gl = table();
    if (!gl)
        return;
    const ScopedState blend(*gl, RenderState::Blend, true);
    const ScopedState lighting(*gl, RenderState::Lighting, false);
    const ScopedState texture(*gl, RenderState::Texture0, false);
    // The blend factors are put back by hand at the end, unlike the scoped states above. A return
    // added in between would have to restore them as well.
    const BlendFactor source = gl->getBlendSource();
    const BlendFactor dest = gl->getBlendDest();
    gl->setBlendSource(BlendFactor::SrcAlpha);
    gl->setBlendDest(BlendFactor::InvSrcAlpha);

    // The order type indexes the colour tables, so values outside them are brought to the nearest
    // end.
    const std::size_t order = std::size_t(std::clamp(m_orderType, 0, kOrderTypeCount - 1));
    // Separate discs take their size from the eye's distance: at 2000 and half scale the radius is
    // 750. Otherwise the rim passes through the planar destination once the scale is 1.
    const float base = s_tweaks.separateDiscs ? 0.75f * (camera.getEyePosition() - m_centre).length()
                                              : (m_planarDestination - m_centre).length();
    m_radius = m_scale * base;
    const vector4 inner = halfAlpha(s_tweaks.innerColour[order], !m_showDestination);
    const vector4 range = halfAlpha(s_tweaks.rangeColour[order], !m_showDestination);
    drawCircle(m_centre, m_radius, s_tweaks.piePieces, inner);
    if (m_shape == kDisc) {
        drawLine3D(m_centre + vector3(m_radius, 0, 0), m_centre - vector3(m_radius, 0, 0), inner, inner);
        drawLine3D(m_centre + vector3(0, 0, m_radius), m_centre - vector3(0, 0, m_radius), inner, inner);
    }
    if (m_state == kShown) {
        // Must be read before chooseHighlightedFoot() replaces the highlight, or the sound in
        // drawFeet() couldn't tell a new highlight from a lasting one.
        const bool hadHighlight = m_highlightedFoot.radius > 0.0f;
        gatherFeet(camera, projection);
        chooseHighlightedFoot();
        drawFeet(hadHighlight);
        if (m_showDestination)
            drawDestination(camera, projection);
        if (m_shape == kDisc)
            drawDisc(range);
        else
            drawBox(inner, range);
    }
    gl->setBlendSource(source);
    gl->setBlendDest(dest);
}

void PiePlate::drawFeet(bool hadHighlight) {
    const float plane = m_centre.y;
    for (const PiePlateFoot& foot : m_feet.list()) {
        // The highlight is a copy of a foot, so it is found again by its values. Feet with the
        // same position and radius light up together.
        const bool lit = m_highlightedFoot.radius > 0.0f && foot.position == m_highlightedFoot.position &&
                         foot.radius == m_highlightedFoot.radius;
        const vector3 onPlane{foot.position.x, plane, foot.position.z};
        const vector4& planeColour = lit ? s_tweaks.moveToPlanarDiscColour : s_tweaks.shipOnPlaneColour;
        const vector4& topColour = lit ? s_tweaks.moveToDiscColour : s_tweaks.shipOnPlaneColour;
        drawCircle(onPlane, foot.radius, s_tweaks.piePieces, planeColour);
        drawLine3D(foot.position, onPlane, topColour, planeColour);
    }
    // Plays when a highlight appears after a frame without one; passing straight from one foot to
    // another is silent.
    if (m_highlightedFoot.radius > 0.0f && !hadHighlight)
        if (SoundManager* sound = SoundManager::instance())
            sound->play2D(kHighlightSound);
    // The feet are gathered afresh for each frame, so the list must be emptied once they are
    // drawn.
    m_feet.clear();
}

void PiePlate::drawDestination(const Camera& camera, const matrix4& projection) {
    const vector4& top = m_invalidDestination ? s_tweaks.invalidDestinationColour : s_tweaks.moveToDiscColour;
    const vector4& planar = m_invalidDestination ? s_tweaks.invalidDestinationColour : s_tweaks.moveToPlanarDiscColour;
    const bool offPlane = std::abs(m_height) > kOffPlaneHeight && m_shape == kDisc;
    const matrix4& view = camera.getView();
    float r = 0.0f;
    int count = 0;
    // The size found at the planar point serves for the raised circle too, so both circles match
    // and the line between their edges stands upright.
    screenClampedRadius(m_planarDestination, markerBaseRadius(*this), view, projection, r, count);
    drawCircle(m_planarDestination, r, count, offPlane ? planar : top);
    // The lines end on the edge of the circles that faces the centre, which keeps the inside of
    // the rings free.
    const vector3 q1 = pointTowardHorizontal(m_centre, m_planarDestination, r);
    const vector3 q2 = pointTowardHorizontal(m_centre, m_destination, r);
    if (offPlane) {
        drawCircle(m_destination, r, count, top);
        drawLine3D(m_centre, q1, planar, planar);
        drawLine3D(m_centre, q2, top, top);
        drawLine3D(q1, q2, planar, top);
    } else {
        drawLine3D(m_centre, q1, top, top);
    }
    float sx = 0.0f;
    float sy = 0.0f;
    FontSystem* fonts = FontSystem::instance();
    // Tested before any font state changes, so leaving here needs nothing undone.
    if (!fonts || !projectsIntoScreen(m_destination, view, projection, sx, sy))
        return;
    const std::string text = distanceLabel((m_destination - m_centre).length(), m_absoluteDistances);
    fonts->stateSaver(true);
    fonts->setAll(true);
    if (fonts->loadBitmapFont("default"))
        fonts->setFont("default");
    fonts->setColour(kLabelColour);
    const vector2 size = fonts->getPrintSize(text);
    // Turns -1 to 1 into 0 to 1 and centres the text on the point: a point in the middle and a
    // text 0.1 wide start at 0.45.
    const float x = (sx + 1.0f) / 2.0f - size.x / 2.0f;
    const float y = (sy + 1.0f) / 2.0f + size.y / 2.0f;
    fonts->print(x, y, text);
    if (m_orderType == kHyperspaceOrder) {
        std::u16string cost;
        // The shift drops the lowest ten bits, so 5000 is shown as 4. The digits are plain ASCII
        // and can be widened one at a time.
        for (char c : std::to_string(m_hyperspaceCost >> 10))
            cost.push_back(char16_t(c));
        cost += u" ";
        cost += m_costUnitText;
        fonts->print(x, y + size.y, cost);
    }
    fonts->setAll(false);
    fonts->stateSaver(false);
}

// The first point is the centre, with an alpha of 0, so the colour fades in from there to the rim.
void PiePlate::drawDisc(const vector4& rangeColour) {
    std::vector<FatVertex> fan;
    fan.reserve(m_discPoints.size());
    for (std::size_t i = 0; i < m_discPoints.size(); ++i) {
        vector4 colour = rangeColour;
        if (i == 0)
            colour.w = 0.0f;
        fan.push_back(vertex(m_centre + m_discPoints[i] * m_radius, colour));
    }
    drawVertices(PrimitiveType::TriangleFan, fan);
}

// The centre lies in the middle of the box. Side a runs along the direction to the destination and
// b across it, with lengths of twice the distance times the cosine and sine of the angle. At -45
// degrees the base is a square; at 0 or -90 one side vanishes and the box is flat.
void PiePlate::drawBox(const vector4& innerColour, const vector4& rangeColour) {
    const vector3 d{m_destination.x - m_centre.x, 0.0f, m_destination.z - m_centre.z};
    const vector3 p{-d.z, 0.0f, d.x};
    const float h = m_destination.y - m_centre.y;
    const float theta = m_boxAngle * std::numbers::pi_v<float> / 180.0f;
    const vector3 a = d * (2.0f * std::cos(theta));
    const vector3 b = p * (2.0f * std::sin(theta));
    const vector3 c{0.0f, 2.0f * h, 0.0f};
    const vector3 o = m_centre - (a + b + c) * 0.5f;
    // Corners by bits: 1 adds a, 2 adds b, 4 adds c.
    auto corner = [&](int bits) {
        return o + ((bits & 1) ? a : vector3()) + ((bits & 2) ? b : vector3()) + ((bits & 4) ? c : vector3());
    };
    // Each fan covers the three faces that meet at its first corner, 0 here and the opposite
    // corner 7 below. Together they cover all six faces with 12 triangles.
    static constexpr int kRingNear[] = {0, 1, 3, 2, 6, 4, 5, 1};
    static constexpr int kRingFar[] = {7, 6, 4, 5, 1, 3, 2, 6};
    std::vector<FatVertex> fan;
    for (int bits : kRingNear)
        fan.push_back(vertex(corner(bits), rangeColour));
    drawVertices(PrimitiveType::TriangleFan, fan);
    fan.clear();
    for (int bits : kRingFar)
        fan.push_back(vertex(corner(bits), rangeColour));
    drawVertices(PrimitiveType::TriangleFan, fan);
    // Two loops draw the faces at either end of b, and the lines after them join their corners
    // along b, making up the 12 edges.
    for (int face : {0, 2}) {
        std::vector<FatVertex> loop;
        for (int bits : {0, 1, 5, 4})
            loop.push_back(vertex(corner(bits | face), innerColour));
        drawVertices(PrimitiveType::LineLoop, loop);
    }
    for (int bits : {0, 1, 4, 5})
        drawLine3D(corner(bits), corner(bits | 2), innerColour, innerColour);
}

// Gives a point from 0 to 1 across the screen. A planar destination off the screen is drawn in
// towards the middle, provided the centre is visible and the destination lies in front of the
// camera. Otherwise the last mouse position that update() picked with is given, and the result is
// false.
bool PiePlate::getDestinationScreenPoint(float& x, float& y, const matrix4& view, const matrix4& projection) const {
    float sx = 0.0f;
    float sy = 0.0f;
    if (projectsIntoScreen(m_planarDestination, view, projection, sx, sy)) {
        x = (sx + 1.0f) / 2.0f;
        y = (sy + 1.0f) / 2.0f;
        return true;
    }
    float cx = 0.0f;
    float cy = 0.0f;
    if (!projectsIntoScreen(m_centre, view, projection, cx, cy) ||
        !project(m_planarDestination, view, projection, sx, sy)) {
        x = m_mouseX;
        y = m_mouseY;
        return false;
    }
    const CameraSettings* camera = CameraSettings::instance();
    const float zoneX = camera ? camera->panHorizontalZone : 0.0f;
    const float zoneY = camera ? camera->panVerticalZone : 0.0f;
    float k = 1.0f;
    bool any = false;
    if (sx != 0.0f) {
        // Finds the factor that brings the point to the limit on this axis; the smaller of the two
        // keeps it within both. With zones of 0.05 the limit is 0.8, so (2, 0.5) has factors 0.4
        // and 1.6 and becomes (0.8, 0.2), or (0.9, 0.6) on the screen.
        k = std::copysign(1.0f - 4.0f * zoneX, sx) / sx;
        any = true;
    }
    if (sy != 0.0f) {
        const float ky = std::copysign(1.0f - 4.0f * zoneY, sy) / sy;
        k = any ? std::min(k, ky) : ky;
    }
    x = (sx * k + 1.0f) / 2.0f;
    y = (sy * k + 1.0f) / 2.0f;
    return true;
}

// Drawing helpers

void circlePoints(const vector3& centre, const matrix3& basis, float radius, std::vector<vector3>& out, int count,
                  float turns) {
    // Clears the list even when no points are asked for. The end of the arc is not repeated: 4
    // points over one turn lie 90 degrees apart and stop at 270, which suits a line loop.
    out.clear();
    if (count <= 0)
        return;
    const float step = turns * 2.0f * std::numbers::pi_v<float> / float(count);
    for (int i = 0; i < count; ++i) {
        const float a = float(i) * step;
        out.push_back(centre + basis * vector3(std::cos(a) * radius, 0.0f, std::sin(a) * radius));
    }
}

void horizontalCirclePoints(const vector3& centre, float radius, std::vector<vector3>& out, int count, float turns) {
    circlePoints(centre, matrix3(), radius, out, count, turns);
}

void drawCircleInPlane(const vector3& centre, const matrix3& basis, float radius, int count, const vector4& colour) {
    std::vector<vector3> points;
    circlePoints(centre, basis, radius, points, count, 1.0f);
    std::vector<FatVertex> loop;
    loop.reserve(points.size());
    for (const vector3& p : points)
        loop.push_back(vertex(p, colour));
    drawVertices(PrimitiveType::LineLoop, loop);
}

void drawCircle(const vector3& centre, float radius, int count, const vector4& colour) {
    drawCircleInPlane(centre, matrix3(), radius, count, colour);
}

void drawLine3D(const vector3& from, const vector3& to, const vector4& fromColour, const vector4& toColour) {
    drawVertices(PrimitiveType::Lines, {vertex(from, fromColour), vertex(to, toColour)});
}

// Gives the point at a distance from the second point towards the first, at the second's height.
// From (0, 50, 0) to (10, 5, 0) with 2 it is (8, 5, 0). If one is straight above the other there
// is no direction, and the second point comes back unchanged.
vector3 pointTowardHorizontal(const vector3& from, const vector3& to, float distance) {
    vector3 d{from.x - to.x, 0.0f, from.z - to.z};
    const float length = d.length();
    if (length <= 0.0f)
        return to;
    return to + d * (distance / length);
}

// Does the same in a tilted plane by dropping the part of the offset that stands out of it. The
// basis's first and third columns must be at right angles and of unit length for the projection to
// hold.
vector3 pointTowardInPlane(const vector3& from, const vector3& to, float distance, const matrix3& basis) {
    const vector3 d = from - to;
    const vector3 u = basis.column(0);
    const vector3 w = basis.column(2);
    const vector3 inPlane = u * d.dot(u) + w * d.dot(w);
    const float length = inPlane.length();
    if (length <= 0.0f)
        return to;
    return to + inPlane * (distance / length);
}

// The largest bounding radius among the ships, but at least the minimum, which is also the answer
// without ships.
float markerBaseRadius(const PiePlate& plate) {
    float radius = kMinMarkerRadius;
    for (const Sob* sob : plate.getShips())
        radius = std::max(radius, sob->getBoundingRadius());
    return radius;
}

// Keeps a circle's size on screen between the two tweaked limits by changing its radius in the
// world. If a point is behind the camera or the size comes out as zero, the radius is returned as
// given, so the outputs are set before those tests.
void screenClampedRadius(const vector3& point, float radius, const matrix4& view, const matrix4& projection,
                         float& outRadius, int& outCount) {
    const PiePlate::Tweaks& t = PiePlate::tweaks();
    outRadius = radius;
    outCount = t.piePieces;
    // A step along the camera's right-hand axis shows the radius at its full width, however the
    // camera is turned.
    const vector3 side = view.row(0).xyz() * radius;
    float x0 = 0.0f;
    float x1 = 0.0f;
    float y = 0.0f;
    if (!project(point, view, projection, x0, y) || !project(point + side, view, projection, x1, y))
        return;
    // The screen is 2 wide in these coordinates, so half the difference is a share of its width.
    // With a largest size of 0.1, a circle of radius 100 that measures 0.2 is cut to 50.
    float s = std::abs(x1 - x0) * 0.5f;
    if (!(s > 0.0f))
        return;
    if (s > t.circleSizeMax) {
        outRadius *= t.circleSizeMax / s;
        // The test below must see the reduced size, or it would scale by a stale one. Should the
        // limits cross, the smallest size wins.
        s = t.circleSizeMax;
    }
    if (s < t.circleSizeMin)
        outRadius *= t.circleSizeMin / s;
}

// Rounds to whole metres, then cuts rather than rounds to the coarser step: 87 gives 87m, 1299
// gives 1200m and 12999 gives 12km. With absolute set, the last is 12999m.
std::string distanceLabel(float distance, bool absolute) {
    const int n = int(distance + 0.5f);
    char text[32];
    if (absolute || n < 100)
        std::snprintf(text, sizeof text, "%dm", n);
    else if (n < 10000)
        std::snprintf(text, sizeof text, "%d00m", n / 100);
    else
        std::snprintf(text, sizeof text, "%dkm", n / 1000);
    return text;
}
