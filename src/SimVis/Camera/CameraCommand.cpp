/*
 * Each frame, execute changes the goal held by the newest focus, lets the camera follow it, runs
 * any timed move and then tells the registered updaters. The focus methods mostly work by pushing
 * an entry on the history or changing the current one, and leave the camera to glide there; the
 * ones that jump also set the camera's own state. A goal's userControl and autoMove flags decide
 * whether the player's input may change it.
 */
#include "SimVis/Camera/CameraCommand.h"

#include "Platform/CmdLine.h"
#include "Rules/Players/Player.h"
#include "Sim/Universe.h"
#include "SimVis/Camera/CameraSettings.h"
#include "Sob/Sob.h"
#include "Util/Text.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

std::unique_ptr<CameraCommand> s_instance;

constexpr float kFirstDistance = 10000.0f;

bool wasPlacedByCommandLine() {
    return std::ranges::any_of(Universe::instance().getFocusPoints(),
                               [](const FocusPoint& point) { return strEqualNoCase(point.name, "FROM_CMD"); });
}

}  // namespace

CameraCommand* CameraCommand::instance() {
    return s_instance.get();
}

bool CameraCommand::startModule() {
    s_instance = std::make_unique<CameraCommand>();
    return true;
}

bool CameraCommand::stopModule() {
    s_instance.reset();
    return true;
}

CameraCommand::CameraCommand() : m_collision(!CmdLine::Exist("screenshotcam")) {
    const CameraSettings& settings = *CameraSettings::instance();
    m_camera.setMinDistance(settings.minDistance);
    m_camera.setMaxDistance(settings.defaultMaxDistance > 0.0f ? settings.defaultMaxDistance : kFirstDistance);
    m_camera.setDistance(kFirstDistance);
    // The goal starts equal to the camera's state, so the first frame has nothing to glide
    // towards.
    focus().state = m_camera.getState();
    if (m_interpolation.load(CameraSettings::kFile))
        m_control.load(CameraSettings::kFile);
}

void CameraCommand::setCameraParams(float fieldOfView, float aspect, float nearPlane, float farPlane) {
    m_camera.setFieldOfView(fieldOfView);
    m_camera.setAspect(aspect);
    m_camera.setNearPlane(nearPlane);
    m_camera.setFarPlane(farPlane);
}

// The list holds bare pointers and owns nothing, so an updater has to be removed before it is
// destroyed. One that isn't listed is ignored.
void CameraCommand::removeExtUpdate(CameraCommandExtUpdate& updater) {
    if (const auto found = std::ranges::find(m_extUpdates, &updater); found != m_extUpdates.end())
        m_extUpdates.erase(found);
}

bool CameraCommand::setCollision(bool on) {
    return std::exchange(m_collision, on);
}

// Only queues a notch; the goal's distance changes when steer next runs the control.
void CameraCommand::zoomClose(bool in) {
    if (focus().state.userControl)
        m_control.requestWheel(in ? CameraControl::Wheel::In : CameraControl::Wheel::Out);
}

int CameraCommand::execute(float dt) {
    steer(dt);
    updateTimedMove(dt);
    // Told last, so that the updaters see the camera after both kinds of move.
    for (CameraCommandExtUpdate* updater : m_extUpdates)
        updater->update(m_camera);
    return kContinue;
}

