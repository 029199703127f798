/*
 * Runs the glow and trails of one object. followEngines() takes level and speed from the owner,
 * update() creates or releases the trails by state and samples the nozzles' places, and render()
 * draws them from where the nozzles are now. render() also notes the time and colours, from which
 * releaseTrails() later decides whether the trails are handed to the EngineTrailSystem to fade.
 */
#include "SimVis/Engines/ShipEngineTrails.h"

#include "Rules/TeamColour.h"
#include "SimVis/Camera/Camera.h"
#include "SimVis/Engines/EngineTrailSystem.h"
#include "SimVis/TeamColourTextures.h"
#include "SimVis/View/DrawnPose.h"
#include "SimVis/View/SobViewState.h"
#include "SimVis/View/SobWithMeshDrawing.h"
#include "Sob/SobWithMesh.h"

namespace {

constexpr float kFrameInterval = 0.1f;
constexpr float kLeastOutput = 0.1f;
constexpr float kLitLevel = 0.001f;
constexpr float kSwitchOffDelay = 1.0f;

}  // namespace

// On and Off act at once, and update() then leaves the trails alone whatever the level. Automatic
// changes nothing here: the next update() decides by the level.
void ShipEngineTrails::setState(State state) {
    m_state = state;
    if (state == State::On)
        createTrails();
    else if (state == State::Off)
        releaseTrails();
}

std::size_t ShipEngineTrails::getFrameCount() const {
    std::size_t count = 0;
    for (const Nozzle& nozzle : m_nozzles)
        count += nozzle.trail.getFrameCount();
    return count;
}

void ShipEngineTrails::setGlowLevel(float level) {
    m_level = std::clamp(level, 0.0f, 1.0f);
}

void ShipEngineTrails::followEngines() {
    if (m_data.nozzles.empty() || !m_automatic)
        return;
    const float output = getMainEngineOutput(m_owner);
    // An output under 0.1 counts as none, so that engines barely running go dark and let their
    // trails end.
    m_level = output < kLeastOutput ? 0.0f : output;
    m_speed = m_owner.getVelocity().length();
}

void ShipEngineTrails::update(float renderTime, float period) {
    m_now = renderTime;
    if (m_state == State::Automatic)
        followLevel();
    // At steps of 0.03 a place is sampled on every fourth update, at 0.12, as the interval must be
    // exceeded.
    if (!m_created || m_now - m_lastFrameTime <= kFrameInterval)
        return;
    m_lastFrameTime = m_now;
    const vector3 forward = getInterpolatedOrientation(m_owner) * vector3::unitZ();
    const matrix4 ship = getRenderTransform(m_owner);
    for (auto& [joint, trail] : m_nozzles) {
        if (const auto place = getJointPosition(m_owner, joint, JointSpace::Model))
            trail.addFrame(m_now, ship * *place, forward, m_speed);
    }
}

// A short dip in the level must not cut the trails. Going dark at 5 sets the switch-off to 6, and
// the first update after that releases them, unless the level has risen again and cleared the
// time.
void ShipEngineTrails::followLevel() {
    if (getLevel() >= kLitLevel) {
        m_switchOffTime.reset();
        createTrails();
    } else if (m_created && !m_switchOffTime) {
        m_switchOffTime = m_now + kSwitchOffDelay;
    } else if (m_created && m_now > *m_switchOffTime) {
        releaseTrails();
    }
}

const JointNode* ShipEngineTrails::findGlowJoint(std::size_t level, std::size_t index, std::string_view name) {
    if (m_glowJoints.size() <= level)
        m_glowJoints.resize(level + 1);
    std::vector<std::optional<const JointNode*>>& joints = m_glowJoints[level];
    if (joints.size() <= index)
        joints.resize(index + 1);
    // The outer optional tells "not yet looked up" from "looked up and absent", so a missing joint
    // is searched for only once.
    if (!joints[index])
        joints[index] = m_owner.findJoint(name);
    return *joints[index];
}

void ShipEngineTrails::createTrails() {
    // The flag is set even for an object without nozzles, so getGlowLevel() can still report its
    // glow.
    if (std::exchange(m_created, true))
        return;
    for (std::size_t index = 0; index < m_data.nozzles.size(); ++index)
        m_nozzles.push_back(
            {m_owner.findJoint(EngineTrailStatic::nozzleJointName(index)), EngineTrail(m_data.nozzles[index])});
    // The nozzles are placed at rest, so their spread holds for as long as the trails do.
    if (m_nozzles.empty())
        return;
    AABB box = AABB::empty();
    // A nozzle whose joint gives no position counts as lying at the model's origin.
    for (const Nozzle& nozzle : m_nozzles)
        box.include(getJointPosition(m_owner, nozzle.joint, JointSpace::Model).value_or(vector3()));
    const vector3 sides = box.max - box.min;
    m_nozzleSpread = sides[sides.largestAxis()];
}

/// Only trails that were on show stay behind to fade.
void ShipEngineTrails::releaseTrails() {
    EngineTrailSystem* system = EngineTrailSystem::instance();
    // This also runs from the destructor, so it uses the stored colours and draw time and asks the
    // owner nothing. Trails last drawn a second or more ago, or with no system to take them, are
    // simply dropped.
    if (system && m_drawTime && m_now - *m_drawTime < kSwitchOffDelay) {
        for (Nozzle& nozzle : m_nozzles)
            system->detachTrail(m_colours, std::move(nozzle.trail), m_now);
    }
    m_nozzles.clear();
    m_created = false;
    m_switchOffTime.reset();
    m_drawTime.reset();
}

bool ShipEngineTrails::isDrawable() const {
    return isInRenderList(m_owner) && !m_owner.isHidden() && !m_owner.isNewborn() && !m_owner.isLatched();
}

bool ShipEngineTrails::areNozzlesIndistinct(const Camera& camera) const {
    const float size = m_nozzleSpread * 2.0f * (viewOf(m_owner).currentNlips + 1.0f);
    return !m_owner.isCulled() &&
           camera.projectedSizeAt(getInterpolatedPosition(m_owner), size) < EngineTrail::kSmallOnScreen;
}

void ShipEngineTrails::render(const Camera& camera, float now) {
    // Cleared before the early return, so that an object hidden since its last drawing leaves no
    // trails behind on release.
    m_drawTime.reset();
    if (m_nozzles.empty() || !isDrawable())
        return;
    m_drawTime = now;
    m_colours = getTrailTexture(getTeamColour(m_owner));
    m_colours->bind(0);

    // From afar, the first trail drawn several times over is as bright as all of them.
    const bool merged = areNozzlesIndistinct(camera);
    // With four nozzles too close to tell apart, the first trail is drawn with a count of 4 and
    // the loop stops after it.
    const int count = merged ? static_cast<int>(m_nozzles.size()) : 1;
    const matrix4 ship = getRenderTransform(m_owner);
    for (const auto& [joint, trail] : m_nozzles) {
        if (const auto place = getJointPosition(m_owner, joint, JointSpace::Model))
            trail.render(camera, now, ship * *place, m_speed, 1.0f, count);
        if (merged)
            break;
    }
}
