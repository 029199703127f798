// How CameraCommand pans, flies and keeps out of ships.
#include "SimVis/Camera/CameraCommand.h"

#include "Math/Intersect.h"
#include "Sim/Task/TimerMap.h"
#include "Sim/Universe.h"
#include "SimVis/Camera/CameraSettings.h"
#include "SimVis/View/DrawnPose.h"
#include "SimVis/View/SobDrawing.h"
#include "Sob/Sob.h"

#include <algorithm>

namespace {

// Compared with the sum of the offset's three components, not with its length.
constexpr float kPanThreshold = 1.0f;
constexpr float kPanTrackSpeed = 0.05f;
/// How far the near plane stays from a ship's box.
constexpr float kClearance = 10.0f;

/// From 0 to 1, starting and ending at rest.
float ease(float fraction) {
    return 0.5f * (1.0f - Math::cos(kPi * fraction));
}

// Flights and timed moves hold their place while the last delta is zero.
bool isClockStopped() {
    return TimerMap::instance()->getLastDelta() == 0.0f;
}

// Turns the point into the box's own axes, where the box is upright and a plain range test on each
// axis will do.
bool isInsideBox(const OBB& box, float margin, const vector3& point) {
    const vector3 reach = box.halfExtents + vector3::all(margin);
    return AABB{-reach, reach}.contains(box.axes.toLocal(point - box.centre));
}

/// How far from `target` the segment first meets the box.
std::optional<float> firstHitDistance(const vector3& from, const vector3& to, const OBB& box, const vector3& target) {
    const SurfaceCrossings hits = segmentIntersectionsOBB(lineSegment::between(from, to), box);
    return hits ? std::optional(distance(hits.points[0], target)) : std::nullopt;
}

}  // namespace

bool CameraCommand::isPanning() const {
    return dot(m_panOffset.abs(), vector3::all(1.0f)) > kPanThreshold;
}

// Input only adds to m_panOffset; applyPan() pays that out as movement. A pan that starts on a
// group first swaps it for a point at the same target.
void CameraCommand::pan(float dt, float vertical, float horizontal) {
    const CameraSettings& settings = *CameraSettings::instance();
    if (vertical == 0.0f && horizontal == 0.0f) {
        if (settings.panAccelTime > 0.0f)
            m_panTime = std::max(m_panTime - settings.panDecelTime * dt / settings.panAccelTime, 0.0f);
        return;
    }

    const bool starting = !isPanning();
    const bool leavesGroup = starting && focus().isSelection;
    if (leavesGroup)
        focusOnPoint(focus().state.target);
    // One axis that keeps its sign is enough: going from straight up to up and right does not
    // restart the ramp.
    const bool keepsDirection = vertical * m_lastPanInput.y > 0.0f || horizontal * m_lastPanInput.x > 0.0f;
    m_lastPanInput = {horizontal, vertical};

    // The farther out the camera is, the farther along the ramp of speed it starts.
    if (starting || !keepsDirection) {
        const float scale = std::max(m_camera.getDistance(), leavesGroup ? 0.0f : settings.panUnfocussedDistance);
        // With a ramp of 2 seconds, a scale of 500 and a largest distance of 1000, the pan starts
        // 1 second along.
        m_panTime = settings.panAccelTime * scale / m_camera.getMaxDistance();
    }
    m_panOffset += panDirection(vertical, horizontal) * (panSpeed() * dt);
    m_panTime += dt;
}

vector3 CameraCommand::panDirection(float vertical, float horizontal) const {
    using Model = CameraSettings::PanModel;
    using Action = CameraSettings::PanModifierAction;
    const CameraSettings& settings = *CameraSettings::instance();

    vector3 ahead = settings.panModel == Model::Up ? m_camera.getUp() : m_camera.getForward();
    if (settings.panModel == Model::ForwardLocked) {
        // When the view rises more steeply than the factor allows, vertical input is reversed.
        // Dropping the height afterwards keeps the pan level.
        if (ahead.y > settings.panUnderFactor)
            ahead = -ahead;
        ahead.y = 0.0f;
    }
    if (settings.isPanModifierHeld() && settings.panModifierAction == Action::UpWorld)
        ahead = vector3::unitY();
    else if (settings.isPanModifierHeld() && settings.panModifierAction == Action::UpCamera)
        ahead = m_camera.getUp();

    // The lengths are set after the flattening, so a steep view costs no speed. The inputs carry
    // the sign, which picks the side.
    return ahead.withLength(vertical) + m_camera.getRight().scaled({1, 0, 1}).withLength(horizontal);
}

