#pragma once

#include "Math/FloatRamp.h"
#include "SimVis/RenderAnim/EffectContainer.h"
#include "SimVis/RenderAnim/RenderModelInstance.h"
#include "SimVis/RenderModelScars.h"
#include "Sob/SobVis.h"

#include <cstdint>
#include <optional>

enum class VisibilityState : std::int32_t;

/// Where the object is drawn, without the growth that distance gives it.
matrix4 getSobRenderTransform(const Sob& sob);
bool isSeenByLocalPlayer(const Sob& sob);
bool isAttachedFxVisible(const Sob& sob);

/// The visual of an object with a model: it plays the model's events, fades with sight and death, and can be
/// highlighted.
class RenderModelVis : public SobVis {
public:
    enum class Highlight { Steady = 0, Pulsing = 1 };

    /// The visual of an object that a load makes waits for afterLoad() to take up its scars.
    RenderModelVis(Sob& sob, bool forLoad);

    RenderModelVis* asRenderModelVis() override { return this; }
    float getFade() const override;
    void setFadeMultiplier(float multiplier) { m_fadeMultiplier = multiplier; }
    /// The next time that the object is seen, it does not fade in.
    void revealAtOnce() { m_revealAtOnce = true; }

    void bindModel() override;
    void setJoints(MeshAnimatorList* animators) override;
    void update(const Camera& camera, float renderTime, float renderDelta, int localPlayerIndex) override;

    bool hasAnimation(std::string_view name) const override;
    void startAnimation(std::string_view name, float time) override;
    void startAnimationNow(std::string_view name) override;
    void stopAnimation(std::string_view name) override { m_instance.stopAnim(name); }
    void setAnimationValue(std::string_view name, float value, float time) override;
    EffectContainer& getEffectContainer() override { return m_effects; }
    void updateDamage() override;
    RenderModelScars& getScars() { return m_scars; }
    const RenderModelScars& getScars() const { return m_scars; }

    bool save(SaveGameData& data) const override;
    bool load(SaveGameData& data) override;
    void afterLoad() override;

    /// Tints the object for so many frames.
    void setAnimParam(const vector4& colour, Highlight mode, int frames);
    bool isHighlighted() const { return m_highlight.has_value(); }

    int findMarker(std::string_view name) const;
    std::optional<vector3> getMarkerWorldPosition(int marker) const;
    /// Whether the object is passing through a hyperspace window.
    virtual bool hasHyperspaceWindow() const { return false; }

private:
    struct HighlightState {
        vector4 colour;
        Highlight mode = Highlight::Steady;
        int framesLeft = 0;
        float time = 0.0f;
    };

    void updateDeathFade(float dt);
    void updateVisibilityFade(int localPlayerIndex);
    void updateHighlight(float dt);
    void applyHighlight(const std::optional<vector4>& colour) const;

    RenderModelInstance m_instance;
    EffectContainer m_effects;
    RenderModelScars m_scars;       // the only saved state of a visual
    VisibilityState m_lastSight{};  // unknown
    bool m_revealAtOnce = false;
    floatRamp m_visibilityRamp;
    floatRamp m_deathRamp{1.0f, 1.0f};
    std::optional<float> m_timeUntilDeathFade;
    float m_fadeMultiplier = 1.0f;
    std::optional<HighlightState> m_highlight;
};
