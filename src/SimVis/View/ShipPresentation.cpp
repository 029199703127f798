// Ship: what it tells the view and the sound. Nothing here may feed back into the simulation.
#include "Debug/Debug.h"
#include "MainUI/UISelection.h"
#include "Ship/Motion/ShipController.h"
#include "Ship/Ship.h"
#include "Sim/Tuning/ITweak.h"
#include "Sim/ViewEvents.h"
#include "SimVis/ShipVis.h"
#include "SimVis/SobEffects.h"
#include "Sob/Animation/JointTree.h"
#include "Sob/Static/SobStatic.h"

#include <algorithm>

namespace {

float shareOf(float wish, float most) {
    return most != 0.0f ? wish / most : 0.0f;
}

float turnOutput(const ShipController& controller, float wish, float usage) {
    const float share = shareOf(wish, ITweak::i()->formation.turnVelocityMultiplier * controller.getRotationMaxSpeed());
    return clampRef(std::abs(share) > std::abs(usage) ? share : usage, -1.0f, 1.0f);
}

}  // namespace

float Ship::getMainEngineOutput() const {
    if (!m_shipController || isDisabled())
        return 0.0f;
    const float cruise = m_shipController->getMainEngineMaxSpeed() * ITweak::i()->formation.velocityMultiplier;
    const float share = shareOf(m_shipController->getWishForwardSpeed(), cruise);
    return clampRef(std::max(share, m_shipController->getMainEngineUsage()), 0.0f, 1.0f);
}

float Ship::getYawEngineOutput() const {
    if (!m_shipController || isDisabled())
        return 0.0f;
    return turnOutput(*m_shipController, m_shipController->getWishYawSpeed(), m_shipController->getYawUsage());
}

float Ship::getPitchEngineOutput() const {
    if (!m_shipController || isDisabled())
        return 0.0f;
    return turnOutput(*m_shipController, m_shipController->getWishPitchSpeed(), m_shipController->getPitchUsage());
}

void Ship::refreshVis() {
    SobWithMesh::refreshVis();
    // PENDING(SimVis): pass the name of each entry of the type's shipPatchList to the visual's event container
}

void Ship::startVisualEvent(std::string_view name) {
    playEventAnim(*this, name, name);
}

void Ship::stopVisualEvent(std::string_view name) {
    playEventAnim(*this, name, name, false);
}

void Ship::releaseVisual() {
    static_cast<ShipVis*>(getSobVis())->stopEffects();
}

void Ship::startEngineSounds() {
    raiseGameEvent(GameEvent_EngineSounds{nullptr, this, GameEvent_EngineSounds::Started});
}

void Ship::updateEngineSounds(float dt) {
    raiseGameEvent(GameEvent_EngineSounds{nullptr, this, GameEvent_EngineSounds::Stepped, dt});
}

void Ship::stopEngineSounds() {
    raiseGameEvent(GameEvent_EngineSounds{nullptr, this, GameEvent_EngineSounds::Stopped});
}

void Ship::showEngineTrails(bool show) {
    raiseGameEvent(GameEvent_EngineTrails{nullptr, this, show});
}

void Ship::deselect() {
    UISelection* selection = UISelection::instance();
    if (!selection)
        return;
    Selection self;
    self.add(this);
    selection->deselectShip(this);
    selection->removeFromAllControlGroups(self);
}

void Ship::joinHotkeyGroupsOf(const Ship& other) {
    UISelection* selection = UISelection::instance();
    if (!selection)
        return;
    for (int group = 1; group < UISelection::kControlGroupCount; ++group)
        if (other.isInHotkeyGroup(group))
            selection->addToControlGroup(group, this);
}
