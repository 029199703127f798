/*
 * Plays one clip on an object's joints. In each step update() moves the playback time, either by
 * the clock or by how fast the ship turns, and returns false once the player is to be removed; the
 * joints read that time when drawn and evaluate their curves in poseAt(). Playback times are kept
 * on the clip's own scale, from its start to its end, while the getters count from the start.
 */
#include "Sob/Animation/AnimatorMad.h"

#include "Ship/Ship.h"
#include "Sim/Save/SaveTable.h"
#include "Sob/Animation/JointTree.h"
#include "Sob/Animation/MadData.h"

#include <algorithm>

const SaveTable MadPlayback::s_fields{
    "AnimatorMad",
    {saveField<&MadPlayback::animation>("m_animation", Deterministic),
     saveField<&MadPlayback::time>("m_time", Deterministic),
     saveField<&MadPlayback::pauseTime>("m_pauseTime", Deterministic),
     saveField<&MadPlayback::loopCount>("m_loopCount", Deterministic),
     saveField<&MadPlayback::state, kLastMadState>("m_userData", Deterministic),
     saveField<&MadPlayback::paused>("m_bPaused", Deterministic),
     saveField<&MadPlayback::stopping>("m_toBeDeleted", Deterministic),
     saveField<&MadPlayback::starter, MadStarter::Nobody>("m_starter", Deterministic),
     saveField<&MadPlayback::parameter, MadParameter::VerticalRotation>("m_parameter", Deterministic),
     saveField<&MadPlayback::smoothedParameter>("m_smoothed", Deterministic)}};

namespace {

/// From 0 to 1; a ship that flies straight is at one half.
float parameterValue(MadParameter parameter, const Sob& owner) {
    if (parameter == MadParameter::Fixed)
        return 0.0f;
    const Ship* ship = owner.asShip();
    const float fastest = ship ? ship->getRotationMaxSpeed() : 0.0f;
    // Covers objects that are not ships and ships that cannot turn, and keeps the division below
    // from dividing by zero.
    if (fastest <= 0.0f)
        return 0.5f;
    const vector3& turn = ship->getAngularVelocity();
    // At a top speed of 2, a turn of 1 gives 0.75 and a turn of -2 gives 0.
    return clampRef(0.5f + 0.5f * (parameter == MadParameter::HorizontalRotation ? turn.y : turn.x) / fastest, 0.0f,
                    1.0f);
}

/// Returns whether any of the three has a curve.
bool evaluate(const std::array<const AnimCurve*, 3>& curves, float time, vector3& values) {
    // An axis without a curve keeps the value passed in, which is that of the rest pose.
    for (int axis = 0; axis < 3; ++axis) {
        if (curves[axis])
            values[axis] = curves[axis]->evaluate(time);
    }
    return curves[0] || curves[1] || curves[2];
}

}  // namespace

AnimatorMad::AnimatorMad(const MadAnimation& animation, MadPlayback playback, const Sob& owner, Callback callback)
    : m_animation(animation), m_playback(std::move(playback)), m_owner(owner), m_callback(std::move(callback)) {}

void AnimatorMad::attach(MeshAnimatorList& list) {
    for (const MadJointBinding& binding : m_animation.bindings)
        list.pushJointAnimator(m_joints.emplace_back(*this, binding), binding.joint);
}

bool AnimatorMad::update(float dt) {
    if (m_playback.parameter != MadParameter::Clock) {
        followParameter(dt);
    } else if (!m_playback.paused) {
        followClock(dt);
        // Paused is tested again because followClock() may just have set it: a clip that pauses
        // stays, even at its end. Clips that follow a parameter do not come here and go only when
        // `stopping` is set.
        if (!m_playback.paused && !isRunning())
            return false;
    }
    return !m_playback.stopping;
}

void AnimatorMad::followClock(float dt) {
    const float next = m_playback.time + dt;
    if (next >= m_playback.pauseTime) {
        // Set before the callback, so that a callback which calls setPaused(false) finds the
        // player paused and thereby clears the pause time. Otherwise the next step would pause it
        // again.
        m_playback.paused = true;
        m_callback(*this, MadEvent::Paused);
        return;
    }
    if (m_playback.loopCount > 0 && next >= m_animation.loopEnd) {
        --m_playback.loopCount;
        // Keeps what runs over the loop's end. With a loop from 1 to 3, time 2.9 and dt 0.2, this
        // gives 0.9, and the addition below 1.1.
        m_playback.time = m_animation.loopStart - (m_animation.loopEnd - m_playback.time);
    }
    m_playback.time += dt;
}

void AnimatorMad::followParameter(float dt) {
    constexpr float kLargestChangePerSecond = 0.5f;
    const float wanted = parameterValue(m_playback.parameter, m_owner);
    const float last = m_playback.smoothedParameter.value_or(wanted);
    // The first step takes the wanted value at once; later ones move by at most 0.5 a second. From
    // 0.5 towards 1 with dt 0.1, it reaches 0.55.
    m_playback.smoothedParameter =
        clampRef(wanted, last - kLargestChangePerSecond * dt, last + kLargestChangePerSecond * dt);
    setTime(getLength() * *m_playback.smoothedParameter);
}

void AnimatorMad::onRemoved() {
    m_callback(*this, isRunning() ? MadEvent::RemovedEarly : MadEvent::Finished);
}

bool AnimatorMad::isRunning() const {
    return m_playback.time < m_animation.end;
}

void AnimatorMad::setPaused(bool paused) {
    if (m_playback.paused && !paused)
        m_playback.pauseTime = MadPlayback::kNoPause;
    m_playback.paused = paused;
}

float AnimatorMad::getLength() const {
    return m_animation.end - m_animation.start;
}

float AnimatorMad::getTime() const {
    return m_playback.time - m_animation.start;
}

float AnimatorMad::getPauseTime() const {
    return m_playback.pauseTime - m_animation.start;
}

// Keeps the result inside the clip: for one from 2 to 5, 1 second gives 3, 10 gives 5 and -1 gives
// 2.
float AnimatorMad::timeAt(float seconds) const {
    return std::min(m_animation.start + (seconds > 0.0f ? seconds : 0.0f), m_animation.end);
}

matrix4 AnimatorMad::AnimJointMad::advance(const JointNode& node, const StepProgress& progress) {
    const MadPlayback& playback = m_player.m_playback;
    // Draws ahead of the last step without changing the stored time. A paused clip must not get
    // this addition, or it would jitter between steps.
    return poseAt(node, playback.time + (playback.paused ? 0.0f : progress.elapsed()));
}

matrix4 AnimatorMad::AnimJointMad::poseAt(const JointNode& node, float time) const {
    // The time added for drawing can lead past the clip's end.
    time = std::min(time, m_player.m_animation.end);
    vector3 position = node.getRestPosition();
    vector3 angles = node.getRestAngles();
    evaluate(m_binding.position, time, position);
    const bool turned = evaluate(m_binding.rotation, time, angles);
    return matrix4::fromMatrix3(turned ? matrix3::fromEuler(-angles) : node.getRestRotation(), position);
}
