#include "SimVis/ShipEngineSounds.h"

#include "Memory/Prefetch.h"
#include "Ship/Ship.h"
#include "SimVis/ShipVis.h"
#include "SimVis/SimVis.h"
#include "SimVis/View/ShipPresentation.h"
#include "SimVis/View/SobViewState.h"
#include "SimVis/View/SobWithMeshDrawing.h"
#include "Sob/Animation/JointTree.h"
#include "Sob/Static/SobStatic.h"
#include "Sound/PatchHandle.h"
#include "Sound/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The engine sounds. The even slots play while the engines run; the odd ones whenever the ship is seen.
constexpr std::array kRunningSlots{0, 2, 4};
constexpr std::array kSteadySlots{1, 3, 5};
constexpr float kRunningOutput = 0.1f;  // engines at or below it are not running
constexpr float kQuietOutput = 0.05f;   // and below it they are quiet
constexpr float kSoundDelay = 0.25f;    // of running before the running sounds start, and of quiet before they stop

enum class EngineState { Running, Idle, Quiet };

/// Running while any engine works above kRunningOutput, quiet while all are below kQuietOutput. The turning engines
/// are asked only when the main engine leaves it open: a ship that flies mostly runs its main engine.
EngineState engineState(const Ship& ship) {
    const float main = getMainEngineOutput(ship);
    if (!(main <= kRunningOutput))
        return EngineState::Running;
    const float yaw = std::abs(getYawEngineOutput(ship));
    if (!(yaw < kRunningOutput))
        return EngineState::Running;
    const float pitch = std::abs(getPitchEngineOutput(ship));
    if (!(pitch < kRunningOutput))
        return EngineState::Running;
    return main < kQuietOutput && yaw < kQuietOutput && pitch < kQuietOutput ? EngineState::Quiet : EngineState::Idle;
}

/// Whether engine sounds are worth keeping up: the game is drawn, or there is a device to hear them on.
bool areEnginesHeard() {
    const SoundManager* sounds = SoundManager::instance();
    return sounds && (sounds->hasDevice() || SimVis::isDrawing());
}

/// Null without a visual or without sound, and in a game that is neither drawn nor heard. It is asked of every ship
/// in every step, and the visual lies far from the ship in memory.
ShipVis::EngineSounds* engineSoundsOf(const Ship& ship) {
    if (!areEnginesHeard())
        return nullptr;
    auto* visual = static_cast<ShipVis*>(ship.getSobVis());
    return visual ? &visual->getEngineSounds() : nullptr;
}

/// The ships are kept up in much the same order every step, and each one's engine sounds and drawn pose lie far from
/// the ship in memory: each ship's sounds remember where those of the one kept up two after it lay, and ask for them
/// two ships ahead of their upkeep, as one ship's upkeep is too short a wait for them. These are the last two kept
/// up, whose successors two on are not known yet; null once their visual has gone.
ShipVis::EngineSounds* s_lastKeptUp = nullptr;
ShipVis::EngineSounds* s_keptUpBeforeLast = nullptr;

void askForKeptUpAhead(const Ship& ship, ShipVis::EngineSounds& engine) {
    if (!engine.pose)
        engine.pose = reinterpret_cast<std::uintptr_t>(sobViews().find(ship.getSobID()));
    if (s_keptUpBeforeLast) {
        s_keptUpBeforeLast->keptUpAhead = reinterpret_cast<std::uintptr_t>(&engine);
        s_keptUpBeforeLast->poseAhead = engine.pose;
    }
    s_keptUpBeforeLast = s_lastKeptUp;
    s_lastKeptUp = &engine;
    if (engine.keptUpAhead)
        prefetchSpan<sizeof(ShipVis::EngineSounds)>(reinterpret_cast<const void*>(engine.keptUpAhead));
    // The pose's first line holds what a joint's place is worked out from.
    if (engine.poseAhead)
        __builtin_prefetch(reinterpret_cast<const void*>(engine.poseAhead));
}

/// The entry of the type's patch list for each slot; null where it names none. Found once an upkeep, in one walk of
/// the list, for every slot's use: the list is the type's, and a reload of the type fills it anew.
using SlotPatches = std::array<const ShipPatch*, ShipVis::EngineSounds::kSlotCount>;

SlotPatches slotPatches(const Ship& ship) {
    SlotPatches entries{};
    const auto& list = ship.getSobStatic().shipPatchList;
    // The walk stops on the last entry rather than stepping past it, which is a call: most types name one slot.
    auto at = list.begin();
    for (std::size_t left = list.size(); left > 0; --left) {
        const auto& [slot, entry] = *at;
        if (slot >= static_cast<std::int32_t>(entries.size()))
            break;
        if (slot >= 0)
            entries[static_cast<std::size_t>(slot)] = &entry;
        if (left > 1)
            ++at;
    }
    return entries;
}

vector3 soundPlace(const Ship& ship, const ShipPatch& entry, int boundJoint) {
    const JointTree* joints = ship.getSobStatic().getJointTree();
    const int jointIndex = entry.jointIndex >= 0 ? entry.jointIndex : boundJoint;
    const auto index = static_cast<std::size_t>(jointIndex);
    if (jointIndex < 0 || !joints || index >= joints->getNodes().size())
        return ship.getPosition();
    const JointNode* joint = joints->getNodes()[index].get();
    const auto place = getJointPosition(ship, joint, JointSpace::World);
    return place.value_or(ship.getPosition());
}

