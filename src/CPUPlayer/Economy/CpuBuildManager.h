#pragma once

#include "CPUPlayer/Economy/DemandTable.h"

#include <vector>

class CpuCommon;
class LuaLibrary;
class Ship;
struct CpuDebugText;

/// The words in which a computer player's script chooses what to build. It decides nothing itself but the builder.
///
/// Scripts know a ship type by the identifier of its name, a subsystem by that of its "typeString", and a builder by
/// the number of its squadron.
class CpuBuildManager {
public:
    CpuBuildManager(CpuCommon& common, LuaLibrary& functions);

    /// The first ships of the squadrons that have a build queue.
    std::vector<Ship*> builders() const;

    // Ways to get resources back. The first is false when it found nothing to give up.
    bool retireNonCriticalSubSystem();
    void cancelLeastNeededJob();

    void drawOverview(CpuDebugText& text) const;
    void drawDebug(CpuDebugText& text) const;

private:
    void bindBuilding(LuaLibrary& functions);
    void bindBuilders(LuaLibrary& functions);
    void bindDemands(LuaLibrary& functions);

    Ship* findShipBuilder(std::uint32_t type) const;
    Ship* findSubSystemBuilder(std::uint32_t type) const;
    std::vector<Ship*> carriers() const;

    bool canBuildEver(std::uint32_t type) const;
    bool canBuild(std::uint32_t type) const;
    bool canBuildSubSystemEver(std::uint32_t type) const;
    bool canBuildSubSystem(std::uint32_t type) const;

    bool build(std::uint32_t type);
    bool buildSubSystemOn(const Ship* builder, std::uint32_t type, const char* logLabel);
    void removeStalledBuildItems();
    void sendBuild(const Ship& builder, std::uint32_t item, bool add);

    CpuCommon& m_common;
    DemandTable m_shipDemand;
    DemandTable m_subSystemDemand;
};
