/*
 * Answers whether a player meets what an item asks, using three parsed terms: research, subsystems
 * on the building ship and subsystems in the fleet. setRequirements() fills the terms from text,
 * or a saved game restores them, and the queries then evaluate them against the item's player. One
 * switch, shared by all items, makes the yes-or-no queries answer true. The trace methods only
 * write to the log.
 */
#include "Rules/Production/DependencyData.h"

#include "Debug/Debug.h"
#include "Localizer/Localizer.h"
#include "Rules/Players/Player.h"
#include "Rules/Production/ResearchManager.h"
#include "Scriptory/Scriptory.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/VkrIdentify.h"

namespace {

// It is not among the saved fields below, so a saved item does not carry it.
bool s_everythingUnlocked = false;

}  // namespace

const SaveTable DependencyData::s_fields{
    "DependencyData",
    {saveField<&DependencyData::m_pResearchDependency>("m_pResearchDependency", Deterministic),
     saveField<&DependencyData::m_pShipSubSystemDependency>("m_pShipSubSystemDependency", Deterministic),
     saveField<&DependencyData::m_pFleetSubSystemDependency>("m_pFleetSubSystemDependency", Deterministic),
     saveField<&DependencyData::m_Name>("m_Name", Deterministic),
     saveField<&DependencyData::m_pPlayer>("m_pPlayer", Deterministic | NotNull)}};

void DependencyData::setEverythingUnlocked(bool on) {
    s_everythingUnlocked = on;
}

bool DependencyData::isEverythingUnlocked() {
    return s_everythingUnlocked;
}

void DependencyData::setRequirements(std::string_view research, std::string_view shipSubSystems,
                                     std::string_view fleetSubSystems) {
    m_pResearchDependency = Term::parse(research, Term::Type::Research);
    // The text is kept beside its parsed term because traceUnknownResearch() needs the names as
    // written.
    m_researchText = research;
    m_pShipSubSystemDependency = Term::parse(shipSubSystems, Term::Type::SubSystem);
    m_pFleetSubSystemDependency = Term::parse(fleetSubSystems, Term::Type::SubSystem);
}

bool DependencyData::requirementsMet(const Ship* builder) const {
    if (s_everythingUnlocked)
        return true;
    // Without a builder the ship's own term is skipped, not failed: an item that lacks only a
    // subsystem on the building ship then counts as met. The fleet term gets null even when there
    // is a builder, so it is asked of the player and not of that ship.
    return m_pResearchDependency.evaluate(*m_pPlayer, builder) &&
           (!builder || m_pShipSubSystemDependency.evaluate(*m_pPlayer, builder)) &&
           m_pFleetSubSystemDependency.evaluate(*m_pPlayer, nullptr);
}

bool DependencyData::builderCarriesWhatItNeeds(const Ship& builder) const {
    return s_everythingUnlocked || m_pShipSubSystemDependency.evaluate(*m_pPlayer, &builder);
}

std::vector<std::uint32_t> DependencyData::subSystemsLackedBy(const Ship& builder) const {
    std::vector<std::uint32_t> lacked;
    m_pShipSubSystemDependency.addLackedSubSystems(*m_pPlayer, &builder, lacked);
    return lacked;
}

bool DependencyData::researchRequirementsMet() const {
    return s_everythingUnlocked || m_pResearchDependency.evaluate(*m_pPlayer, nullptr);
}

std::vector<std::uint32_t> DependencyData::subSystemsLackedByFleet() const {
    std::vector<std::uint32_t> lacked;
    if (!s_everythingUnlocked)
        m_pFleetSubSystemDependency.addLackedSubSystems(*m_pPlayer, nullptr, lacked);
    return lacked;
}

void DependencyData::traceUnknownResearch(const ResearchManager& research, std::string_view file) const {
    // A loaded item has no research text, since the save table leaves it out, so there are no
    // names to check for it.
    for (const std::string& name : Term::names(m_researchText)) {
        if (!research.findItem(VkrIdentify::hash(name)))
            dbTracef("%s: %s requires the research %s, which no research item is called: it is never met",
                     std::string(file).c_str(), m_Name.c_str(), name.c_str());
    }
}

void DependencyData::traceUnknownFields(const Scriptory& lua, std::initializer_list<std::string_view> known,
                                        std::string_view file) const {
    for (const Scriptory::Entry& entry : lua.Entries()) {
        // The match is exact, so a known name in other letter case is reported too.
        if (std::ranges::find(known, entry.key) == known.end())
            dbTracef("%s: '%s' is no field of the item %s, and is ignored", std::string(file).c_str(),
                     entry.key.c_str(), m_Name.c_str());
    }
}

std::u16string DependencyData::readLocalised(const Scriptory& lua, const char* key, std::size_t maxLength) {
    return Localizer::ConvertLocIDToLocalized(lua.GetOr(key, "")).substr(0, maxLength);
}
