// DockCommand: the choice of a carrier.
#include "Command/Dock/DockCommand.h"
#include "Command/Move/GuardCommand.h"
#include "Ship/Hold/ShipHold.h"
#include "Ship/Hold/ShipHoldStatic.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/Tuning/ITweak.h"
#include "Squadron/Squadron.h"

#include <algorithm>

namespace {

constexpr float kLeastClosingSpeed = 0.001f;
// A longer lead is cut to kLeadInstead, not to this limit: 1,500,000 becomes 100,000, while
// 900,000 stays as it is.
constexpr float kAbsurdLead = 1000000.0f;
constexpr float kLeadInstead = 100000.0f;

/// A ship that tows something needs a path for the larger of the two.
const Sob& largerOfShipAndLoad(const Ship& ship) {
    // A higher family number counts as larger, and a tie goes to the load. The first object of the
    // selection stands for the whole load.
    const Selection& load = ship.getLatchedSelection();
    const bool loadDecides =
        !load.empty() && load.front()->getSobStatic().getDockFamily() >= ship.getSobStatic().getDockFamily();
    return loadDecides ? *load.front() : static_cast<const Sob&>(ship);
}

// Whole bands, rounded down: with a band size of 1000, a distance of 2700 is band 2. Small
// differences in distance therefore do not decide between carriers.
int distanceBand(const vector3& from, const vector3& to) {
    return toInt(distance(from, to)) / ITweak::i()->docking.dockingDistanceBandSize;
}

// Counts the paths that both families could use. Passing the same family twice counts the paths
// open to that family.
int countDockPathsFor(const ShipHold& hold, std::int32_t family, std::int32_t otherFamily) {
    return static_cast<int>(std::ranges::count_if(hold.getShipHoldStatic().dockPaths, [&](const auto& path) {
        return path->acceptsFamily(DockPathUse::Dock, family) && path->acceptsFamily(DockPathUse::Dock, otherFamily);
    }));
}

/// A carrier that could take the ship.
struct Candidate {
    Candidate(Ship& carrier, const Sob& docking);

    Ship* carrier;
    bool guardsShip;
    int score;  ///< The distance in bands, plus the squadrons ahead for each path. Lower is better.
};

// The ship must have a hold with at least one path for the docking family, or the score would
// divide by zero. findDockTarget ensures this by calling canDockWith first.
Candidate::Candidate(Ship& ship, const Sob& docking) : carrier(&ship) {
    const auto* guard = ship.findCommand<GuardCommand>(CommandType::Guard);
    guardsShip = guard && guard->getGuardTarget() == &docking;

    const ShipHold& hold = *ship.getShipHold();
    const std::int32_t family = docking.getSobStatic().getDockFamily();
    const vector3 meeting = DockCommand::predictMeetingPoint(docking, ship);
    const int band = distanceBand(docking.getPosition(), meeting);
    int contention = 0;
    // A rival counts if it is at most one band farther from the meeting point than the docking
    // object: from band 3, one in band 4 counts and one in band 5 does not. It weighs as much as
    // the number of paths it competes for.
    for (const Squadron* other : hold.getSquadronsInterestedInDocking())
        if (other->hasShips() && other->getFirstShip() != &docking &&
            distanceBand(other->getPosition(), meeting) - 1 <= band)
            contention += countDockPathsFor(hold, family, other->getDockFamily());
    // With two suitable paths, three rivals that can use both give 6 / 2 = 3, and band 2 makes the
    // score 5.
    score = contention / countDockPathsFor(hold, family, family) + band;
}

// A carrier that guards the docking object wins whatever its score. Equal scores go to the higher
// drop-off rate for a resourcing ship, and otherwise to the lower ID, so that the order of the
// carriers does not matter.
bool ranksBefore(const Candidate& a, const Candidate& b, bool resourcing) {
    if (a.guardsShip != b.guardsShip)
        return a.guardsShip;
    if (a.score != b.score)
        return a.score < b.score;
    if (resourcing)
        return a.carrier->getShipStatic().shipHoldStatic->dropOffRate >
               b.carrier->getShipStatic().shipHoldStatic->dropOffRate;
    return a.carrier->getSobID().getId() < b.carrier->getSobID().getId();
}

}  // namespace

Ship* DockCommand::findDockTarget(const Ship& ship, DockMode mode) {
    const bool resourcing = ship.getCommandOfType(CommandType::Resource) != nullptr;
    const Sob& docking = largerOfShipAndLoad(ship);

    std::optional<Candidate> best;
    for (Ship* carrier : ShipHold::getAwakeCarriers()) {
        if (carrier == &ship || !carrier->isAlliedWith(ship.getOwner()) || !carrier->canDoAbility(AB_AcceptDocking) ||
            (resourcing && carrier->getDropOffRate() <= 0.0f) || !canDockWith(*carrier, docking, mode))
            continue;
        if (const Candidate candidate(*carrier, docking); !best || ranksBefore(candidate, *best, resourcing))
            best = candidate;
    }
    return best ? best->carrier : nullptr;
}

bool DockCommand::canDockWith(const Ship& carrier, const Sob& docking, DockMode mode) {
    if (!carrier.getShipHold())
        return false;
    const Ship* ship = docking.asShip();
    // The race rule applies to ships alone, and a ship's dock override lifts it.
    if (ship && ship->getShipStatic().dontDockWithOtherRaceShips && !ship->getOverrideDock() &&
        !ship->getShipStatic().sameRaceForDocking(carrier.getShipStatic()))
        return false;

    bool inside = false;
    bool latch = false;
    for (const auto& path : carrier.getShipHold()->getShipHoldStatic().dockPaths)
        if (path->acceptsFamily(DockPathUse::Dock, docking.getSobStatic().getDockFamily()))
            (path->isLatchPath ? latch : inside) = true;

    // A carrier with both kinds of path satisfies Inside, Latch and Any, but neither of the two
    // Only modes.
    switch (mode) {
    case DockMode::Inside: return inside;
    case DockMode::InsideOnly: return inside && !latch;
    case DockMode::LatchOnly: return latch && !inside;
    case DockMode::Latch: return latch;
    default: return inside || latch;
    }
}

// Estimates the flight time from the relative speed, then refines it once with the ship's top
// speed. For a resting ship with top speed 200 and a carrier 1000 away that recedes at 100, the
// first lead is 100 * 10 = 1000. The second is 100 * (2000 / 200) = 1000, so they meet 2000 from
// the ship.
vector3 DockCommand::predictMeetingPoint(const Sob& docking, const Ship& carrier) {
    const float closingSpeed = distance(docking.getVelocity(), carrier.getVelocity());
    // At nearly equal velocities the division below would give a meaningless time, so the
    // carrier's present position serves.
    if (closingSpeed < kLeastClosingSpeed)
        return carrier.getPosition();

    const vector3 toCarrier = carrier.getPosition() - docking.getPosition();
    vector3 lead = carrier.getVelocity() * (toCarrier.length() / closingSpeed);
    // Anything without a top speed keeps the first estimate.
    if (const Ship* ship = docking.asShip(); ship && ship->getScaledMaxSpeed() > 0.0f)
        lead = carrier.getVelocity() * ((lead + toCarrier).length() / ship->getScaledMaxSpeed());
    if (lead.length() > kAbsurdLead)
        lead.setLength(kLeadInstead);
    return carrier.getPosition() + lead;
}
