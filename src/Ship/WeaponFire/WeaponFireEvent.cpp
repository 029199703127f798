/*
 * Saves the whole watch, its trigger flag included, so that a beam fired before the save still
 * counts after loading.
 */
#include "Ship/WeaponFire/WeaponFireEvent.h"

#include "Sim/Save/SaveTable.h"

const SaveTable WeaponFireEvent::s_fields{
    "WeaponFireEvent",
    {saveField<&WeaponFireEvent::m_sobFiring>("m_sobFiring", Deterministic),
     saveField<&WeaponFireEvent::m_sobBeingShot>("m_sobBeingShot", Deterministic),
     saveField<&WeaponFireEvent::m_weaponName>("m_weaponName", Deterministic),
     saveField<&WeaponFireEvent::m_eventTriggered>("m_eventTriggered", Deterministic)}};
