#include "Sim/Save/SaveGameData.h"
#include "Sim/Universe.h"
#include "Sob/Physics/PhysicsEngine.h"

// Weapon fire and the bodies that carry it come and go too quickly to be worth listing until a save needs them.
void SaveGameData::prepareForSave() {
    if (PhysicsEngine::exists())
        PhysicsEngine::instance().registerForSave();
    if (Universe::exists())
        Universe::instance().registerWeaponFireForSave();
}
