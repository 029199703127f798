/*
 * Plays the animations of a shared model for one object. As time passes, each playing entry sends
 * its events to the sink, along with the entry's callback list, and poses the markers that its
 * animation names. Ending an entry runs its callbacks before it is removed, so entries must go
 * through stop and not be erased directly. Times come from the caller and must share one clock,
 * since progress is measured from the start time given to play.
 */
#include "SimVis/RenderAnim/RenderModelInstance.h"

#include "SimVis/RenderAnim/RenderModel.h"
#include "Sob/Animation/JointTree.h"
#include "Sob/Animation/MeshAnimatorList.h"
#include "Util/Text.h"

#include <algorithm>

// The end itself still belongs to the animation: with a length of 2 and a start at 10 it plays at
// 12 and is over just after. A looping one is never over.
bool RenderModelInstance::EffectAnimation::isOverAt(float time) const {
    return !anim->loop && anim->length < time - startTime;
}

void RenderModelInstance::setModel(const RenderModel* model) {
    // The entries point into the old model, so they are stopped while it is still set.
    if (model != m_model)
        stopAll();
    m_model = model;
    // Done for the same model too, which puts its markers back at rest.
    m_markerStates.clear();
    if (model)
        std::ranges::transform(model->getMarkers(), std::back_inserter(m_markerStates), &RenderModelMarker::restMatrix);
}

void RenderModelInstance::playAnim(std::string_view name, float time) {
    if (const RenderModelAnim* anim = m_model ? m_model->findAnim(name) : nullptr)
        play(*anim, time);
}

void RenderModelInstance::play(const RenderModelAnim& anim, float time) {
    // An object out of sight gets no updates, and would keep every shot that it ever fired.
    constexpr std::size_t kCrowded = 32;
    // This is no limit on what may play. From 32 entries or 64 updates on, each start first clears
    // out what is over, and the rest stays.
    if (m_playing.size() >= kCrowded || m_extUpdates.size() >= 2 * kCrowded) {
        for (auto playing = m_playing.begin(); playing != m_playing.end();)
            playing = playing->isOverAt(time) ? stop(playing) : std::next(playing);
        std::erase_if(m_extUpdates, [](const ExtUpdate& update) { return !update(); });
    }
    // The last time equals the start, so the first update covers events from progress 0 on.
    EffectAnimation& started = m_playing.emplace_back(EffectAnimation{&anim, time, time});
    // Events without a time happen now, once per start; timed ones wait for advance.
    m_model->getEvents().triggerUntimed(anim.name, [&](const AnimEvent& event) { m_sink(event, started.callbacks); });
}

RenderModelInstance::Position RenderModelInstance::find(const RenderModelAnim* anim) {
    return std::ranges::find(m_playing, anim, &EffectAnimation::anim);
}

void RenderModelInstance::stopAnim(std::string_view name) {
    // An unknown name makes find look for null, which no entry holds. If the animation plays
    // several times, only the earliest entry is stopped.
    if (const Position playing = find(m_model ? m_model->findAnim(name) : nullptr); playing != m_playing.end())
        stop(playing);
}

RenderModelInstance::Position RenderModelInstance::stop(Position playing) {
    for (const auto& callback : playing->callbacks)
        callback();
    return m_playing.erase(playing);
}

void RenderModelInstance::stopAll() {
    // Taken one by one and not cleared, so that the callbacks of each entry run.
    while (!m_playing.empty())
        stop(m_playing.begin());
}

void RenderModelInstance::setAnimParam(std::string_view parent, float value, float time) {
    constexpr std::size_t kMostChildren = 8;
    // The parent must be known to the model but need not be playing.
    const RenderModelAnim* parentAnim = m_model ? m_model->findAnim(parent) : nullptr;
    if (!parentAnim)
        return;
    const auto isChild = [&](const RenderModelAnim& anim) { return strEqualNoCase(anim.parentName, parentAnim->name); };
    std::vector<const RenderModelAnim*> playing;
    for (const EffectAnimation& entry : m_playing) {
        if (playing.size() < kMostChildren && isChild(*entry.anim))
            playing.push_back(entry.anim);
    }
    std::vector<const RenderModelAnim*> wanted;
    for (const RenderModelAnim& child : m_model->getAnims()) {
        // Both ends of the range count. With children for 0 to 0.5 and 0.5 to 1, a value of 0.5
        // wants both, and 0.6 stops the first and keeps the second.
        if (wanted.size() < kMostChildren && isChild(child) && value >= child.minimum && value <= child.maximum)
            wanted.push_back(&child);
    }

    // All that end do so before any starts.
    for (const RenderModelAnim* child : playing) {
        if (std::ranges::find(wanted, child) == wanted.end())
            stop(find(child));
    }
    for (const RenderModelAnim* child : wanted) {
        // A child that is still playing is not restarted, so the same value may be set again and
        // again. One that has run out and been removed starts anew while the value stays in its
        // range.
        if (std::ranges::find(playing, child) == playing.end())
            play(*child, time);
    }
}

void RenderModelInstance::update(float now) {
    for (auto playing = m_playing.begin(); playing != m_playing.end();) {
        // If the clock stands still or goes back, nothing happens and nothing ends; the last time
        // is just set to now, and progress resumes from there.
        const bool advancing = now > playing->lastTime;
        if (advancing)
            advance(*playing, now);
        playing->lastTime = now;
        // Checked after advance, so the last events and the final marker pose are not lost when
        // one step passes the end.
        playing = advancing && playing->isOverAt(now) ? stop(playing) : std::next(playing);
    }
    std::erase_if(m_extUpdates, [](const ExtUpdate& update) { return !update(); });
}

void RenderModelInstance::advance(EffectAnimation& playing, float now) {
    const RenderModelAnim& anim = *playing.anim;
    const auto progress = [&](float time) {
        return anim.length > 0.0f ? (time - playing.startTime) / anim.length : 0.0f;
    };
    // With a length of 2, a start at 10 and updates at 11 and 13, the range is 0.5 to 1, not 1.5.
    // A length of 0 is over at the first later update and covers 0 to 1 in one step. A looping
    // animation's progress goes on past 1.
    const float reached = playing.isOverAt(now) ? 1.0f : progress(now);
    m_model->getEvents().triggerRange(anim.name, std::min(progress(playing.lastTime), reached), reached,
                                      [&](const AnimEvent& event) { m_sink(event, playing.callbacks); });
    for (const int marker : anim.markers) {
        // Joint numbers lie beyond the marker states and are passed over, as joints get their pose
        // from the animators.
        if (marker < std::ssize(m_markerStates))
            m_markerStates[marker] = m_model->getMarkers()[marker].evaluate(reached);
    }
}

matrix4 RenderModelInstance::getMarkerMatrix(int marker) const {
    if (marker < 0 || !m_model)
        return {};
    if (marker < std::ssize(m_markerStates))
        return m_markerStates[marker];
    const auto& joints = m_model->getJoints().getNodes();
    // With 3 markers, number 4 is joint 1. Without animators, or a state for that joint, the
    // result is a default matrix.
    const std::size_t index = marker - m_markerStates.size();
    const JointState* joint =
        m_animators && index < joints.size() ? m_animators->findJointState(joints[index].get()) : nullptr;
    return joint ? joint->world : matrix4();
}
