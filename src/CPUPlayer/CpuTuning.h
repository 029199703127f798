#pragma once

#include "Scriptory/Scriptory.h"

#include <cstdint>
#include <span>
#include <vector>

/// The globals through which a computer player's script steers the program. The script's state holds them, and saves
/// them with its other globals; this is a copy that is refreshed whenever the script may have run.
struct CpuTuning {
    void publish(Scriptory& lua) const;
    /// The names of the globals, kept by the state, as read() takes them. The script's functions read the tuning at
    /// every call, so the names are kept once for each state.
    static std::vector<Scriptory::KeptName> keepNames(Scriptory& lua);
    /// A global that is no number keeps its last value; for a switch, nil is off.
    void read(const Scriptory& lua, std::span<const Scriptory::KeptName> names);

    bool processResource = true;
    bool processMilitary = true;
    bool processPassiveAbilities = true;

    // How far below the highest demand a choice may lie.
    float shipDemandRange = 0.0f;
    float subSystemDemandRange = 0.0f;
    float researchDemandRange = 0.0f;

    float collectorsPerLatchPoint = 1.0f;
    float resourcersPerPath = 2.0f;
    float maxThreatAddedDistance = 4000.0f;  ///< Within it, a force counts in full towards a blob.
    float minThreatAddedDistance = 8000.0f;  ///< Beyond it, not at all.

    float groupMergeDistSq = 7000.0f * 7000.0f;  ///< Scripts may read it; the program does not.
    float dynamicMergeDistSq = 6000.0f * 6000.0f;
    std::uint32_t minSquadGroupSize = 5;  ///< A group is ready at this size, or this value.
    std::uint32_t minSquadGroupValue = 200;
    std::uint32_t maxGroupSize = 13;
    std::uint32_t maxGroupValue = 300;
    std::uint32_t forceAttackGroupSize = 13;  ///< From this size a group never falls back.
    float attackPercent = 100.0f;
    float initThreatModifier = 0.8f;  ///< How seriously the enemy's strength is taken.
    std::int32_t overrideChooseEnemy = -1;
};
