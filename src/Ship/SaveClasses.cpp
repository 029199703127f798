/*
 * Names to the save registry the classes of ships and of what goes with them: controllers,
 * abilities, the hold, weapons and what they fire. Nothing here keeps state; the one function
 * hands over a type at a time and reads nothing back.
 */
#include "Ship/Abilities/CaptureManager.h"
#include "Ship/Abilities/CloakManager.h"
#include "Ship/Abilities/DefenseFieldManager.h"
#include "Ship/Abilities/HyperspaceInhibitorManager.h"
#include "Ship/Abilities/RepairManager.h"
#include "Ship/Abilities/SalvageManager.h"
#include "Ship/Abilities/SensorPingManager.h"
#include "Ship/Hold/ShipHold.h"
#include "Ship/Missile.h"
#include "Ship/Motion/MissileController.h"
#include "Ship/Motion/ShipController.h"
#include "Ship/Ship.h"
#include "Ship/Weapon/WeaponAnimatedTurret.h"
#include "Ship/Weapon/WeaponFixed.h"
#include "Ship/WeaponFire/Bullet.h"
#include "Ship/WeaponFire/InstantHit.h"
#include "Ship/WeaponFire/SphereBurst.h"
#include "Ship/WeaponFire/WeaponFireEvent.h"
#include "Sim/Save/SaveClassRegistry.h"

// The parts that Ship::s_fields saves through pointers, such as m_shipController, m_shipHold and
// m_captureManager, have their classes in this list, so a new part of that kind belongs beside
// them.
void addShipSaveClasses(SaveClassRegistry& registry) {
    registry.add<Ship>();
    registry.add<ShipController>();
    registry.add<MissileController>();
    registry.add<ShipHold>();
    registry.add<CaptureManager>();
    registry.add<CloakManager>();
    registry.add<DefenseFieldManager>();
    registry.add<HyperspaceInhibitorManager>();
    registry.add<RepairManager>();
    registry.add<SalvageManager>();
    registry.add<SensorPingManager>();
    registry.add<MineController>();
    registry.add<WeaponFixed>();
    registry.add<WeaponGimble>();
    registry.add<WeaponAnimatedTurret>();
    registry.add<Bullet>();
    registry.add<InstantHit>();
    registry.add<SphereBurst>();
    registry.add<WeaponFireEvent>();
    registry.add<Missile>();
}
