#pragma once

#include "Math/Matrix.h"

#include <functional>
#include <list>
#include <string_view>
#include <vector>

class AnimEvent;
class MeshAnimatorList;
class RenderModel;
struct RenderModelAnim;

/// What one object is playing of its type's RenderModel, and where its markers are. Times are render times.
class RenderModelInstance {
public:
    /// Each is called when the animation that it was left with stops.
    using StopCallbacks = std::vector<std::function<void()>>;
    using EventSink = std::function<void(const AnimEvent&, StopCallbacks&)>;
    /// Called once a frame for as long as it answers true.
    using ExtUpdate = std::function<bool()>;

    explicit RenderModelInstance(EventSink sink) : m_sink(std::move(sink)) {}
    RenderModelInstance(const RenderModelInstance&) = delete;
    RenderModelInstance& operator=(const RenderModelInstance&) = delete;
    ~RenderModelInstance() { stopAll(); }

    // Either may be null.
    void setModel(const RenderModel* model);
    void setAnimators(const MeshAnimatorList* animators) { m_animators = animators; }
    const RenderModel* getModel() const { return m_model; }

    // Unknown names are ignored. An animation may play several times at once; stopping ends the oldest.
    void playAnim(std::string_view name, float time);
    void stopAnim(std::string_view name);
    /// Plays those children of the animation whose range holds the value, and stops the others.
    void setAnimParam(std::string_view parent, float value, float time);
    void stopAll();
    std::size_t countPlaying() const { return m_playing.size(); }

    void addExtUpdate(ExtUpdate update) { m_extUpdates.push_back(std::move(update)); }
    void update(float now);

    /// In model space; the identity for an unknown marker.
    matrix4 getMarkerMatrix(int marker) const;

private:
    struct EffectAnimation {
        const RenderModelAnim* anim;
        float startTime;
        float lastTime;
        StopCallbacks callbacks = {};

        bool isOverAt(float time) const;
    };
    using Position = std::list<EffectAnimation>::iterator;

    void play(const RenderModelAnim& anim, float time);
    Position find(const RenderModelAnim* anim);
    Position stop(Position playing);
    void advance(EffectAnimation& playing, float now);

    EventSink m_sink;
    const RenderModel* m_model = nullptr;
    const MeshAnimatorList* m_animators = nullptr;
    std::list<EffectAnimation> m_playing;  // oldest first
    std::vector<ExtUpdate> m_extUpdates;
    std::vector<matrix4> m_markerStates;
};
