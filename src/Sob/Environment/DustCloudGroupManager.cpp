/*
 * Saves the named groups of dust clouds and works out the sphere that stands for each. Clouds join
 * one at a time, which leaves the sphere as it was; computeAllBounds later measures every group in
 * one pass.
 */
#include "Sob/Environment/DustCloudGroupManager.h"

#include "Sim/Save/SaveTable.h"
#include "Sob/Environment/DustCloud.h"

const SaveTable DustCloudGroup::s_fields{"DustCloudGroup",
                                         NebulaGroupBase::s_fields,
                                         {saveField<&DustCloudGroup::m_name>("m_name", Deterministic),
                                          saveField<&DustCloudGroup::m_DustClouds>("m_DustClouds", Deterministic),
                                          saveField<&DustCloudGroup::m_position>("m_position", Deterministic),
                                          saveField<&DustCloudGroup::m_radius>("m_radius", Deterministic)}};

// The list can hold objects of other types, so a loaded one is checked to contain dust clouds
// alone.
void DustCloudGroup::postLoad() {
    saveCheck(m_DustClouds.allOfType(SobType::DustCloud), "dust clouds of a group");
}

void DustCloudGroup::addDustCloud(DustCloud& cloud) {
    m_DustClouds.add(&cloud);
}

const SaveTable DustCloudGroupManager::s_fields{
    "DustCloudGroupManager",
    {saveField<&DustCloudGroupManager::m_groups>("m_DustCloudGroup", Deterministic | NotNull)}};

// Follows each group pointer without a test, relying on the NotNull of the saved map.
bool DustCloudGroupManager::computeAllBounds() {
    for (const auto& [name, group] : instance().m_groups)
        group->computeBounds();
    return true;
}
