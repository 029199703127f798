#pragma once

#include "Rules/Players/ResourceUnits.h"
#include "Rules/Production/BuildData.h"
#include "Sim/Save/SaveObject.h"

#include <cstdint>
#include <string>

/// One thing that a builder may build at present. Its build queue keeps the members up to date.
struct BuildJobType final : SaveObject {
    explicit BuildJobType(const BuildData& item);
    /// An empty type for a saved game to fill.
    BuildJobType() = default;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    void postLoad() override;

    BuildTrack getTrack() const { return m_pBuildData->getTypeToBuild(); }

    std::uint32_t typeIdToBuild = 0;
    std::string sobNameToBuild;
    std::int32_t originalCost = 0;       ///< In whole units.
    FixedRU costPerSecond = 0;           ///< kInstantBuild for a type that takes no time.
    std::int32_t numShipsInBatch = 0;    ///< Jobs queued since the last time that none was left.
    std::int32_t numShipsRemaining = 0;  ///< Jobs still in the queue.
    const BuildData* m_pBuildData = nullptr;
    bool m_useUnitCaps = false;
    std::int32_t m_UCFamilyIndex = 0;
    std::int32_t m_UCShipTypeIndex = 0;

    static constexpr FixedRU kInstantBuild = -1;
};

/// One ordered ship or subsystem.
struct BuildJob final : SaveObject {
    BuildJob(BuildJobType& type, std::int32_t id);
    /// An empty job for a saved game to fill.
    BuildJob() = default;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    FixedRU getCostSpent() const { return toFixedRU(m_jobTypeOwner->originalCost) - m_costLeft; }

    FixedRU m_costLeft = 0;
    BuildJobType* m_jobTypeOwner = nullptr;
    std::int32_t m_id = 0;  ///< Its number within its queue, by which orders name it.
    bool m_unitCapsReached = false;
};

/// One line of a queue as the interface shows it. It has no job until its order has been executed.
struct BuildQueueEntry {
    std::int32_t id = 0;
    const BuildJob* job = nullptr;
    const BuildJobType* jobType = nullptr;

    /// In whole units.
    std::int32_t getCostLeft() const { return job ? toWholeRU(job->m_costLeft) : jobType->originalCost; }
};
