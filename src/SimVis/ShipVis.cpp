#include "SimVis/ShipVis.h"

#include "FX/FXManager.h"
#include "Ship/Abilities/DefenseFieldManager.h"
#include "Ship/Ship.h"
#include "SimVis/Engines/ShipEngineTrails.h"
#include "SimVis/SimVis.h"
#include "Sob/SobWithMesh.h"

namespace {

FXManager& fx() {
    return *FXManager::instance();
}

}  // namespace

void ShipVis::update(const Camera& camera, float renderTime, float renderDelta, int localPlayerIndex) {
    RenderModelVis::update(camera, renderTime, renderDelta, localPlayerIndex);
    if (m_hyperspaceSound != NoSoundChannel &&
        !SoundManager::instance()->updateChannelPosition(m_hyperspaceSound, m_soundPosition))
        m_hyperspaceSound = NoSoundChannel;
    if (m_hyperspaceEffect)
        fx().setVisible(m_hyperspaceEffect, isSeenByLocalPlayer(m_sob));
    if (DefenseFieldManager* field = m_sob.asShip()->getDefenseFieldManager())
        field->updateEffect();
}

bool ShipVis::startHyperspaceEffect(const matrix4& transform, float scale, float value, float length,
                                    std::string_view effectName, std::string_view soundName) {
    stopEffects();
    m_hyperspaceEffect = fx().startEffect(effectName.empty() ? "hyperspace_gate" : effectName);
    setHyperspaceEffectTransform(transform);
    setHyperspaceEffectParams(scale, value, length);
    fx().setVectorValue(m_hyperspaceEffect, vector3::unitZ());
    if (!soundName.empty()) {
        m_soundPosition = transform.translation();
        m_hyperspaceSound =
            SoundManager::instance()->playByPath("data:sound/sfx/" + std::string(soundName), m_soundPosition, true);
    }
    return static_cast<bool>(m_hyperspaceEffect);
}

void ShipVis::stopEffects() {
    fx().destroyEffect(std::exchange(m_hyperspaceEffect, {}));
}

bool ShipVis::hasHyperspaceWindow() const {
    return !fx().isDone(m_hyperspaceEffect);
}

void ShipVis::setHyperspaceEffectTransform(const matrix4& transform) const {
    fx().setTransform(m_hyperspaceEffect, transform);
}

void ShipVis::setHyperspaceEffectParams(float scale, float value, float length) const {
    fx().setScale(m_hyperspaceEffect, scale);
    fx().setScalarValue(m_hyperspaceEffect, value);
    fx().setLength(m_hyperspaceEffect, length);
}

std::optional<matrix4> ShipVis::getHyperspaceWindow() const {
    std::optional<matrix4> window = fx().getTransform(m_hyperspaceEffect);
    if (window)
        window->setTranslation(*window * fx().getVectorValue(m_hyperspaceEffect).value_or(vector3()));
    return window;
}

void ShipVis::holdEngineGlow(float level) {
    m_sob.asSobWithMesh()->getEngineTrails()->holdLevel(level);
}

void ShipVis::releaseEngineGlow() {
    m_sob.asSobWithMesh()->getEngineTrails()->holdLevel(std::nullopt);
}

bool ShipVis::areEnginesHeard() {
    const SoundManager* sounds = SoundManager::instance();
    return sounds && (sounds->hasDevice() || SimVis::isDrawing());
}