// Full speed grows with the camera's largest distance. Halfway along the ramp a curve of 2 gives a
// quarter of it, before the limits apply. With a ramp time of zero the division is skipped and the
// speed is full at once.
float CameraCommand::panSpeed() const {
    const CameraSettings& settings = *CameraSettings::instance();
    const float ramp =
        m_panTime < settings.panAccelTime ? Math::pow(m_panTime / settings.panAccelTime, settings.panAccelCurve) : 1.0f;
    return clampRef(settings.panSpeedFactor * ramp * m_camera.getMaxDistance(), settings.minPanSpeed,
                    settings.maxPanSpeed);
}

vector3 CameraCommand::applyPan(float dt) {
    vector3 movement;
    if (!isPanning())
        return movement;
    for (int steps = m_panClock.takeSteps(SpringClock::kDefaultRate, dt); steps > 0; --steps) {
        for (int axis = 0; axis < 3; ++axis)
            smoothStep(movement[axis], m_panVelocity[axis], m_panOffset[axis], kPanTrackSpeed);
    }
    // What was moved comes off the offset, so that only the part still owed is left for the next
    // frame.
    m_panOffset -= movement;
    return movement;
}

// Returns the part of the movement that keeps the focus point in the world. At x = 900 with an
// extent of 1000, a movement of 300 becomes 100.
vector3 CameraCommand::clampPanToWorld(const vector3& movement) const {
    const vector3& extent = Universe::instance().getWorldBoundsInner();
    vector3 point = focus().point + movement;
    point.clampComponents(-extent, extent);
    return point - focus().point;
}

void CameraCommand::flyToSob(const Sob& sob, float distance, float buffer, float seconds) {
    flyTo(sob.getPosition(), clampCameraDistance(sob, distance), buffer, seconds, sob.getSobID(), false);
}

// Measures the trip from the eye to its place beside the object and turns the speed into seconds.
// A trip within the buffer, or a speed that is not above zero, gives zero seconds, which makes
// flyTo() jump.
void CameraCommand::flyToSobAtSpeed(const Sob& sob, float distance, float buffer, float speed, bool userControl) {
    distance = clampCameraDistance(sob, distance);
    const vector3& eye = m_camera.getEyePosition();
    const float length = ::distance(eye, sob.getPosition() + (eye - focus().state.target).withLength(distance));
    const float seconds = length > buffer && speed > 0.0f ? length / speed : 0.0f;
    flyTo(sob.getPosition(), distance, buffer, seconds, sob.getSobID(), userControl);
}

// Keeps the viewing direction: the offset from target to eye is only scaled to the new distance.
// Without a positive time, or with a trip no longer than the buffer, the camera is placed at once
// and follows the object if it lives.
void CameraCommand::flyTo(const vector3& position, float distance, float buffer, float seconds, const SobID& sob,
                          bool userControl) {
    const vector3 eye = m_camera.getEyePosition();
    const vector3 offset = (eye - focus().state.target).withLength(m_camera.clampDistance(distance));
    const float length = ::distance(eye, position + offset);
    // The earlier flight must end before the new one is recorded, because it puts back the float
    // setting that the new one is to remember.
    if (m_flight)
        endFlight();

    if (seconds > 0.0f && length > buffer) {
        const std::uint32_t timer = TimerMap::instance()->startTimer(seconds);
        m_flight = {sob, position, offset, timer, seconds * 1000.0f, length, m_camera.setFloatEnabled(false)};
        focus().state.autoMove = true;
        focus().state.userControl = userControl;
        return;
    }
    useCameraPoint({position, position + offset});
    if (Sob* living = sob.getLiving()) {
        focus().followAlone(*living);
        m_followContinuous = false;
    }
}

