/*
 * Runs a ping on two countdowns, one for how long it lasts and one for how long its radius grows.
 * Starting a ping sets both, and each update lowers them and derives the radius from the growth
 * time used up.
 */
#include "Ship/Abilities/SensorPingManager.h"

#include "Debug/Debug.h"
#include "Ship/Abilities/AbilityStatics.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/Save/SaveTable.h"

#include <algorithm>

namespace {

constexpr float kGlobalPingSpeed = 100000.0f;

const SensorPingStatic* findPingStatic(const Ship* ship) {
    return ship ? ship->getShipStatic().sensorPingStatic.get() : nullptr;
}

}  // namespace

const SaveTable SensorPingManager::s_fields{
    "SensorPingManager",
    {
        saveField<&SensorPingManager::m_managedShip>("m_managedShip", Deterministic),
        saveField<&SensorPingManager::m_remainingPingTime>("m_remainingPingTime", Deterministic),
        saveField<&SensorPingManager::m_remainingExpandTime>("m_remainingExpandTime", Deterministic),
        saveField<&SensorPingManager::m_pingRadius>("m_pingRadius", Deterministic),
    }};

SensorPingManager::SensorPingManager(const Ship& ship) : m_managedShip(ship.getSobID()) {}

// Starting again during a ping restarts it from radius zero.
void SensorPingManager::startPing() {
    const SensorPingStatic* ping = findPingStatic(m_managedShip.getShip());
    if (!ping)
        dbFatalf("Oops! Missing SensorPing static in pinging ship.");
    m_remainingPingTime = ping->duration;
    m_remainingExpandTime = ping->expandTime;
    m_pingRadius = 0.0f;
}

void SensorPingManager::update(float dt) {
    if (!isPinging())
        return;
    m_remainingPingTime = std::max(m_remainingPingTime - dt, 0.0f);

    const Ship* ship = m_managedShip.getShip();
    const SensorPingStatic* ping = findPingStatic(ship);
    // Once growth is over the radius keeps its last value, even after the ping ends, so readers
    // need isPinging as well.
    if (!ping || m_remainingExpandTime <= 0.0f)
        return;
    m_remainingExpandTime = std::max(m_remainingExpandTime - dt, 0.0f);
    const float speed = ping->global ? kGlobalPingSpeed : ship->getSecondarySensorRange();
    // Worked out afresh rather than summed: with an expandTime of 4, 3 remaining and a speed of
    // 5000, the radius is 5000.
    m_pingRadius = (ping->expandTime - m_remainingExpandTime) * speed;
}
