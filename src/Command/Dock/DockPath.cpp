/*
 * Answers whether one dock path can be taken, and works the door that some of a carrier's paths
 * share. The answer combines the path's own reservation, the reservations of linked paths,
 * squadrons parked on the hull and the carrier's door animation. A path is reserved first and its
 * door opened afterwards, so the checks look at the other paths' reservations as well as at the
 * door.
 */
#include "Command/Dock/DockPath.h"

#include "Command/Dock/DockCommand.h"

#include "Ship/Hold/DockPathStatic.h"
#include "Ship/Hold/ShipHold.h"
#include "Ship/Ship.h"
#include "Sim/Save/SaveTable.h"
#include "Sob/MadStateID.h"
#include "Squadron/Squadron.h"

#include <algorithm>

const SaveTable DockPath::s_fields{"DockPath",
                                   {saveField<&DockPath::m_dockQueue>("m_dockQueue", Deterministic | PostLoad),
                                    saveField<&DockPath::m_reserved>("m_reserved", Deterministic),
                                    saveField<&DockPath::m_owner>("m_owner", Deterministic | NotNull)}};

// The reservation ends at once, but a path with a door stays busy until the carrier is in its
// closed state.
void DockPath::release() {
    if (m_static->animatesDoor && !m_owner->isInAnimationState(MadStateID::DockPathClosed))
        m_owner->setAnimationState(MadStateID::DockPathClosed);
    m_reserved = false;
}

bool DockPath::isBusy() const {
    const ShipHold& hold = *m_owner->getShipHold();
    if (m_static->animatesDoor) {
        if (!m_owner->isInAnimationState(MadStateID::DockPathClosed))
            return true;
        // A shut door may already be promised to a path that has reserved it and not yet opened
        // it. The walk ends at the first index without a path.
        for (int index = 0; const DockPath* path = hold.getDockPath(index); ++index)
            if (path->m_reserved && path->m_static->animatesDoor)
                return true;
    }
    return m_reserved || isOccupied() || std::ranges::any_of(m_static->linkedPaths, [&](int index) {
               const DockPath* linked = hold.getDockPath(index);
               return linked && linked->m_reserved;
           });
}

bool DockPath::isInUse() const {
    const ShipHold& hold = *m_owner->getShipHold();
    // A reservation held by a parked squadron is left out, so such a path is busy for arrivals but
    // not in use for a departing carrier.
    const auto reservedInFlight = [](const DockPath* path) { return path && path->m_reserved && !path->isParkedOn(); };
    if (m_static->animatesDoor) {
        if (!m_owner->isInAnimationState(MadStateID::DockPathClosed))
            return true;
        for (int index = 0; const DockPath* path = hold.getDockPath(index); ++index)
            if (path->m_static->animatesDoor && reservedInFlight(path))
                return true;
    }
    return reservedInFlight(this) || std::ranges::any_of(m_static->linkedPaths, [&](int index) {
               return reservedInFlight(hold.getDockPath(index));
           });
}

bool DockPath::isParkedOn() const {
    const ShipHold& hold = *m_owner->getShipHold();
    return m_static->isLatchPath && std::ranges::any_of(hold.getSquadronsInHold(), [&](const Squadron* squadron) {
               const Ship* ship = squadron->getFirstShip();
               const auto* dock = dynamic_cast<const DockCommand*>(squadron->getActiveCommand());
               return ship && ship->isLatched() && hold.getDockPath(ship->getLatchPathID()) == this && dock &&
                      dock->isDocked();
           });
}

// Unlike isParkedOn, this ignores the squadron's command, so a latched ship blocks the path even
// when its squadron is no longer docked.
bool DockPath::isOccupied() const {
    const ShipHold& hold = *m_owner->getShipHold();
    return m_static->isLatchPath && std::ranges::any_of(hold.getSquadronsInHold(), [&](const Squadron* squadron) {
               const Ship* ship = squadron->getFirstShip();
               return ship && ship->isLatched() && hold.getDockPath(ship->getLatchPathID()) == this;
           });
}

void DockPath::openDoor() {
    if (!isOpen())
        m_owner->setAnimationState(MadStateID::DockPathOpen);
}

// A path without a door counts as open, which also makes openDoor do nothing for it.
bool DockPath::isOpen() const {
    return !m_static->animatesDoor || m_owner->isInAnimationState(MadStateID::DockPathOpen);
}