/// The index of the joint that binding the model found for the slot, -1 for none.
int boundJoint(const Ship& ship, const ShipVis::EngineSounds& engine, int slot) {
    const std::int8_t held = engine.joints[slot];
    if (held != ShipVis::EngineSounds::kJointAside)
        return held;
    return static_cast<const ShipVis*>(ship.getSobVis())->getWideEngineJoints()[static_cast<std::size_t>(slot)];
}

/// Where the slot's sound is heard: its joint, or the ship's centre.
vector3 soundPlace(const Ship& ship, const ShipVis::EngineSounds& engine, const SlotPatches& entries, int slot) {
    const ShipPatch* entry = entries[static_cast<std::size_t>(slot)];
    return entry ? soundPlace(ship, *entry, boundJoint(ship, engine, slot)) : ship.getPosition();
}

void followShip(const Ship& ship, SoundEntityHandle sound, const vector3& place) {
    SoundManager::instance()->setWorldSoundMotion(sound, place, ship.getVelocity(), ship.getOrientation().forward());
}

/// Gives the handle of the sound that it started, if any.
SoundEntityHandle startEngineSound(const Ship& ship, ShipVis::EngineSounds& engine, const SlotPatches& entries,
                                   int slot) {
    const ShipPatch* entry = entries[static_cast<std::size_t>(slot)];
    if (!entry)
        return {};
    const PatchHandle& patch = soundPatch(entry->patch);
    if (!patch)
        return {};
    const SoundEntityHandle sound =
        SoundManager::instance()->addWorldSound(patch, soundPlace(ship, *entry, boundJoint(ship, engine, slot)));
    if (sound)
        engine.playing[slot] = sound;
    return sound;
}

void stopEngineSound(ShipVis::EngineSounds& engine, int slot) {
    if (const SoundEntityHandle sound = std::exchange(engine.playing[slot], {}))
        SoundManager::instance()->removeWorldSound(sound);
}

/// Starts the slot's sound where the ship is and moves it with the ship at once, if the slot names one that loads.
void startFollowing(const Ship& ship, ShipVis::EngineSounds& engine, const SlotPatches& entries, int slot) {
    if (const SoundEntityHandle sound = startEngineSound(ship, engine, entries, slot))
        followShip(ship, sound, soundPlace(ship, engine, entries, slot));
}

/// Moves a playing sound with the ship, or stops it while the ship is not seen.
void keepUp(const Ship& ship, ShipVis::EngineSounds& engine, const SlotPatches& entries, int slot, bool hidden) {
    if (hidden)
        stopEngineSound(engine, slot);
    else
        followShip(ship, engine.playing[slot], soundPlace(ship, engine, entries, slot));
}

}  // namespace

void startEngineSounds(const Ship& ship) {
    if (ShipVis::EngineSounds* engine = engineSoundsOf(ship)) {
        const SlotPatches entries = slotPatches(ship);
        for (const int slot : kSteadySlots)
            startEngineSound(ship, *engine, entries, slot);
    }
}

void updateEngineSounds(const Ship& ship, float dt) {
    ShipVis::EngineSounds* engine = engineSoundsOf(ship);
    if (!engine)
        return;
    askForKeptUpAhead(ship, *engine);
    const bool hidden = !isSeenByLocalPlayer(ship);
    const SlotPatches entries = slotPatches(ship);
    if (ship.getController()) {
        switch (engineState(ship)) {
        case EngineState::Quiet:
            engine->runTime = 0.0f;
            if (engine->quietTime + dt > kSoundDelay) {
                for (const int slot : kRunningSlots)
                    stopEngineSound(*engine, slot);
                engine->quietTime = 0.0f;
            } else {
                engine->quietTime += dt;
            }
            break;
        case EngineState::Idle: break;
        case EngineState::Running: {
            // Every slot compares the same run time, so that the running sounds start together.
            const float ranFor = engine->runTime;
            engine->quietTime = 0.0f;
            for (const int slot : kRunningSlots) {
                if (engine->playing[slot]) {
                    keepUp(ship, *engine, entries, slot, hidden);
                } else if (ranFor + dt > kSoundDelay) {
                    if (!hidden && entries[static_cast<std::size_t>(slot)])
                        startFollowing(ship, *engine, entries, slot);
                    engine->runTime = 0.0f;
                } else if (slot == kRunningSlots.back()) {
                    engine->runTime = ranFor + dt;
                }
            }
            break;
        }
        }
    }
    // Most types name no steady sound: a slot with neither a sound nor an entry has nothing to do.
    for (const int slot : kSteadySlots) {
        if (engine->playing[slot])
            keepUp(ship, *engine, entries, slot, hidden);
        else if (!hidden && entries[static_cast<std::size_t>(slot)])
            startFollowing(ship, *engine, entries, slot);
    }
}

void stopEngineSounds(const Ship& ship) {
    if (ShipVis::EngineSounds* engine = engineSoundsOf(ship)) {
        for (int slot = 0; slot < int(ShipVis::EngineSounds::kSlotCount); ++slot)
            stopEngineSound(*engine, slot);
    }
}

void forgetEngineSounds(const ShipVis& visual) {
    for (ShipVis::EngineSounds** kept : {&s_lastKeptUp, &s_keptUpBeforeLast})
        if (*kept == &visual.getEngineSounds())
            *kept = nullptr;
}
