/*
 * Turns one table of a build script into a buildable item, and answers what it costs, how long it
 * takes and whether a given builder meets its needs. The script supplies the name, the texts and
 * the requirements; cost, time and families come from the static data of the ship or subsystem
 * type. findStatic makes that link, both for a new item and after loading, and the getters rely on
 * it having succeeded. The kind of item decides which of the two static classes is meant.
 */
#include "Rules/Production/BuildData.h"

#include "Debug/Debug.h"
#include "Rules/Players/FamilyList.h"
#include "Rules/Production/Payment.h"
#include "Rules/Subsystems/HardPointManager.h"
#include "Rules/Subsystems/SubSystemStatic.h"
#include "Scriptory/Scriptory.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/VkrIdentify.h"

namespace {

constexpr std::size_t kMaxNameLength = 259;
constexpr std::size_t kMaxDescriptionLength = 1023;
/// How far apart the display priorities of two display families start.
constexpr double kPrioritiesPerFamily = 10000;

// The cast is unchecked: it is right only for a type that findStatic looked up as a subsystem.
const SubSystemStatic& asSubSystem(const SobStatic& type) {
    return static_cast<const SubSystemStatic&>(type);
}

const ShipStatic& asShip(const SobStatic& type) {
    return static_cast<const ShipStatic&>(type);
}

}  // namespace

// m_static is left out; postLoad looks it up again from the saved name and kind.
const SaveTable BuildData::s_fields{
    "BuildData",
    DependencyData::s_fields,
    {saveField<&BuildData::m_nDisplayPriority>("m_nDisplayPriority", Deterministic),
     saveField<&BuildData::m_TypeToBuild, BuildTrack::SubSystem>("m_TypeToBuild", Deterministic),
     saveField<&BuildData::m_displayFamilyIndex>("m_displayFamilyIndex", Deterministic),
     saveField<&BuildData::m_buildFamilyIndex>("m_buildFamilyIndex", Deterministic),
     saveField<&BuildData::m_ucFamilyIndex>("m_ucFamilyIndex", Deterministic),
     saveField<&BuildData::m_ucShipTypeIndex>("m_ucShipTypeIndex", Deterministic),
     saveField<&BuildData::m_typeid>("m_typeid", Deterministic),
     saveField<&BuildData::m_DisplayedName>("m_DisplayedName"), saveField<&BuildData::m_Description>("m_Description")}};

// Any "Type" other than the subsystem value makes the item a ship.
BuildData::BuildData(const Scriptory& lua, Player& player, std::string_view file)
    : DependencyData(player, lua.GetOr("ThingToBuild", "")),
      m_TypeToBuild(lua.GetOr("Type", 0) == static_cast<int>(BuildTrack::SubSystem) ? BuildTrack::SubSystem
                                                                                    : BuildTrack::Ship),
      m_nDisplayPriority(lua.GetOr("DisplayPriority", 0)),
      m_DisplayedName(readLocalised(lua, "DisplayedName", kMaxNameLength)),
      m_Description(readLocalised(lua, "Description", kMaxDescriptionLength)) {
    setRequirements(lua.GetOr("RequiredResearch", ""), lua.GetOr("RequiredShipSubSystems", ""),
                    lua.GetOr("RequiredFleetSubSystems", ""));
    // Needs the name and m_TypeToBuild, which the initialisers have set; the family indices below
    // are read through m_static.
    if (!findStatic())
        dbFatalf("Error: could not find static data for build data (%s)\n    in %s", getName().c_str(),
                 std::string(file).c_str());
    m_displayFamilyIndex = m_static->getDisplayFamily();
    m_buildFamilyIndex = m_static->getBuildFamily();
    m_ucFamilyIndex = m_static->getUnitCapsFamily();
    m_ucShipTypeIndex = m_static->getUnitCapsShipType();
    // An item of priority 20 in a family whose numParam is 3 gets 20 + 30000 + 1 = 30021. Without
    // a display family the script's own number stands. The sum is what gets saved, so loading must
    // not add the family's share again.
    if (const Family* family = FamilyList::instance().display.get(m_displayFamilyIndex))
        m_nDisplayPriority = toInt(m_nDisplayPriority + family->numParam * kPrioritiesPerFamily + 1);
}

bool BuildData::findStatic() {
    m_typeid = VkrIdentify::getSobId(getName());
    m_static = SobStatic::findOrLoad(isSubSystem() ? SobType::SubSystem : SobType::Ship, getName());
    return m_static != nullptr;
}

void BuildData::postLoad() {
    saveCheck(findStatic(), "thing to build");
}

bool BuildData::requirementsMet(const Ship* builder) const {
    if (!DependencyData::requirementsMet(builder))
        return false;
    // Without a builder only the general requirements count, as there are no hardpoints to look
    // at.
    if (!builder || !isSubSystem())
        return true;
    return builder->getHardPointManager().hasFreeHardPointFor(m_typeid) &&
           !builder->hasSubSystemOfType(getSubSystemTypeStringId());
}

std::int32_t BuildData::getCost() const {
    return limitCost(isSubSystem() ? asSubSystem(*m_static).costToBuild : asShip(*m_static).buildCost);
}

std::int32_t BuildData::getBuildTime() const {
    return isSubSystem() ? asSubSystem(*m_static).timeToBuild : asShip(*m_static).buildTime;
}

SubSystemType::Type BuildData::getSubSystemType() const {
    return isSubSystem() ? asSubSystem(*m_static).subSystemType : SubSystemType::Type::Unknown;
}

std::uint32_t BuildData::getSubSystemTypeStringId() const {
    return isSubSystem() ? asSubSystem(*m_static).typeStringId : 0;
}
