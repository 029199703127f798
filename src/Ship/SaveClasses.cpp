#include "Sim/Save/SaveClassRegistry.h"

void addShipSaveClasses(SaveClassRegistry& registry) {
    // PENDING(Ship): Ship, ShipController, ShipHold, DockPath, DockPathPoint
    // PENDING(Ship): CaptureManager, CloakManager, DefenseFieldManager, HyperspaceInhibitorManager
    // PENDING(Ship): RepairManager, SalvageManager, SensorPingManager
    // PENDING(Ship): WeaponFixed, WeaponGimble, WeaponAnimatedTurret
    // PENDING(Ship): WeaponFire, Bullet, InstantHit, SphereBurst, WeaponFireEvent
    // PENDING(Ship): Missile, MissileController, MineController
}
