#include "Ship/Abilities/CaptureManager.h"
#include "Ship/Abilities/CloakManager.h"
#include "Ship/Abilities/DefenseFieldManager.h"
#include "Ship/Abilities/HyperspaceInhibitorManager.h"
#include "Ship/Abilities/RepairManager.h"
#include "Ship/Abilities/SalvageManager.h"
#include "Ship/Abilities/SensorPingManager.h"
#include "Ship/Hold/ShipHold.h"
#include "Ship/Motion/MissileController.h"
#include "Ship/Motion/ShipController.h"
#include "Ship/Ship.h"
#include "Sim/Save/SaveClassRegistry.h"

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
    // PENDING(Ship): WeaponFixed, WeaponGimble, WeaponAnimatedTurret
    // PENDING(Ship): WeaponFire, Bullet, InstantHit, SphereBurst, WeaponFireEvent
    // PENDING(Ship): Missile
}
