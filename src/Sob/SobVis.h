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

    virtual RenderModelVis* asRenderModelVis() { return nullptr; }
    /// The opacity with which the object is drawn.
    virtual float getFade() const { return 1.0f; }

    /// Takes the model from the object's static.
    virtual void bindModel() {}
    /// The object's type has been loaded again while the object lives, perhaps with another model. The object keeps the
    /// joints it was made with, and what is drawn on them; what the visual reads in the type's own tree is found anew.
    virtual void rebindReloadedType() {}
    virtual void setJoints(MeshAnimatorList* animators) {}
    virtual void update(const Camera& camera, float renderTime, float renderDelta, int localPlayerIndex) = 0;

    // Unknown names are ignored.
    virtual bool hasAnimation(std::string_view name) const { return false; }
    virtual void startAnimation(std::string_view name, float time) {}
    /// Starts it at the time that the view's clock has reached.
    virtual void startAnimationNow(std::string_view name) {}
    virtual void stopAnimation(std::string_view name) {}
    virtual void setAnimationValue(std::string_view name, float value, float time) {}
    virtual EffectContainer& getEffectContainer() = 0;
    /// The object's health has changed.
    virtual void updateDamage() {}
    /// The object is being taken apart: the effects that the visual holds end at once.
    virtual void stopEffects() {}

    virtual bool save(SaveGameData& data) const { return true; }
    virtual bool load(SaveGameData& data) { return true; }
    virtual void afterLoad() { bindModel(); }

protected:
    Sob& m_sob;
};
