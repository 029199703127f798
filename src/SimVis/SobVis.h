#pragma once

#include <string_view>

class Camera;
class EffectContainer;
class MeshAnimatorList;
class RenderModelVis;
class SaveGameData;
class Sob;

/// The appearance of one space object: its animations, effects and fades. The simulation makes it, tells it what
/// happens and saves it, but never asks it anything that could change play.
class SobVis {
public:
    explicit SobVis(Sob& sob) : m_sob(sob) {}
    virtual ~SobVis() = default;
    SobVis(const SobVis&) = delete;
    SobVis& operator=(const SobVis&) = delete;

    // PENDING(SimVis): the scars and sound handles, and the classes that implement this

    virtual RenderModelVis* asRenderModelVis() { return nullptr; }
    /// The opacity with which the object is drawn.
    virtual float getFade() const { return 1.0f; }

    /// Takes the model from the object's static.
    virtual void bindModel() = 0;
    virtual void setJoints(MeshAnimatorList* animators) = 0;
    virtual void update(const Camera& camera, float renderTime, float renderDelta, int localPlayerIndex) = 0;

    // Unknown names are ignored.
    virtual bool hasAnimation(std::string_view name) const = 0;
    virtual void startAnimation(std::string_view name, float time) = 0;
    virtual void stopAnimation(std::string_view name) = 0;
    virtual void setAnimationValue(std::string_view name, float value, float time) = 0;
    virtual EffectContainer& getEffectContainer() = 0;
    /// The object's health has changed.
    virtual void updateDamage() = 0;

    virtual bool save(SaveGameData& data) const = 0;
    virtual bool load(SaveGameData& data) = 0;
    virtual void afterLoad() = 0;

protected:
    Sob& m_sob;
};
