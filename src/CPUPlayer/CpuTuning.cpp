/*
 * Copies the tuning values between the program and the script's globals. One list pairs each
 * global's name with its field, and publishing, keeping the names and reading all walk that list,
 * so a new value needs only its field and one entry there.
 */
#include "CPUPlayer/CpuTuning.h"

#include "Scriptory/Scriptory.h"

#include <vector>

namespace {

// The order of these entries is also the order of the kept names, which read() matches by position
// and not by text.
void forEachGlobal(auto& tuning, auto visit) {
    visit("cp_processResource", tuning.processResource);
    visit("cp_processMilitary", tuning.processMilitary);
    visit("cp_processPassiveAbilities", tuning.processPassiveAbilities);
    visit("cp_shipDemandRange", tuning.shipDemandRange);
    visit("cp_subSystemDemandRange", tuning.subSystemDemandRange);
    visit("cp_researchDemandRange", tuning.researchDemandRange);
    visit("cpNumCollectorsPerLatchPoint", tuning.collectorsPerLatchPoint);
    visit("cpResourcersPerPath", tuning.resourcersPerPath);
    visit("cpMaxThreatAddedDistance", tuning.maxThreatAddedDistance);
    visit("cpMinThreatAddedDistance", tuning.minThreatAddedDistance);
    visit("cp_groupMergeDistSq", tuning.groupMergeDistSq);
    visit("cp_dynamicMergeDistSq", tuning.dynamicMergeDistSq);
    visit("cp_minSquadGroupSize", tuning.minSquadGroupSize);
    visit("cp_minSquadGroupValue", tuning.minSquadGroupValue);
    visit("cp_maxGroupSize", tuning.maxGroupSize);
    visit("cp_maxGroupValue", tuning.maxGroupValue);
    visit("cp_forceAttackGroupSize", tuning.forceAttackGroupSize);
    visit("cp_attackPercent", tuning.attackPercent);
    visit("cp_initThreatModifier", tuning.initThreatModifier);
    visit("cp_overrideChooseEnemy", tuning.overrideChooseEnemy);
}

}  // namespace

void CpuTuning::publish(Scriptory& lua) const {
    forEachGlobal(*this, [&](const char* name, auto value) { lua.SetNumber(name, value); });
}

std::vector<Scriptory::KeptName> CpuTuning::keepNames(Scriptory& lua) {
    std::vector<Scriptory::KeptName> names;
    // Only the names are wanted; this object merely gives the walk some fields to visit.
    CpuTuning tuning;
    forEachGlobal(tuning, [&](const char* name, auto&) { names.push_back(lua.KeepName(name)); });
    return names;
}

void CpuTuning::read(const Scriptory& lua, std::span<const Scriptory::KeptName> names) {
    // The span must come from keepNames() for the same state, since it is indexed once for each
    // entry without a check of its length.
    std::size_t next = 0;
    forEachGlobal(*this, [&]<class Value>(const char*, Value& value) {
        const Scriptory::KeptName name = names[next++];
        if constexpr (std::is_same_v<Value, bool>)
            value = lua.IsTrue(name);
        else
            lua.Get(name, value);
    });
}
