// Ship: what it tells the view and the sound. Nothing here may feed back into the simulation.
#include "Debug/Debug.h"
#include "Ship/Motion/ShipController.h"
#include "Ship/Ship.h"
#include "Sim/Tuning/ITweak.h"
#include "SimVis/RenderAnim/JointTree.h"
#include "SimVis/ShipVis.h"
#include "SimVis/ShotEffects.h"
#include "SimVis/SobEffects.h"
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

// The engine sounds. The even slots play while the engines run; the odd ones whenever the ship is seen.
constexpr std::array kRunningSlots{0, 2, 4};
constexpr std::array kSteadySlots{1, 3, 5};
constexpr float kRunningOutput = 0.1f;  // engines at or below it are not running
constexpr float kQuietOutput = 0.05f;   // and below it they are quiet
constexpr float kSoundDelay = 0.25f;    // of running before the running sounds start, and of quiet before they stop

/// Null without a visual or without sound, and in a game that is neither drawn nor heard. It is asked of every ship
/// in every step, and the visual lies far from the ship in memory.
ShipVis::EngineSounds* engineSoundsOf(const Ship& ship) {
    if (!ShipVis::areEnginesHeard())
        return nullptr;
    auto* visual = static_cast<ShipVis*>(ship.getSobVis());
    return visual ? &visual->getEngineSounds() : nullptr;
}

vector3 soundPlace(const Ship& ship, const ShipPatch& entry) {
    const JointTree* joints = ship.getSobStatic().getJointTree();
    const auto index = static_cast<std::size_t>(entry.jointIndex);
    if (entry.jointIndex < 0 || !joints || index >= joints->getNodes().size())
        return ship.getPosition();
    const JointNode* joint = joints->getNodes()[index].get();
    const auto place = ship.getJointPosition(joint, JointSpace::World);
    return place.value_or(ship.getPosition());
}

void followShip(const Ship& ship, SoundEntityHandle sound) {
    SoundManager& sounds = *SoundManager::instance();
    sounds.setWorldSoundPosition(sound, ship.getPosition());
    sounds.setWorldSoundVelocity(sound, ship.getVelocity());
    sounds.setWorldSoundHeading(sound, ship.getOrientation().forward());
}

/// Gives the handle of the sound that it started, if any.
SoundEntityHandle startEngineSound(const Ship& ship, ShipVis::EngineSounds& engine, int slot) {
    const auto& patches = ship.getSobStatic().shipPatchList;
    const auto entry = patches.find(slot);
    if (entry == patches.end() || !entry->second.patch)
        return {};
    const SoundEntityHandle sound =
        SoundManager::instance()->addWorldSound(entry->second.patch, soundPlace(ship, entry->second));
    if (sound)
        engine.playing[slot] = sound;
    return sound;
}

void stopEngineSound(ShipVis::EngineSounds& engine, int slot) {
    if (const SoundEntityHandle sound = std::exchange(engine.playing[slot], {}))
        SoundManager::instance()->removeWorldSound(sound);
}

/// Moves a playing sound with the ship, or stops it while the ship is not seen.
void keepUp(const Ship& ship, ShipVis::EngineSounds& engine, int slot, bool hidden) {
    if (hidden)
        stopEngineSound(engine, slot);
    else
        followShip(ship, engine.playing[slot]);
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

void Ship::render(const matrix4& transform) {
    dbFatalf("should never call ship::render");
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
    if (ShipVis::EngineSounds* engine = engineSoundsOf(*this)) {
        for (const int slot : kSteadySlots)
            startEngineSound(*this, *engine, slot);
    }
}

void Ship::updateEngineSounds(float dt) {
    ShipVis::EngineSounds* engine = engineSoundsOf(*this);
    if (!engine)
        return;
    const bool hidden = !isSeenByLocalPlayer(*this);
    if (m_shipController) {
        const float main = getMainEngineOutput();
        const float yaw = std::abs(getYawEngineOutput());
        const float pitch = std::abs(getPitchEngineOutput());
        if (main <= kRunningOutput && yaw < kRunningOutput && pitch < kRunningOutput) {
            if (main < kQuietOutput && yaw < kQuietOutput && pitch < kQuietOutput) {
                engine->runTime = 0.0f;
                if (engine->quietTime + dt > kSoundDelay) {
                    for (const int slot : kRunningSlots)
                        stopEngineSound(*engine, slot);
                    engine->quietTime = 0.0f;
                } else {
                    engine->quietTime += dt;
                }
            }
        } else {
            // Every slot compares the same run time, so that the running sounds start together.
            const float ranFor = engine->runTime;
            engine->quietTime = 0.0f;
            for (const int slot : kRunningSlots) {
                if (engine->playing[slot]) {
                    keepUp(*this, *engine, slot, hidden);
                } else if (ranFor + dt > kSoundDelay) {
                    if (!hidden) {
                        if (const SoundEntityHandle sound = startEngineSound(*this, *engine, slot))
                            followShip(*this, sound);
                    }
                    engine->runTime = 0.0f;
                } else if (slot == kRunningSlots.back()) {
                    engine->runTime = ranFor + dt;
                }
            }
        }
    }
    for (const int slot : kSteadySlots) {
        if (engine->playing[slot]) {
            keepUp(*this, *engine, slot, hidden);
        } else if (!hidden) {
            if (const SoundEntityHandle sound = startEngineSound(*this, *engine, slot))
                followShip(*this, sound);
        }
    }
}

void Ship::stopEngineSounds() {
    if (ShipVis::EngineSounds* engine = engineSoundsOf(*this)) {
        for (int slot = 0; slot < int(ShipVis::EngineSounds::SlotCount); ++slot)
            stopEngineSound(*engine, slot);
    }
}

void Ship::showEngineTrails(bool show) {
    ::showEngineTrails(*this, show);
}

void Ship::deselect() {}  // PENDING(MainUI): UISelection::deselectShip and removeFromAllControlGroups

void Ship::joinHotkeyGroupsOf(const Ship& other) {
}  // PENDING(MainUI): UISelection::addToControlGroup for groups 1 to 19
