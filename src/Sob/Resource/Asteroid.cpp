/*
 * Creates asteroids and lets latched ships draw units from them. A spawned asteroid is placed and
 * filled before it is handed over to the factory; from then on the base class calls serve() in its
 * update for each ship that still targets it.
 */
#include "Sob/Resource/Asteroid.h"

#include "Ship/Ship.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/SobFactory.h"
#include "Sob/Resource/ResourceStatic.h"

#include <algorithm>

const SaveTable Asteroid::s_fields{"Asteroid", Resource::s_fields, {}};

Asteroid* Asteroid::spawn(std::string_view type, const vector3& position, const vector3& velocity,
                          const matrix3& orientation, const vector3& angularVelocity, int percent, bool canBeToppedUp) {
    auto asteroid = std::make_unique<Asteroid>(type, canBeToppedUp);
    asteroid->place(position, velocity, orientation, angularVelocity);
    asteroid->fillToPercent(percent);
    return SobFactory::add(std::move(asteroid));
}

Asteroid* Asteroid::spawnTumbling(std::string_view type, const vector3& position, const vector3& velocity,
                                  const matrix3& orientation, int percent, bool canBeToppedUp) {
    Asteroid* asteroid = spawn(type, position, velocity, orientation, {}, percent, canBeToppedUp);
    asteroid->tumble();
    return asteroid;
}

bool Asteroid::attachCollector(Ship& ship) {
    // The ship sits one bounding radius out along the point's up axis, so its sphere touches the
    // point instead of being centred on it.
    if (const LatchPoint* point = getSlotPoint(ship))
        latch(ship, point->position + point->orientation.up() * ship.getBoundingRadius(),
              point->orientation * ship.getMeshStatic().latchOrientation, false);
    return true;
}

void Asteroid::serve(Ship& ship, float dt) {
    // A ship gets its slot before it arrives, so it is served while still in flight.
    if (!ship.isLatched())
        return;
    // A ship holding more than its capacity has no room, not negative room, which would move units
    // back.
    const FixedRU room = std::max(0, toFixedRU(ship.getResourceCapacity()) - ship.getResources());
    const FixedRU collectable = multiplyFixed(toInt(ship.getCollectionRate() * kOneRU), toInt(dt * kOneRU));
    // With 5 units collectable, 3 left and room for 8, the ship takes 3, and the empty asteroid
    // ends the harvest.
    const FixedRU amount = std::min({collectable, getResourceValue(), room});
    addResourceValue(-amount);
    ship.addResources(amount, static_cast<std::int32_t>(ResourceReason::Harvested));
    if (amount == room || isDepleted())
        endHarvest(ship);
}
