#pragma once

#include "CPUPlayer/Economy/CpuController.h"
#include "CPUPlayer/Economy/CpuResourceBlob.h"
#include "Sim/Save/Saveable.h"

class LuaLibrary;

/// Decides where a computer player's collectors and drop-off ships work, and asks the fleet to protect them.
/// How many of them to build is up to the script, which knows the blobs by their indices.
class CpuResourceManager final : public Saveable {
public:
    CpuResourceManager(CpuCommon& common, LuaLibrary& functions);

    /// Finds the resources of the universe; until then it knows of none.
    void findBlobs() { m_blobs = CpuResourceBlob::findAll(); }

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    bool isDeterministic() const override { return false; }

    /// Squadrons that neither collect nor take deliveries are ignored.
    void addSquadron(const Squadron& squadron);
    void removeSquadron(const Squadron& squadron);

    /// Brings the blobs up to date.
    void update();
    /// Gives the orders.
    void process();

    /// Makes the blobs that reach into the sphere out of bounds.
    void removeBlobNear(const vector3& point, float radius);
    /// The free builder of that type that is nearest to where collectors are wanted. Null when none are.
    Ship* builderNear(std::uint32_t type) const;

    const std::vector<CpuResourceBlob>& getBlobs() const { return m_blobs; }
    /// Null for an index that names none.
    CpuResourceBlob* findBlob(std::int32_t index);
    /// Those at which its collectors work.
    const std::vector<std::int32_t>& getActiveBlobs() const { return m_activeBlobs; }
    int collectorsAtBlob(std::int32_t index) const;
    int refineryCapacityAtBlob(std::int32_t index) const;
    bool canCollectSalvage() const { return m_canCollectSalvage; }
    std::int32_t getResourceDockFamily() const { return m_resourceFamilyIndex; }

private:
    Squadrons collectors() const;
    MilitaryValues weigh(const std::vector<AnalysisArea>& areas, const vector3& place) const;
    void updateDefendTarget(CpuResourceBlob& blob);
    void updateGuardTarget(CpuResourceBlob& blob);
    void recount();
    void saveWorkedBlobs(SaveGameData& data) const;
    void loadWorkedBlobs(SaveGameData& data);
    const CpuResourceBlob* findBlobShortOfCollectors() const;

    CpuCommon& m_common;
    std::vector<CpuResourceBlob> m_blobs;
    std::vector<std::int32_t> m_activeBlobs;
    std::vector<CollectorSM> m_collectorMachines;
    std::vector<RefinerySM> m_refineryMachines;

    std::int32_t m_lastKnownAvailableSlots = 0;
    std::int32_t m_lastKnownActiveBlobCount = 0;
    bool m_canCollectSalvage = false;
    std::int32_t m_resourceFamilyIndex = -1;
};
