/*
 * Takes the hardpoints of one ship through its life: they are created from the ship's type or
 * restored by a load, then updated, put to sleep and woken, and finally released. The list has the
 * same order as the hardpoints of the ship's type, and a load relies on this to bind them by
 * index.
 */
#include "Rules/Subsystems/HardPointManager.h"

#include "Rules/Subsystems/SubSystem.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Universe.h"

const SaveTable HardPointManager::s_fields{
    "HardPointManager", {saveField<&HardPointManager::m_hardPoints>("m_hardPoints", Deterministic | NotNull)}};

void HardPointManager::postLoad() {
    const auto& types = m_ship.getShipStatic().hardpoints;
    saveCheck(m_hardPoints.size() == types.size(), "number of hardpoints");
    for (std::size_t i = 0; i < types.size(); ++i)
        m_hardPoints[i]->bind(m_ship, *types[i]);
}

void HardPointManager::createHardPoints() {
    for (const auto& type : m_ship.getShipStatic().hardpoints)
        m_hardPoints.push_back(std::make_unique<HardPoint>(m_ship, *type));
    for (const auto& hardPoint : m_hardPoints)
        hardPoint->deployDefaultSubSystem();
}

void HardPointManager::releaseSubSystems() {
    // One that was never bound belongs to a load that has been refused.
    for (const auto& hardPoint : m_hardPoints)
        if (hardPoint && hardPoint->getOwnerShip())
            hardPoint->removeSubSystem();
    m_hardPoints.clear();
}

void HardPointManager::update(float dt) {
    // A subsystem returns false when its state is Gone. It is removed without damage to the ship,
    // since SubSystem::onHealthGone() has already dealt any that was due.
    for (const auto& hardPoint : m_hardPoints)
        if (SubSystem* subSystem = hardPoint->getSubSystem(); subSystem && !subSystem->update(dt))
            hardPoint->removeSubSystem();
}

void HardPointManager::setSleeping(bool sleeping) {
    for (const auto& hardPoint : m_hardPoints) {
        SubSystem* subSystem = hardPoint->getSubSystem();
        if (!subSystem || subSystem->isSleeping() == sleeping)
            continue;
        if (sleeping) {
            Universe::instance().putSobToSleep(*subSystem);
        } else {
            // The ship may have moved in the meantime, so the subsystem is put back on its
            // hardpoint before it wakes.
            subSystem->teleport(hardPoint->getWorldPosition(), hardPoint->getWorldOrientation());
            Universe::instance().wakeSob(*subSystem);
        }
    }
}

HardPoint* HardPointManager::findFreeHardPointFor(std::uint32_t typeId) const {
    // The first match wins, so of two free hardpoints that accept the type, the one defined
    // earlier is used.
    for (const auto& hardPoint : m_hardPoints)
        if (!hardPoint->getSubSystem() && hardPoint->getStatic().accepts(typeId))
            return hardPoint.get();
    return nullptr;
}

SubSystem* HardPointManager::deployOnFreeHardPoint(std::uint32_t typeId) {
    HardPoint* hardPoint = findFreeHardPointFor(typeId);
    return hardPoint ? hardPoint->deploySubSystem(typeId) : nullptr;
}
