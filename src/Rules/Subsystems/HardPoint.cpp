/*
 * Mounts, replaces and removes the subsystem at one place on a ship. The hardpoint holds only the
 * subsystem's SobID and looks it up on each use, while the subsystem holds a plain pointer back,
 * so removal and destruction both detach it before that pointer can dangle. World positions are
 * worked out from the ship on each call and not stored.
 */
#include "Rules/Subsystems/HardPoint.h"

#include "Debug/Debug.h"
#include "Rules/Subsystems/SubSystem.h"
#include "Ship/Ship.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/SobFactory.h"
#include "Sim/Universe.h"
#include "Sim/VkrIdentify.h"

const SaveTable HardPoint::s_fields{"HardPoint",
                                    {saveField<&HardPoint::m_deployedSubSystem>("m_deployedSubSystem", Deterministic)}};

HardPoint::~HardPoint() {
    if (SubSystem* subSystem = getSubSystem())
        subSystem->detachFromHardPoint();
}

void HardPoint::bind(Ship& ship, const HardPointStatic& type) {
    m_ship = &ship;
    m_static = &type;
    if (SubSystem* subSystem = getSubSystem()) {
        saveCheck(subSystem->getHardPoint() == this, "m_deployedSubSystem");
        subSystem->shareVisibilityOf(&ship);
    }
}

vector3 HardPoint::getWorldPosition() const {
    return m_ship->localToWorld(m_static->position);
}

matrix3 HardPoint::getWorldOrientation() const {
    return m_ship->getOrientation() * m_static->orientation;
}

SubSystem* HardPoint::getSubSystem() const {
    Sob* sob = m_deployedSubSystem.get();
    return sob ? sob->asSubSystem() : nullptr;
}

SubSystem* HardPoint::deploySubSystem(std::uint32_t typeId) {
    if (typeId == VkrIdentify::kNoId)
        return nullptr;
    const std::string name = VkrIdentify::getSobName(typeId);
    if (const SubSystemStatic* type = SubSystemStatic::find(name); !type || !type->model)
        dbFatalf("HardPoint::addSubSystem: couldn't find the mesh filename for %s", name.c_str());

    // The old subsystem goes only once the new type is known to exist. If the creation below
    // fails, the hardpoint is left empty.
    removeSubSystem();
    SubSystem* subSystem = SobFactory::createSubSystem(name, m_ship->getOwner());
    if (!subSystem)
        return nullptr;
    m_deployedSubSystem = subSystem->getSobID();
    if (m_ship->isSleeping())
        Universe::instance().putSobToSleep(*subSystem);
    subSystem->attachToHardPoint(*this);
    return subSystem;
}

void HardPoint::removeSubSystem(bool damageParent) {
    SubSystem* subSystem = getSubSystem();
    if (!subSystem)
        return;
    // Both links are cut before the kill, because SubSystem::kill() comes back here for as long as
    // it has a hardpoint.
    m_deployedSubSystem.clear();
    subSystem->detachFromHardPoint();
    if (damageParent)
        m_ship->applyDamage(subSystem->getSubSystemStatic().collateralDamage);
    if (Universe::exists())
        subSystem->kill(KillReason::Unspecified);
}
