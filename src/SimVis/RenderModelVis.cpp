/*
 * Runs what an object shows beyond its bare mesh: model animations and their events, attached
 * effects, fades, a tint and scars. update() moves these on once a frame, and getFade() multiplies
 * the fades into the one value that the scars are given too. Requests to play animations are
 * dropped, not queued, while SimVis is not drawing, but the scars follow damage regardless. A
 * visual made for a load binds its model and rebuilds its scars in afterLoad(), once load() has
 * read them.
 */
#include "SimVis/RenderModelVis.h"

#include "MainUI/SensorsManager.h"
#include "Objects/Mesh/MeshInstance.h"
#include "Objects/StateBlock/StateVariableInstance.h"
#include "Rules/Players/Player.h"
#include "Sim/Universe.h"
#include "SimVis/FogOfWarVis.h"
#include "SimVis/RenderAnim/RenderModel.h"
#include "SimVis/RenderModelEventSink.h"
#include "SimVis/SimVis.h"
#include "SimVis/View/DrawnPose.h"
#include "SimVis/View/Interpolator.h"
#include "Sob/Sob.h"
#include "Sob/SobWithMesh.h"
#include "Sob/Static/SobStatic.h"

#include <utility>

matrix4 getSobRenderTransform(const Sob& sob) {
    return matrix4::fromMatrix3(getInterpolatedOrientation(sob), getInterpolatedPosition(sob));
}

bool isSeenByLocalPlayer(const Sob& sob) {
    return !FogOfWarVis::isEnabled() ||
           sob.getVisibility().getState(Universe::instance().getLocalPlayer()->getIndex()) == VisibilityState::Seen;
}

bool isAttachedFxVisible(const Sob& sob) {
    const RenderModelVis* visual = sob.getRenderModelVis();
    return !sob.isHidden() && isSeenByLocalPlayer(sob) && !(visual && visual->hasHyperspaceWindow());
}

// The sink may name m_instance inside that member's own initialiser because it first runs when an
// animation plays, after construction.
RenderModelVis::RenderModelVis(Sob& sob, bool forLoad)
    : SobVis(sob), m_instance([this](const AnimEvent& event, RenderModelInstance::StopCallbacks& onStop) {
          handleRenderModelEvent(event, m_sob, m_instance, onStop);
      }),
      m_effects(sob, &m_instance), m_scars(sob, !forLoad) {}

void RenderModelVis::setJoints(MeshAnimatorList* animators) {
    m_instance.setAnimators(animators);
    m_scars.setJoints(animators);
}

bool RenderModelVis::save(SaveGameData& data) const {
    m_scars.save(data);
    return true;
}

bool RenderModelVis::load(SaveGameData& data) {
    m_scars.load(data);
    return true;
}

void RenderModelVis::afterLoad() {
    bindModel();
    m_scars.rebuild();
}

float RenderModelVis::getFade() const {
    // With the fog off, the ramps and the multiplier are passed over and the fade is 1. Otherwise
    // a death ramp of 0.5 and a multiplier of 0.5 give 0.25 for an object in full sight.
    const float fade =
        FogOfWarVis::isEnabled() ? m_deathRamp.current * m_visibilityRamp.current * m_fadeMultiplier : 1.0f;
    // On the sensors map a selected object blinks.
    const SensorsManager* sensors = SensorsManager::current();
    if (sensors && sensors->isActive() && m_sob.isSelected() && m_sob.getSobStatic().canBlink)
        return fade * sensors->blinkValue();
    return fade;
}

void RenderModelVis::bindModel() {
    const auto& model = m_sob.getSobStatic().model;
    m_instance.setModel(model ? model->renderModel.get() : nullptr);
}

bool RenderModelVis::hasAnimation(std::string_view name) const {
    return m_instance.getModel() && m_instance.getModel()->findAnim(name);
}

void RenderModelVis::startAnimation(std::string_view name, float time) {
    if (SimVis::isDrawing())
        m_instance.playAnim(name, time);
}

void RenderModelVis::startAnimationNow(std::string_view name) {
    startAnimation(name, Interpolator::getTime());
}

void RenderModelVis::setAnimationValue(std::string_view name, float value, float time) {
    if (SimVis::isDrawing())
        m_instance.setAnimParam(name, value, time);
}

void RenderModelVis::updateDamage() {
    const float most = m_sob.getMaxHealth();
    // A maximum of 200 with 50 left gives 0.75. A maximum of 0 counts as undamaged, which also
    // avoids the division.
    const float damage = most > 0.0f ? clampRef(1.0f - m_sob.getHealth() / most, 0.0f, 1.0f) : 0.0f;
    if (SimVis::isDrawing())
        setAnimationValue("Damage", damage, Interpolator::getTime());
    m_scars.updateDamage();
    // The clamp gives exactly 1 for a health of 0 or less. With a sobDieTime of 10 and a
    // deadSobFadeTime of 0.3, the wait is 7 and the fade that follows takes 3.
    if (damage == 1.0f)
        m_timeUntilDeathFade = (1.0f - m_sob.getSobStatic().deadSobFadeTime) * m_sob.getSobStatic().sobDieTime;
}

