#pragma once

#include "Sim/Save/Saveable.h"
#include "Sob/Animation/MeshAnimatorList.h"
#include "Sob/MadStateID.h"

#include <functional>
#include <list>
#include <string>

class Sob;
struct MadAnimation;
struct MadJointBinding;

/// Who started a clip, and so who hears of its end. Saved by value.
enum class MadStarter : std::int32_t { Script, Owner, Nobody };

/// What moves a clip's time. Saved by value.
enum class MadParameter : std::int32_t { Clock, Fixed, HorizontalRotation, VerticalRotation };

/// All that a saved game keeps of a playing clip. Times are on the animation's curves, in seconds.
struct MadPlayback final : Saveable {
    static constexpr float kNoPause = kFloatMax;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    std::string animation;
    float time = 0.0f;
    float pauseTime = kNoPause;
    std::int32_t loopCount = 0;             ///< How many more times it goes back to the start of its loop.
    MadStateID state = MadStateID::Normal;  ///< On whose behalf the script plays it.
    bool paused = false;
    bool stopping = false;
    MadStarter starter = MadStarter::Script;
    MadParameter parameter = MadParameter::Clock;
    std::optional<float> smoothedParameter;
};

/// Plays one clip on one object, by the clock or after a value of the object such as its rate of turn.
class AnimatorMad final : public MeshAnimator {
public:
    using Callback = std::function<void(AnimatorMad&, MadEvent)>;

    AnimatorMad(const MadAnimation& animation, MadPlayback playback, const Sob& owner, Callback callback);

    void attach(MeshAnimatorList& list) override;
    bool update(float dt) override;
    void stop() override { m_playback.stopping = true; }
    void onRemoved() override;
    bool overrulesGuns() const override { return true; }

    MadPlayback& playback() { return m_playback; }
    const MadPlayback& playback() const { return m_playback; }
    bool isRunning() const;
    /// Going on from a pause forgets the time to pause at.
    void setPaused(bool paused);

    // In seconds from the clip's start.
    float getLength() const;
    float getTime() const;
    float getPauseTime() const;
    void setTime(float seconds) { m_playback.time = timeAt(seconds); }
    void setPauseTime(float seconds) { m_playback.pauseTime = timeAt(seconds); }

private:
    /// Places one joint by its curves.
    class AnimJointMad final : public MeshAnimJoint {
    public:
        AnimJointMad(const AnimatorMad& player, const MadJointBinding& binding)
            : MeshAnimJoint(player), m_player(player), m_binding(binding) {}

        matrix4 advance(const JointNode& node, const StepProgress& progress) override;
        matrix4 current(const JointNode& node) const override { return poseAt(node, m_player.m_playback.time); }

    private:
        matrix4 poseAt(const JointNode& node, float time) const;

        const AnimatorMad& m_player;
        const MadJointBinding& m_binding;
    };

    float timeAt(float seconds) const;
    void followClock(float dt);
    void followParameter(float dt);

    const MadAnimation& m_animation;
    MadPlayback m_playback;
    const Sob& m_owner;
    Callback m_callback;
    std::list<AnimJointMad> m_joints;
};
