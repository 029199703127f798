// How a computer player turns a decision about some squadrons into orders.
#pragma once

#include "CPUPlayer/AllianceAnalysis.h"
#include "Sim/Selection.h"
#include "Squadron/SquadronList.h"

#include <algorithm>
#include <functional>

class FleetGroup;
struct FleetTarget;

SquadronList listOf(Squadron& squadron);
SquadronList filtered(const SquadronList& squadrons, const std::function<bool(const Squadron&)>& keep);
bool isFighting(const Squadron& squadron);

// Speeds are those of the first ships. A squadron that has lost its ships does not count, and the speed is 0 when
// no squadron does.

float speedOf(const Squadron* squadron);
bool hasShipsToMove(const Squadron* squadron);

float slowestSpeed(const auto& squadrons) {
    float slowest = kFloatMax;
    for (const Squadron* squadron : squadrons) {
        if (hasShipsToMove(squadron))
            slowest = std::min(slowest, speedOf(squadron));
    }
    return slowest == kFloatMax ? 0.0f : slowest;
}

float averageSpeed(const auto& squadrons) {
    float sum = 0.0f;
    int counted = 0;
    for (const Squadron* squadron : squadrons) {
        if (hasShipsToMove(squadron)) {
            sum += speedOf(squadron);
            ++counted;
        }
    }
    return counted > 0 ? sum / static_cast<float>(counted) : 0.0f;
}

/// In seconds, from where the first of them is.
float arrivalTime(const SquadronList& squadrons, const vector3& point);

// Orders in the name of the squadrons' owner. For an empty list nothing is sent.

enum class MoveStyle { Plain, Fighting };
void orderMove(const SquadronList& squadrons, const vector3& destination, MoveStyle style);
void orderHalt(const SquadronList& squadrons);

// Fighting

/// The first ships of those enemies that the player sees within the radius, less those that are running away faster
/// than `speedLimit`.
Selection selectShips(int playerIndex, const vector3& centre, const Squadrons& enemies, float speedLimit, float radius);
/// Gives each kind of squadron the job that it is best at: capturing, escorting, sniping or plain shooting.
void assignAttack(const CpuCommon& common, const SquadronList& squadrons, const Selection& targets);
// Both return whether they gave any order.
bool engageLocalEnemies(const CpuCommon& common, const FleetGroup& group);
bool attackThreatArea(const CpuCommon& common, const FleetGroup& group, const FleetTarget& target);

// Travelling far

/// A member that can take the others along on a jump that the player can pay for, or null.
const Squadron* findJumpLeader(const CpuCommon& common, const SquadronList& squadrons, const vector3& destination);
void orderJump(const SquadronList& squadrons, const Squadron& leader, const vector3& destination);
/// A gate that shortens the way enough, or null.
const Squadron* findAffordableGate(const CpuCommon& common, const FleetGroup& group, const vector3& destination);
void orderThroughGate(const SquadronList& squadrons, const Squadron& gate);

enum class Shortcut { None, Jump, Gate };
/// Orders a jump or a trip through a gate when the way is long. With `once`, a jump under way is not ordered again.
Shortcut tryHyperspace(const CpuCommon& common, const FleetGroup& group, const vector3& destination, bool once);
