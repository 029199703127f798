/*
 * Tracks the ships that hold latch points in two places: a selection of who is registered and a
 * slot array saying who sits where. Registering fills both. Leaving goes through the selection,
 * whose observer callback empties the slot, so the two stay in step.
 */
#include "Ship/Abilities/LatchPointManager.h"

#include "Ship/Abilities/AbilityStatics.h"
#include "Ship/Ship.h"
#include "Sim/Save/SaveTable.h"

#include <algorithm>

const SaveTable LatchPointManager::s_fields{
    "LatchPointManager",
    {
        saveField<&LatchPointManager::m_managedShip>("m_managedShip", Deterministic),
        saveField<&LatchPointManager::m_registeredShips>("m_registeredShips", Deterministic),
        saveField<&LatchPointManager::m_shipSlots>("m_shipSlots", Deterministic),
    }};

// The other constructor delegates here, so a manager filled from a save observes its selection
// too.
LatchPointManager::LatchPointManager() {
    m_registeredShips.addObserver(this);
}

LatchPointManager::LatchPointManager(const Ship& ship, const LatchPointManagerStatic& data) : LatchPointManager() {
    m_managedShip = ship.getSobID();
    m_shipSlots.resize(data.points.size());
}

LatchPointManager::~LatchPointManager() {
    m_registeredShips.removeObserver(this);
}

void LatchPointManager::postLoad() {
    saveCheck(m_registeredShips.allOfType(SobType::Ship), "latched ship");
    // A slot is emptied only when its ship leaves the selection, so one holding an unregistered
    // ship would stay taken.
    for (const Ship* ship : m_shipSlots)
        saveCheck(!ship || m_registeredShips.contains(ship), "latch point");
}

void LatchPointManager::update(float dt) {
    if (m_registeredShips.empty())
        return;
    prune();
    if (const Ship* managed = getManagedShip(); !managed || !managed->canDoPassiveActions())
        releaseAll();
}

const LatchPoint* LatchPointManager::getPoint(std::size_t slot) const {
    const Ship* managed = getManagedShip();
    const LatchPointManagerStatic* data = managed ? getStatic(managed->getShipStatic()) : nullptr;
    // Checks both sizes, so the type's points and the slots may differ in number.
    return data && slot < data->points.size() && slot < m_shipSlots.size() ? &data->points[slot] : nullptr;
}

bool LatchPointManager::registerShip(Ship& ship) {
    const Ship* managed = getManagedShip();
    if (!managed || !managed->canDoPassiveActions())
        return false;

    Ship** best = nullptr;
    float nearest = kFloatMax;
    for (std::size_t slot = 0; const LatchPoint* point = getPoint(slot); ++slot) {
        const float gap = distanceSq(managed->localToWorld(point->position), ship.getPosition());
        // With squared gaps of 900, 400 and 100 and the third slot taken, the second wins. On a
        // tie the lower slot stays.
        if (!m_shipSlots[slot] && gap < nearest) {
            nearest = gap;
            best = &m_shipSlots[slot];
        }
    }
    if (!best)
        return false;
    m_registeredShips.add(&ship);
    *best = &ship;
    return true;
}

Sob* LatchPointManager::unregisterShip(Ship& ship) {
    m_registeredShips.remove(&ship);
    if (isLatchedOn(ship))
        getManagedShip()->unlatch(ship);
    // Still latched at this point means latched to something other than the managed ship.
    return ship.isLatched() ? ship.getLatchedObject() : nullptr;
}

const LatchPoint* LatchPointManager::getLatchPoint(const Ship& ship) const {
    // For a ship without a slot the search gives the slot count, which getPoint turns into null.
    return getPoint(std::ranges::find(m_shipSlots, &ship) - m_shipSlots.begin());
}

bool LatchPointManager::isLatchedOn(const Ship& ship) const {
    // The null test matters: without it, a missing latched object would equal a managed ship that
    // is gone.
    return ship.isLatched() && ship.getLatchedObject() && ship.getLatchedObject() == m_managedShip.get();
}

void LatchPointManager::sobRemoved(Sob* sob) {
    for (Ship*& holder : m_shipSlots)
        if (holder == sob)
            holder = nullptr;
}
