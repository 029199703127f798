/*
 * Creates wreckage, sets its place and contents, and hands it over to the factory. The tumbling
 * variant spawns it without spin and then gives it a random one.
 */
#include "Sob/Resource/Salvage.h"

#include "Sim/Save/SaveTable.h"
#include "Sim/SobFactory.h"
#include "Sob/Resource/ResourceStatic.h"

#include <algorithm>

const SaveTable Salvage::s_fields{"Salvage", Resource::s_fields, {}};

Salvage* Salvage::spawn(std::string_view type, const vector3& position, const vector3& velocity,
                        const matrix3& orientation, const vector3& angularVelocity, int amount, bool isPercentage,
                        bool canBeToppedUp) {
    auto salvage = std::make_unique<Salvage>(type, canBeToppedUp);
    salvage->place(position, velocity, orientation, angularVelocity);
    // The constructor has already filled it to 100 percent, and this replaces that value. For a
    // type that holds 300, an amount of 50 means 150 units as a percentage, but 50 otherwise.
    if (isPercentage)
        salvage->fillToPercent(amount);
    else
        salvage->setResourceValue(toFixedRU(std::clamp(amount, 0, kMaxWholeRU)));
    return SobFactory::add(std::move(salvage));
}

Salvage* Salvage::spawnTumbling(std::string_view type, const vector3& position, const vector3& velocity,
                                const matrix3& orientation, int percent, bool canBeToppedUp) {
    Salvage* salvage = spawn(type, position, velocity, orientation, {}, percent, true, canBeToppedUp);
    salvage->tumble();
    return salvage;
}
