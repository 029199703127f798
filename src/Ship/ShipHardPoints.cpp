// Ship: questions about its hardpoints, its subsystems and what it can build.
#include "Rules/Production/BuildQueue.h"
#include "Rules/Subsystems/HardPointManager.h"
#include "Rules/Subsystems/SubSystem.h"
#include "Ship/Ship.h"
#include "Sim/VkrIdentify.h"
#include "Util/Text.h"

#include <algorithm>

namespace {

// The shared walk behind the counting methods here. `accept` gets each hard point by reference,
// whether or not something is mounted on it.
int countHardPoints(const Ship& ship, auto accept) {
    return static_cast<int>(std::ranges::count_if(ship.getHardPointManager().getHardPoints(),
                                                  [&](const auto& hardPoint) { return accept(*hardPoint); }));
}

/// Calls `visit` for each subsystem mounted on a hard point, in the hard points' order.
void forEachMounted(const HardPointManager& hardPoints, auto visit) {
    for (const auto& hardPoint : hardPoints.getHardPoints())
        if (SubSystem* subSystem = hardPoint->getSubSystem())
            visit(*subSystem);
}

// Empty hard points are refused before `accept` is called, so it always gets a mounted subsystem.
int countSubSystems(const Ship& ship, auto accept) {
    return countHardPoints(
        ship, [&](const HardPoint& point) { return point.getSubSystem() && accept(*point.getSubSystem()); });
}

}  // namespace

// There are two ways to pass: a hard point that accepts the subsystem, or a build queue that has a
// job of this type. A subsystem that fits no hard point can still pass by the queue. A null type
// cannot be built.
bool Ship::canBuild(const SobStatic* type) const {
    if (!type)
        return false;
    // Occupied hard points count too, so true does not mean that there is room now;
    // hasFreeHardPointFor() tells that.
    if (type->getType() == SobType::SubSystem && countHardPointsFor(type->getName()) > 0)
        return true;
    // A ship without a build queue answers false here.
    return m_buildQueue && m_buildQueue->hasJobType(VkrIdentify::hash(type->getName()));
}

// Goes by the family of the hard point itself, not of what is mounted on it, so empty and occupied
// points both count.
int Ship::countHardPointsOfType(SubSystemType::Family family) const {
    return countHardPoints(*this, [&](const HardPoint& point) { return point.getStatic().family == family; });
}

int Ship::countFreeHardPointsOfType(SubSystemType::Family family) const {
    return countHardPoints(
        *this, [&](const HardPoint& point) { return !point.getSubSystem() && point.getStatic().family == family; });
}

// The name is hashed once, before the walk, and each hard point is then asked by id.
int Ship::countHardPointsFor(std::string_view subSystemName) const {
    const VkrIdentify::Id id = VkrIdentify::hash(subSystemName);
    return countHardPoints(*this, [&](const HardPoint& point) { return point.getStatic().accepts(id); });
}

// As countHardPointsFor(), but a point that already carries a subsystem is passed over. With three
// accepting points of which one is occupied, that method gives 3 and this one 2.
int Ship::countFreeHardPointsFor(std::string_view subSystemName) const {
    const VkrIdentify::Id id = VkrIdentify::hash(subSystemName);
    return countHardPoints(
        *this, [&](const HardPoint& point) { return !point.getSubSystem() && point.getStatic().accepts(id); });
}

bool Ship::hasFreeHardPointFor(std::string_view subSystemName) const {
    return countFreeHardPointsFor(subSystemName) > 0;
}

// Adds to `out` without clearing it, so that a caller can gather from several ships. The pointers
// stay owned by this ship's hard point manager.
void Ship::collectFreeHardPoints(std::vector<HardPoint*>& out) const {
    for (const auto& hardPoint : m_hardPointManager->getHardPoints())
        if (!hardPoint->getSubSystem())
            out.push_back(hardPoint.get());
}

// Follows the order of the hard points and leaves out the empty ones. The list is built anew for
// each call, and the pointers in it are not owned by the caller.
std::vector<SubSystem*> Ship::getSubSystems() const {
    std::vector<SubSystem*> mounted;
    // Most types have none, and the flag spares a walk to the hard points' own block.
    if (m_hasHardPoints)
        forEachMounted(*m_hardPointManager, [&](SubSystem& subSystem) { mounted.push_back(&subSystem); });
    return mounted;
}

void Ship::clearCloakLevels() {
    SobWithMesh::clearCloakLevels();
    // Asked of every ship of a player at each of its sensor passes, so the subsystems are walked without a list.
    if (m_hasHardPoints)
        forEachMounted(*m_hardPointManager, [](SubSystem& subSystem) { subSystem.clearCloakLevels(); });
}

// The first hard point of that name decides, whatever the case of its letters. Null can mean
// either that this point is empty or that there is no such point, so a caller cannot tell the two
// apart.
SubSystem* Ship::getSubSystemAtHardPoint(std::string_view hardPointName) const {
    for (const auto& hardPoint : m_hardPointManager->getHardPoints())
        if (strEqualNoCase(hardPoint->getStatic().name, hardPointName))
            return hardPoint->getSubSystem();
    return nullptr;
}

// Matches one particular definition by its id, while countSubSystemsOfType() matches the type key,
// which several definitions may share.
int Ship::countSubSystemsWithStaticInfo(std::uint32_t staticInfoId) const {
    return countSubSystems(*this, [&](const SubSystem& mounted) { return mounted.getStaticInfoId() == staticInfoId; });
}

int Ship::countSubSystemsOfType(std::uint32_t typeKey) const {
    return countSubSystems(
        *this, [&](const SubSystem& mounted) { return mounted.getSubSystemStatic().typeStringId == typeKey; });
}

bool Ship::hasSubSystemOfType(std::uint32_t typeKey) const {
    return countSubSystemsOfType(typeKey) > 0;
}

// Type keys are hashes of type names, so this must use the same hash as the code that filled
// typeStringId.
bool Ship::hasSubSystemOfType(std::string_view typeName) const {
    return hasSubSystemOfType(VkrIdentify::hash(typeName));
}