void RenderModelVis::update(const Camera& camera, float renderTime, float renderDelta, int localPlayerIndex) {
    m_effects.updateAll(&camera, renderDelta);
    m_instance.update(renderTime);
    // The targets are set before the ramps advance, so a change takes effect in the same frame,
    // and the scars come last to get the fade that results.
    updateDeathFade(renderDelta);
    updateVisibilityFade(localPlayerIndex);
    m_visibilityRamp.update(renderDelta);
    m_deathRamp.update(renderDelta);
    updateHighlight(renderDelta);
    m_scars.update(camera, renderTime, getFade(), hasHyperspaceWindow());
}

void RenderModelVis::updateDeathFade(float dt) {
    // The timer goes on falling below 0, and the test for a ramp still at 1 keeps a fade that has
    // begun from being started again.
    if (m_timeUntilDeathFade && (*m_timeUntilDeathFade -= dt) <= 0.0f && m_deathRamp.current == 1.0f)
        m_deathRamp.setTarget(0.0f, m_sob.getSobStatic().deadSobFadeTime * m_sob.getSobStatic().sobDieTime);
}

void RenderModelVis::updateVisibilityFade(int localPlayerIndex) {
    constexpr float kFadeSeconds = 2.0f;
    const VisibilityState sight = m_sob.getVisibility().getState(localPlayerIndex);
    // Targets are set on a change of sight only, so a running fade is not restarted each frame.
    if (std::exchange(m_lastSight, sight) != sight) {
        const bool own = m_sob.asSobWithMesh() && m_sob.getOwner() && m_sob.getOwnerIndex() == localPlayerIndex;
        const bool shown = sight == VisibilityState::Seen ||
                           (sight == VisibilityState::Sensed && m_sob.getSobStatic().visibleInSecondary);
        // An own object appears and vanishes without a fade. It also leaves m_revealAtOnce set,
        // because the exchange() is then not reached; only a change to Seen of another object uses
        // it up.
        const bool atOnce = own || (sight == VisibilityState::Seen && std::exchange(m_revealAtOnce, false));
        m_visibilityRamp.setTarget(shown ? 1.0f : 0.0f, atOnce ? 0.0f : kFadeSeconds);
    }
    // A cinematic shows what it holds.
    if (m_sob.hasFlag(SobFlag::QuietDeath))
        m_visibilityRamp.setTarget(1.0f, 0.0f);
}

void RenderModelVis::setAnimParam(const vector4& colour, Highlight mode, int frames) {
    if (!m_highlight || m_highlight->colour != colour)
        applyHighlight(colour);
    // Keeping the time lets a pulse run on without a jump when the call is repeated.
    m_highlight = {colour, mode, frames, m_highlight ? m_highlight->time : 0.0f};
}

void RenderModelVis::updateHighlight(float dt) {
    constexpr float kDimmest = 0.1f;
    constexpr float kPulseRate = 1.5f;  // radians per second
    if (!m_highlight)
        return;
    // The count is tested before it drops: with 2 frames, two updates keep the tint and the third
    // clears it.
    if (m_highlight->framesLeft-- <= 0) {
        m_highlight.reset();
        applyHighlight(std::nullopt);
    } else if (m_highlight->mode == Highlight::Pulsing) {
        m_highlight->time += dt;
        // The squared cosine goes from 1 to 0 and back in about 2.1 seconds, so the colour's
        // fourth component is scaled from 1 down to 0.1 and up again.
        const float pulse = lerpFloat(kDimmest, 1.0f, square(Math::cos(m_highlight->time * kPulseRate)));
        applyHighlight(m_highlight->colour.scaled({1, 1, 1, pulse}));
    }
}

void RenderModelVis::applyHighlight(const std::optional<vector4>& colour) const {
    MeshInstance* mesh = m_sob.getMeshInstance();
    if (!mesh)
        return;
    // The tint goes into each set of kShaderSets, so it holds when the mesh changes between them,
    // and the set found here is put back at the end. Without a colour the block is switched off
    // and no variable is written.
    const StateBlock_Type current = mesh->getCurrentBlockSet();
    for (const StateBlock_Type set : kShaderSets) {
        mesh->setCurrentBlockSet(set);
        for (unsigned material = 0; material < mesh->getNumBlockInstances(); ++material) {
            if (mesh->activateBlock(material, "additive", colour.has_value()) && colour)
                mesh->getVariable(material)->setVariable("$addColour", *colour);
        }
    }
    mesh->setCurrentBlockSet(current);
}

int RenderModelVis::findMarker(std::string_view name) const {
    return m_instance.getModel() ? m_instance.getModel()->findMarker(name) : RenderModel::kNoMarker;
}

std::optional<vector3> RenderModelVis::getMarkerWorldPosition(int marker) const {
    if (marker < 0)
        return std::nullopt;
    // An unknown marker that is not negative gives the object's own position, since its matrix is
    // the identity.
    return getSobRenderTransform(m_sob) * m_instance.getMarkerMatrix(marker).translation();
}