// Tells whether a flight is still under way, which holds for a stopped clock too.
bool CameraCommand::updateFlyTo() {
    if (m_flight && !focus().state.autoMove)
        endFlight();  // the player has taken over
    if (!m_flight || isClockStopped())
        return m_flight.has_value();

    CameraFlight& flight = *m_flight;
    // If the object is gone, the flight goes on to the last position it had.
    Sob* const sob = flight.sob.getLiving();
    if (sob)
        flight.position = getInterpolatedPosition(*sob);
    const float remaining = TimerMap::instance()->getRemaining(flight.timer);
    const vector3 destination = flight.position + flight.offset;
    // The distance left follows from the time left, so a moving object is still reached on time.
    // With 1000 to fly and three quarters of the time left, ease(0.75) is about 0.854 and the eye
    // is put 854 from its destination.
    const float stillToGo = flight.length * ease(remaining / flight.milliseconds);
    const vector3 eye = destination - (destination - m_camera.getEyePosition()).withLength(stillToGo);
    // Target and eye move together by the fixed offset, so the view does not turn during the
    // flight.
    useCameraPoint({eye - flight.offset, eye}, remaining > 0.0f, focus().state.userControl);
    if (remaining > 0.0f)
        return true;

    if (sob)
        focus().followAlone(*sob);
    m_followContinuous = false;
    endFlight();
    return false;
}

// Needs a flight to be present, and reads its saved setting before the reset.
void CameraCommand::endFlight() {
    m_camera.setFloatEnabled(m_flight->floatWasEnabled);
    focus().state.userControl = true;
    m_flight.reset();
}

void CameraCommand::startTimedMove(const Shot& from, const Shot& to, float seconds) {
    m_timedMove = {from, to, seconds};
    useCameraPoint(from, true, false);
    m_scriptedMove = true;
}

void CameraCommand::updateTimedMove(float dt) {
    if (!m_timedMove || isClockStopped())
        return;
    auto& [from, to, duration, elapsed] = *m_timedMove;
    elapsed += dt;
    // A cleared autoMove ends the move just as the elapsed time does: either way the camera lands
    // on the last shot.
    if (elapsed < duration && focus().state.autoMove) {
        const float way = ease(elapsed / duration);
        useCameraPoint({vector3::lerp(from.target, to.target, way), vector3::lerp(from.eye, to.eye, way)}, true, false);
        return;
    }
    // `to` refers into m_timedMove, so it has to be used before the reset.
    useCameraPoint(to);
    m_timedMove.reset();
    m_scriptedMove = false;
}

// Gives the first match in the order of the search, not the nearest ship, or null.
const Sob* CameraCommand::findShipAtEye(float margin) const {
    const vector3& eye = m_camera.getEyePosition();
    std::vector<Sob*> near;
    Universe::instance().findSobsInSphere({eye, kClearance}, near);
    const auto found = std::ranges::find_if(
        near, [&](const Sob* sob) { return sob->asShip() && isInsideBox(sob->getWorldOBB(), margin, eye); });
    return found == near.end() ? nullptr : *found;
}

/// Backs out of a ship that the eye has entered; or, for a player who is zooming in past it, comes out in front.
void CameraCommand::checkCollision() {
    const float margin = m_camera.getNearPlane() + kClearance;
    const Sob* ship = findShipAtEye(margin);
    if (!ship)
        return;

    CameraState& goal = focus().state;
    const OBB& box = ship->getWorldOBB();
    const vector3& eye = m_camera.getEyePosition();
    // Reaches out of the box from an eye anywhere within its margin, so both segments below start
    // outside and their first hit is an outer face.
    const vector3 across = (goal.target - eye).withLength(2.0f * (box.halfExtents.length() + margin));

    // Backing out is for a ship that is followed, one that holds the target, or a player who is
    // not zooming in. With a margin of 13 and a rear face 300 from the target, the goal becomes
    // 313. If that exceeds the largest distance, the front is tried instead.
    if (focus().selection.contains(ship) || isInsideBox(box, margin, goal.target) || !m_control.isZoomingIn()) {
        const auto behind = firstHitDistance(eye - across, eye + across, box, goal.target);
        if (!behind || goal.distance >= *behind + margin)
            return;
        if (*behind + margin <= m_camera.getMaxDistance())
            return goal.setDistance(*behind + margin);
    }
    const auto inFront = firstHitDistance(eye + across, eye - across, box, goal.target);
    // The face must be farther from the target than the margin, or the new distance would not be
    // positive. A front face at 120 with a margin of 13 gives 107, and the goal is only ever
    // brought closer.
    if (inFront && *inFront > margin && *inFront - margin < goal.distance)
        goal.setDistance(*inFront - margin);
}
