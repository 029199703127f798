/*
 * Sets up the records of a build queue: what a type costs per second, and what one ordered job
 * still has to pay. A job starts with its type's whole cost outstanding and points at that type,
 * which must outlive it.
 */
#include "Rules/Production/BuildJob.h"

#include "Sim/Save/SaveTable.h"

#include <algorithm>

const SaveTable BuildJobType::s_fields{
    "BuildJobType",
    {saveField<&BuildJobType::typeIdToBuild>("typeIdToBuild", Deterministic),
     saveField<&BuildJobType::sobNameToBuild>("sobNameToBuild", Deterministic),
     saveField<&BuildJobType::originalCost, kMaxWholeRU>("originalCost", Deterministic),
     saveField<&BuildJobType::costPerSecond>("costPerSecond", Deterministic),
     saveField<&BuildJobType::numShipsInBatch>("numShipsInBatch", Deterministic),
     saveField<&BuildJobType::numShipsRemaining>("numShipsRemaining", Deterministic),
     saveField<&BuildJobType::m_pBuildData>("m_pBuildData", Deterministic | NotNull),
     saveField<&BuildJobType::m_useUnitCaps>("m_useUnitCaps", Deterministic),
     saveField<&BuildJobType::m_UCFamilyIndex>("m_UCFamilyIndex", Deterministic),
     saveField<&BuildJobType::m_UCShipTypeIndex>("m_UCShipTypeIndex", Deterministic)}};

BuildJobType::BuildJobType(const BuildData& item)
    : typeIdToBuild(item.getTypeId()), sobNameToBuild(item.getThingToBuild()),
      originalCost(std::max(item.getCost(), 0)),
      costPerSecond(item.getBuildTime() > 0 ? toFixedRU(originalCost) / item.getBuildTime() : kInstantBuild),
      m_pBuildData(&item), m_useUnitCaps(!item.isSubSystem()),
      m_UCFamilyIndex(m_useUnitCaps ? item.getUnitCapsFamilyIndex() : 0),
      m_UCShipTypeIndex(m_useUnitCaps ? item.getUnitCapsShipTypeIndex() : 0) {}

void BuildJobType::postLoad() {
    // The saved name must agree with the item that the saved pointer leads to.
    saveCheck(m_pBuildData && sobNameToBuild == m_pBuildData->getThingToBuild(), "sobNameToBuild");
}

const SaveTable BuildJob::s_fields{"BuildJob",
                                   {saveField<&BuildJob::m_costLeft, INT32_MAX>("m_costLeft", Deterministic),
                                    saveField<&BuildJob::m_jobTypeOwner>("m_jobTypeOwner", Deterministic | NotNull),
                                    saveField<&BuildJob::m_id>("m_id", Deterministic),
                                    saveField<&BuildJob::m_unitCapsReached>("m_unitCapsReached", Deterministic)}};

BuildJob::BuildJob(BuildJobType& type, std::int32_t id)
    : m_costLeft(toFixedRU(type.originalCost)), m_jobTypeOwner(&type), m_id(id) {}
