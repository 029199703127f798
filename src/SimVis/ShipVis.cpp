/*
 * Keeps up what a ship shows and sounds beyond its model: the hyperspace effect with its sound,
 * the defense field effect, the engine glow and the joints its engine sounds come from. update
 * carries the running effects along with each drawn frame, while bindModel and rebindReloadedType
 * look up the joints that the engine sound upkeep reads later. Effects are held as handles, which
 * are emptied as the effect is destroyed.
 */
#include "SimVis/ShipVis.h"

#include "FX/FXManager.h"
#include "Ship/Abilities/AbilityStatics.h"
#include "Ship/Abilities/DefenseFieldManager.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "SimVis/Engines/ShipEngineTrails.h"
#include "SimVis/ShipEngineSounds.h"
#include "SimVis/SimVis.h"
#include "SimVis/View/DrawnPose.h"
#include "SimVis/View/Viewer.h"
#include "Sob/Animation/JointTree.h"
#include "Sob/SobWithMesh.h"

#include <limits>

namespace {

FXManager& fx() {
    return *FXManager::instance();
}

}  // namespace

void ShipVis::update(const Camera& camera, float renderTime, float renderDelta, int localPlayerIndex) {
    RenderModelVis::update(camera, renderTime, renderDelta, localPlayerIndex);
    if (m_hyperspaceSound != kNoSoundChannel &&
        !SoundManager::instance()->updateChannelPosition(m_hyperspaceSound, m_soundPosition))
        m_hyperspaceSound = kNoSoundChannel;
    if (m_hyperspaceEffect)
        fx().setVisible(m_hyperspaceEffect, isSeenByLocalPlayer(m_sob));
    // updateDefenseFieldEffect uses the manager without a check of its own.
    if (m_sob.asShip()->getDefenseFieldManager())
        updateDefenseFieldEffect();
}

void ShipVis::bindModel() {
    RenderModelVis::bindModel();
    bindEngineSounds();
}

void ShipVis::bindEngineSounds() {
    // The names of the type's engine sounds are joints of its model: each sound is heard from its own.
    m_engineSounds.joints.fill(EngineSounds::kNoJoint);
    // Both tables are cleared first, so a slot that finds no joint this time doesn't keep the one
    // from an earlier binding.
    m_wideEngineJoints.fill(-1);
    const JointTree* joints = m_sob.getSobStatic().getJointTree();
    for (const auto& [slot, entry] : m_sob.getSobStatic().shipPatchList) {
        if (slot < 0 || slot >= static_cast<int>(EngineSounds::kSlotCount) || !joints)
            continue;
        const JointNode* joint = joints->findJoint(entry.name);
        if (!joint)
            continue;
        // The index, not the joint, is kept: it is read in whatever tree the type has when the sound is placed.
        const auto index = static_cast<int>(joint->getIndex());
        const auto at = static_cast<std::size_t>(slot);
        // Joint indices are held in one byte where they fit: 127 is stored directly, while 128
        // goes to the wide table and leaves a mark that tells the reader to look there.
        if (index <= std::numeric_limits<std::int8_t>::max()) {
            m_engineSounds.joints[at] = static_cast<std::int8_t>(index);
        } else {
            m_engineSounds.joints[at] = EngineSounds::kJointAside;
            m_wideEngineJoints[at] = index;
        }
    }
}

void ShipVis::rebindReloadedType() {
    // The sounds are placed in the tree the type has now, and it may name other sounds for its slots: the upkeep starts
    // each again from the new list. The hull, and all that is drawn on it, stays with the joints the ship was made
    // with.
    stopEngineSounds(*m_sob.asShip());
    bindEngineSounds();
}

ShipVis::~ShipVis() {
    // The upkeep keeps pointers to the engine sounds of the last two ships and writes through them
    // when later ships follow, so they must be dropped before this object's memory goes.
    forgetEngineSounds(*this);
    stopEffects();
    if (FXManager* effects = FXManager::instance())
        effects->destroyEffect(m_defenseFieldEffect);
}

void ShipVis::updateDefenseFieldEffect() {
    const Ship& ship = *m_sob.asShip();
    const DefenseFieldStatic* type = ship.getShipStatic().defenseFieldStatic.get();
    if (!type || !ship.getDefenseFieldManager()->isOn()) {
        // The handle is emptied in the same step, so later frames with the field off don't destroy
        // the same effect again.
        fx().destroyEffect(std::exchange(m_defenseFieldEffect, {}));
        return;
    }
    // An effect that has run out while the field is still on is started afresh, and its scale must
    // be set again with it.
    if (fx().isDone(m_defenseFieldEffect)) {
        m_defenseFieldEffect = fx().startSensorsEffect(type->effectName);
        fx().setScale(m_defenseFieldEffect, type->radius);
    }
    // The offset from the ship's position to its centre is added to the interpolated position, so
    // the field moves as smoothly as the drawn hull. With the position at 100, the centre at 110
    // and the interpolated position at 98, it is placed at 108.
    fx().setTransform(m_defenseFieldEffect, matrix4::fromTranslation(getInterpolatedPosition(ship) +
                                                                     (ship.getGeometricCentre() - ship.getPosition())));
}

bool ShipVis::startHyperspaceEffect(const matrix4& transform, float scale, float value, float length,
                                    std::string_view effectName, std::string_view soundName) {
    // One handle serves the hyperspace effect, so the previous effect has to go before it is
    // overwritten.
    stopEffects();
    m_hyperspaceEffect = fx().startEffect(effectName.empty() ? "hyperspace_gate" : effectName);
    setHyperspaceEffectTransform(transform);
    setHyperspaceEffectParams(scale, value, length);
    // getHyperspaceWindow reads this vector back to place the window relative to the effect.
    fx().setVectorValue(m_hyperspaceEffect, vector3::unitZ());
    if (!soundName.empty()) {
        m_soundPosition = transform.translation();
        m_hyperspaceSound = SoundManager::instance()->playByPath("data:sound/sfx/" + std::string(soundName),
                                                                 m_soundPosition, true, SoundManager::Fight::No);
    }
    // Tells only whether the effect started; the sound has no part in the result.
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
    // The window keeps the effect's rotation, but its origin becomes the effect's vector value
    // carried through the transform. Without a transform there is no window, and the result stays
    // empty.
    if (window)
        window->setTranslation(*window * fx().getVectorValue(m_hyperspaceEffect).value_or(vector3()));
    return window;
}

void ShipVis::holdEngineGlow(float level) {
    if (Viewer* viewer = Viewer::instance())
        viewer->makeEngineTrails(*m_sob.asSobWithMesh()).holdLevel(level);
}

void ShipVis::releaseEngineGlow() {
    // An empty level lifts the hold, whereas 0 would be a level to hold.
    if (Viewer* viewer = Viewer::instance())
        viewer->makeEngineTrails(*m_sob.asSobWithMesh()).holdLevel(std::nullopt);
}
