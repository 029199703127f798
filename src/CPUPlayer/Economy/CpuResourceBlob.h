#pragma once

#include "CPUPlayer/AllianceAnalysis.h"
#include "Sim/SobID.h"

#include <tuple>

class Resource;
class Ship;

/// A field of asteroids, or of salvage, as a computer player sees it.
struct CpuResourceBlob {
    /// The fields of the map: resources that lie close together, directly or by way of others, make one.
    static std::vector<CpuResourceBlob> findAll();

    /// Those that still exist.
    std::vector<Resource*> getResources() const;
    bool holds(const Sob* resource) const;
    std::vector<Ship*> latchedShips() const;

    /// On the resources that are not used up.
    int latchPoints() const;
    int resourceUnits() const;
    /// How many more collectors the player's side could use here; below 0 when it has too many.
    int countFreeSlots(const CpuCommon& common) const;
    /// An ally works here, and the player does not.
    bool allyHarvestingAlone(const CpuCommon& common) const;
    bool isWorked() const { return workedWhenSaved || !collectors.empty() || !refineries.empty(); }
    int margin() const { return strengthMargin(friendlyValues, enemyValues); }

    auto savedMembers() {
        return std::tie(freeSlots, defendTargetId, guardTargetId, centre, isSalvage, resources, enemyValues,
                        friendlyValues);
    }

    std::vector<SobID> resources;
    vector3 centre;
    bool isSalvage = false;

    // As of the last update.
    Squadrons collectors;
    Squadrons refineries;
    bool workedWhenSaved = false;  ///< A loaded game has no lists until the next recount, but whether it had counts.
    MilitaryValues enemyValues;    ///< Nearer forces count for more.
    MilitaryValues friendlyValues;
    std::int32_t freeSlots = 0;

    // The fleet's targets, or 0: the blob itself, and an enemy collector that works here.
    std::int32_t defendTargetId = 0;
    std::int32_t guardTargetId = 0;
};

/// What a squadron's resource command is aimed at; null when it has none.
Sob* harvestTargetOf(const Squadron& collector);