void CameraCommand::steer(float dt) {
    // Nearly every change of the goal clears its autoMove, so the true value is carried here.
    bool autoMove = focus().state.autoMove;
    if (!autoMove || focus().state.userControl) {
        const vector3 movement = clampPanToWorld(applyPan(dt));
        focus().point += movement;
        m_pannedAmount += movement.lengthSq();
        if (!movement.isZero())
            clampGoalDistance();
    }

    std::optional<float> neededDistance;
    // A scripted move suspends flights, the tracking of the group and the idle timer, so that none
    // of them changes the script's goal.
    if (!m_scriptedMove) {
        autoMove = updateFlyTo();
        neededDistance = focus().updateTarget();
        updateRefocusTimer(dt);
        focus().state.autoMove = autoMove;
    }

    // Taken only now, because the refocus timer may have pushed a new focus and an earlier
    // reference would be to the old one's goal.
    CameraState& goal = focus().state;
    if (m_controlAllowed && (!autoMove || goal.userControl)) {
        const InputInterface& input = *InputInterface::i();
        m_control.update(goal, dt, input.isKeyDown(Key::LeftMouse), input.isKeyDown(Key::RightMouse), m_rotatedAmount);
        // The control clears the flag when the player turns the camera, which ends the automatic
        // move; the carried value has to learn of it.
        autoMove = goal.autoMove;
    }
    clampGoalDistance();
    if (m_collision && !autoMove)
        checkCollision();
    // Comes after the wheel and the clamp, so that neither leaves the goal nearer than the group
    // needs. An empty optional compares less than any number, so without a needed distance nothing
    // changes.
    if (neededDistance > goal.distance)
        goal.setDistance(*neededDistance);
    follow(dt);
    goal.autoMove = autoMove;
}

void CameraCommand::follow(float dt) {
    const CameraFocus& followed = focus();
    if (m_interpolate) {
        // The glide would otherwise trail behind a moving group.
        if (m_followContinuous && followed.isSelection)
            m_camera.setTarget(m_camera.getState().target + followed.state.target - followed.previousTarget);
        m_interpolation.step(m_camera, followed.state, dt);
    } else {
        m_camera.setState(followed.state);
    }
    m_followContinuous = true;
}

void CameraCommand::updateRefocusTimer(float dt) {
    // Runs down only while no group is in focus; any group sets it back to the full delay. Once
    // below zero it stays there, so a refocus that fails is tried again each frame.
    m_refocusTimer = focus().selection.empty() ? m_refocusTimer - dt : kRefocusDelay;
    if (m_refocusTimer < 0.0f)
        refocusOwnShips();
}

void CameraCommand::clampGoalDistance() {
    focus().state.setDistance(m_camera.clampDistance(focus().state.distance));
}

void CameraCommand::cullStragglers(Selection& selection) const {
    selectionCluster(selection, m_camera.getMaxDistance() * CameraSettings::instance()->farClipCullFactor);
}

// Gives up if the goal isn't under user control or a focus point named FROM_CMD exists, so a view
// chosen there isn't taken away. On success the goal is set to the greatest distance.
bool CameraCommand::refocusOwnShips() {
    if (!focus().state.userControl || wasPlacedByCommandLine())
        return false;
    m_panOffset = {};
    Selection ships = Universe::instance().getLocalPlayer()->getOwnedShips();
    cullStragglers(ships);
    if (ships.empty())
        return false;
    m_history.pushFromCurrent(ships).state.setDistance(m_camera.getMaxDistance());
    return true;
}

void CameraCommand::focusOnSelection(const Selection& selection, bool keepSame, bool exact, bool cull) {
    Selection group = selection;
    // Culling works on the copy, so the caller's selection stays whole. If nothing is left, the
    // focus doesn't change.
    if (cull)
        cullStragglers(group);
    if (!group.empty())
        focusOnSelectionCore(group, keepSame, exact);
}

void CameraCommand::focusOnSob(Sob* sob, bool keepSame, bool exact) {
    if (!sob || !focus().state.userControl)
        return;
    Selection alone;
    alone.add(sob);
    focusOnSelectionCore(alone, keepSame, exact);
}

void CameraCommand::focusOnSelectionCore(const Selection& selection, bool keepSame, bool exact) {
    m_panOffset = {};
    // Focusing again on the same group adds no history entry, so cancelFocus doesn't have to step
    // back through repeats.
    const bool again = keepSame && focus().selection.equals(selection);
    if (!again) {
        m_history.pushFromCurrent(selection);
        if (selection.none(isSobMoving))
            focus().holdCurrentTarget();
    }
    // A repeat or an exact focus takes the distance the group needs, or keeps the present one if
    // updateTarget gives none. Otherwise the eye's distance may be kept, but only if no member is
    // culled.
    if (again || exact)
        focus().state.setDistance(focus().updateTarget().value_or(focus().state.distance));
    else if (selection.none([](const Sob* sob) { return sob->isCulled(); }))
        retainDistance();
}

/// For a group that is in view already: the eye may stay as far from it as it is.
void CameraCommand::retainDistance() {
    const CameraSettings& settings = *CameraSettings::instance();
    const float away = distance(focus().state.target, m_camera.getEyePosition());
    // With the camera at distance 5000 and the eye 3000 from the new target, the "closer" setting
    // decides, and if it is on the goal becomes 3000. At 3000 or more, with the camera's distance
    // no greater, the "farther" setting decides.
    if (m_camera.getDistance() > away ? settings.retainDistanceFocusCloser : settings.retainDistanceFocusFarther)
        focus().state.setDistance(away);
}

void CameraCommand::focusOnPoint(const vector3& point) {
    m_panOffset = {};
    m_history.pushFromCurrent(point);
}

void CameraCommand::useCameraPoint(const Shot& shot, bool autoMove, bool userControl) {
    m_panOffset = {};
    CameraState& goal = m_history.push(shot.target).state;
    // Takes the target first and the eye second, in spite of the order in its name.
    goal.setFromEyeAndTarget(shot.target, shot.eye);
    clampGoalDistance();
    // Goal and camera get the same clamped state, so there is no glide.
    m_camera.setState(goal);
    goal.autoMove = autoMove;
    goal.userControl = userControl;
}

void CameraCommand::focusOnSelectionKeepingEye(const Selection& selection) {
    m_history.push(selection);
    snapKeepingEye();
}

void CameraCommand::focusOnPointKeepingEye(const vector3& point) {
    m_history.push(point);
    snapKeepingEye();
}

// The target is refreshed first, since the new distance and angles are measured from it to the
// present eye. The eye stays put unless the clamp acts: 12000 away with a maximum of 10000, it
// ends at 10000.
void CameraCommand::snapKeepingEye() {
    m_panOffset = {};
    focus().updateTarget();
    CameraState& goal = focus().state;
    goal.setFromEyeAndTarget(goal.target, m_camera.getEyePosition());
    clampGoalDistance();
    m_camera.setState(goal);
}

// Changes the goal alone, so the camera still has to follow it there.
void CameraCommand::focusOnSelectionCentre(const Selection& selection) {
    focus().selection = selection;
    focus().updateTarget();
    focus().state.setFromEyeAndTarget(selection.getAveragePosition(), m_camera.getEyePosition());
    clampGoalDistance();
}

void CameraCommand::cancelFocus() {
    if (!focus().state.userControl)
        return;
    m_history.back();
    // The ships may have scattered since this entry was made, so the group is trimmed again.
    cullStragglers(focus().selection);
}

void CameraCommand::focusForward() {
    if (!focus().state.userControl)
        return;
    m_history.forward();
    cullStragglers(focus().selection);
}

void CameraCommand::saveFocus() {
    m_savedSelection = focus().selection;
    m_savedShot = {m_camera.getState().target, m_camera.getEyePosition()};
}

void CameraCommand::restoreFocus() {
    // A saved group wins over the saved pose, since the group may have moved meanwhile; the pose
    // serves when no group was in focus. Either way the save is used once.
    if (!m_savedSelection.empty())
        focusOnSelection(m_savedSelection, true, false, true);
    else if (m_savedShot)
        useCameraPoint(*m_savedShot);
    clearSavedFocus();
}

void CameraCommand::clearSavedFocus() {
    m_savedShot.reset();
    m_savedSelection.clear();
}

std::optional<vector3> CameraCommand::getCurrentFocusPoint() const {
    return focus().isSelection ? std::nullopt : std::optional(focus().point);
}

bool CameraCommand::isFocusedOn(const Selection& selection) const {
    Selection group = selection;
    // Trimmed as focusing with `cull` does, or a group with stragglers would never equal the one
    // in focus.
    cullStragglers(group);
    return !group.empty() && group.equals(focus().selection);
}
