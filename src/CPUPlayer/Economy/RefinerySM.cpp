/*
 * Runs one drop-off squadron: it picks a blob where collectors lack unloading capacity, parks
 * beside it, and flees when badly hurt. Each update looks at retreat first, then at the present
 * parking place, and last for new work. The chosen blob is shared knowledge, since the manager
 * adds up the capacity of the refineries that hold it and the others choose by that sum. The
 * blob's lists of collectors and refineries come from the manager's recount and must be there
 * before the machine is updated.
 */
#include "CPUPlayer/CpuClassifier.h"
#include "CPUPlayer/CpuCommon.h"
#include "CPUPlayer/Economy/CpuController.h"
#include "CPUPlayer/Economy/CpuResourceManager.h"
#include "CPUPlayer/Fleet/CpuFleetCommand.h"
#include "CPUPlayer/Fleet/GroupOrders.h"
#include "Command/Hyperspace/HyperspaceManager.h"
#include "Net/Orders/OrderBuilders.h"
#include "Rules/Players/Player.h"
#include "Ship/Hold/ShipHoldStatic.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/Tuning/ITweak.h"
#include "Sob/Resource/Resource.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"

#include <algorithm>

namespace {

constexpr float kRetreatHealth = 0.2f;
constexpr float kRetreatGatherRadius = 20000.0f;
constexpr float kShortestJump = 2000.0f;
constexpr float kJumpCostReserve = 1.5f;
constexpr int kLeastWorthwhileUnits = 100;
constexpr float kParkingTolerance = 100.0f;
constexpr float kLeastWorkRadius = 100.0f;
constexpr float kParkingClearance = 300.0f;

bool isFree(const Squadron& squadron) {
    return !squadron.getActiveCommand() || squadron.isDoing(CommandType::Idle) || squadron.isDoing(CommandType::Parade);
}

float sizeOf(const Sob& sob) {
    return sob.getModelOBB().halfExtents.length();
}

/// The pads, or the bays of a ship that has none.
int countUnloadingPaths(const ShipStatic& type, std::int32_t collectorFamily) {
    int pads = 0, bays = 0;
    if (type.shipHoldStatic) {
        for (const auto& path : type.shipHoldStatic->dockPaths) {
            if (path->acceptsFamily(DockPathUse::Dock, collectorFamily))
                ++(path->isLatchPath ? pads : bays);
        }
    }
    // A type with 2 latch paths and 4 other paths for the family counts 2, not 6. One without a
    // hold counts 0.
    return pads > 0 ? pads : bays;
}

// All three must hold: it is being shot at, its health is low, and the enemies in its area are the
// stronger. With a full health of 1000 it stays at 200 and may leave at 199. Outside any known
// area it stays.
bool shouldRetreat(const CpuCommon& common, const Squadron& squadron) {
    if (!squadron.isUnderAttack() || squadron.getTotalHealth() >= kRetreatHealth * squadron.getFullHealth())
        return false;
    const AnalysisArea* area = common.allianceAnalysis->areaOf(squadron);
    return area && strengthMargin(area->ownValues, area->enemyValues) < 0;
}

bool shouldJump(const CpuCommon& common, const Squadron& squadron, const vector3& to) {
    const vector3& from = squadron.getPosition();
    // The price is held against the player's purse with a margin: a jump that costs 400 needs more
    // than 600 units in hand.
    return distance(from, to) > kShortestJump && squadron.canDoCommand(OrderType::Hyperspace) &&
           kJumpCostReserve * HyperspaceManager::computeJumpCost(squadron.getShips(), from, to) <
               static_cast<float>(common.player.getResourceUnits());
}

/// A mothership goes to the nearest blob that is worked; the others go where capacity is short.
std::int32_t chooseBlob(const CpuCommon& common, const Squadron& squadron, std::int32_t preferred) {
    const CpuResourceManager& manager = *common.resourceManager;
    const bool isMotherShip = common.classifier->is(squadron, CpuClass::MotherShip);
    const bool takesSalvage = common.classifier->is(squadron, CpuClass::SalvageDropOff);

    std::int32_t best = CpuController::kNoBlob;
    float nearest = kFloatMax;
    int bestDemand = 0;
    for (const std::int32_t index : manager.getActiveBlobs()) {
        const CpuResourceBlob& blob = manager.getBlobs()[index];
        const int collectors = manager.collectorsAtBlob(index);
        // The list of active blobs dates from the last recount while the collectors are counted
        // now, so an active blob may have none left.
        if (blob.resourceUnits() < kLeastWorthwhileUnits || (blob.isSalvage && !takesSalvage) || collectors == 0)
            continue;

        const float away = distanceSq(blob.centre, squadron.getPosition());
        const int demand = collectors - manager.refineryCapacityAtBlob(index);
        // A mothership ignores demand and compares distances. For the others the preferred blob
        // needs only some demand to take the lead: after a blob with a demand of 5 it wins with 2,
        // and then only a later one with 3 or more displaces it. This keeps a refinery from moving
        // too readily.
        if (isMotherShip ? away < nearest : demand > 0 && (demand > bestDemand || index == preferred)) {
            best = index;
            nearest = away;
            bestDemand = demand;
        }
    }
    return best;
}

/// The sphere round the resources that the blob's collectors are aimed at.
std::optional<vector4> findWorkplace(const CpuResourceBlob& blob) {
    AABB box = AABB::empty();
    vector3 sum;
    int count = 0;
    for (const Squadron* collector : blob.collectors) {
        if (const Sob* target = collector->isSleeping() ? nullptr : harvestTargetOf(*collector)) {
            box.min.minComponents(target->getPosition());
            box.max.maxComponents(target->getPosition());
            sum += target->getPosition();
            ++count;
        }
    }
    if (count == 0)
        return std::nullopt;
    // The mean is taken over collectors, so a resource that two of them aim at pulls twice as
    // hard. A single target gives a box of no size, and the least radius then applies.
    const vector3 centre = sum / static_cast<float>(count);
    return vector4(centre, std::max({distance(box.min, centre), distance(box.max, centre), kLeastWorkRadius}));
}

/// The blob's drop-off ships share the circle round it, starting from where the slowest is.
vector3 parkingDirection(Squadron& squadron, CpuResourceBlob& blob, const vector3& centre) {
    Squadrons& parked = blob.refineries;
    std::ranges::stable_sort(parked, {}, speedOf);
    const auto place = std::ranges::find(parked, &squadron) - parked.begin();
    // A squadron not yet listed got the old size as its place, which is right once it is appended.
    // The next refinery to park then counts it in.
    if (place == std::ssize(parked))
        parked.push_back(&squadron);

    // The slowest has place 0 and keeps its own bearing, flattened to the horizontal; three ships
    // stand at 0, 120 and 240 degrees from it.
    vector3 first = parked.front()->getPosition() - centre;
    first.y = 0.0f;
    return matrix3::rotationY(degToRad(static_cast<float>(place * 360 / std::ssize(parked)))) * first.normalized();
}

/// The room that the widest squadron of collectors needs to pass.
float collectorLane(const CpuResourceBlob& blob) {
    std::optional<vector3> widest;
    for (const Squadron* collector : blob.collectors) {
        const Formation* formation = collector->getFirstFormation();
        if (formation && (!widest || formation->getBoundingExtents().length() > widest->length()))
            widest = formation->getBoundingExtents();
    }
    const ITweak::Avoidance& tuning = ITweak::i()->avoidance;
    return widest ? tuning.formationPathfindRadiusMultiplier * widest->x + tuning.formationPathfindRadiusAddition
                  : 0.0f;
}

/// Nothing until a collector has latched on.
std::optional<vector3> findParkingPlace(Squadron& squadron, CpuResourceBlob& blob) {
    const std::optional<vector4> workplace = findWorkplace(blob);
    if (!workplace)
        return std::nullopt;
    const vector3 direction = parkingDirection(squadron, blob, workplace->xyz());

    std::vector<Resource*> worked = blob.getResources();
    std::erase_if(worked, [](const Resource* resource) { return resource->getLatchedSelection().empty(); });
    if (worked.empty())
        return std::nullopt;
    // A point twice the radius out in the parking direction; the worked resource nearest to it is
    // the outermost on that side, and the ship parks beyond that one.
    const vector3 outside = workplace->xyz() + direction * (2.0f * workplace->w);
    const Resource& edge = **std::ranges::min_element(
        worked, {}, [&](const Resource* resource) { return distanceSq(resource->getPosition(), outside); });
    return edge.getPosition() +
           direction * (sizeOf(edge) + collectorLane(blob) + sizeOf(*squadron.getFirstShip()) + kParkingClearance);
}

}  // namespace

// The capacity is worked out once, so the squadron needs its ships and the manager its dock family
// by now. Two paths, 3 ships and 1.5 collectors per path give 9.
RefinerySM::RefinerySM(const CpuCommon& common, const Squadron& squadron) : CpuController(squadron) {
    const int paths = countUnloadingPaths(*squadron.getShipStatic(), common.resourceManager->getResourceDockFamily());
    m_capacity = toInt(static_cast<float>(paths * squadron.getShipCount()) * common.tuning.resourcersPerPath);
}

void RefinerySM::forgetBlob() {
    m_blob = kNoBlob;
    m_state = State::Idle;
}

void RefinerySM::update(CpuCommon& common) {
    Squadron* squadron = findSquadron(common);
    if (!squadron || squadron->isSleeping())
        return;

    updateRetreat(common, *squadron);
    if (m_state == State::Moving || m_state == State::Parked)
        updateParking(common, *squadron);
    // Both steps above may end in forgetBlob(), which leaves the state Idle, so new work is sought
    // at once and not an update later.
    if (m_state == State::Idle)
        findWork(common, *squadron);
}

void RefinerySM::updateRetreat(CpuCommon& common, Squadron& squadron) {
    const bool inDanger = shouldRetreat(common, squadron);
    // The order to flee is given once. The retreat ends when the danger has passed or the flight
    // is over, whichever comes first.
    if (m_state == State::Retreating) {
        if (!inDanger || isFree(squadron))
            forgetBlob();
        return;
    }

    const auto refuge = inDanger
                            ? common.fleetCommand->targets().gatherPoint(squadron.getPosition(), kRetreatGatherRadius)
                            : std::nullopt;
    // With nowhere to go it carries on with its work, in danger or not.
    if (!refuge)
        return;
    if (shouldJump(common, squadron, *refuge))
        sendHyperspaceOrder(listOf(squadron), *refuge, squadron.getPosition(), false, common.playerIndex(), false);
    else
        orderMove(listOf(squadron), *refuge, MoveStyle::Plain);
    m_state = State::Retreating;
}

void RefinerySM::updateParking(CpuCommon& common, Squadron& squadron) {
    CpuResourceManager& manager = *common.resourceManager;
    CpuResourceBlob* current = manager.findBlob(m_blob);
    if (!current || current->resourceUnits() < kLeastWorthwhileUnits || current->collectors.empty())
        return forgetBlob();

    // Its own capacity must not count while it chooses.
    const std::int32_t previous = std::exchange(m_blob, kNoBlob);
    // With 5 collectors and this refinery's capacity of 6, counting itself would give a demand of
    // -1 and drive it from a place that needs it.
    m_blob = chooseBlob(common, squadron, previous);
    if (m_blob != previous)
        std::erase(current->refineries, &squadron);
    if (m_blob == kNoBlob)
        return forgetBlob();

    if (squadron.isDoing(CommandType::Idle) || distance(squadron.getPosition(), m_target) < kParkingTolerance)
        m_state = State::Parked;
    const std::optional<vector3> place = findParkingPlace(squadron, *manager.findBlob(m_blob));
    // The place is worked out at each step, but only a shift of more than the tolerance is worth a
    // new order.
    if (place && distance(*place, m_target) > kParkingTolerance)
        moveTo(squadron, place);
}

void RefinerySM::findWork(CpuCommon& common, Squadron& squadron) {
    // With no blob to serve, whatever other command it still follows is halted; one that idles,
    // parades or launches is left alone.
    m_blob = chooseBlob(common, squadron, kNoBlob);
    if (CpuResourceBlob* blob = common.resourceManager->findBlob(m_blob))
        moveTo(squadron, findParkingPlace(squadron, *blob));
    else if (!squadron.getActiveCommand() || !(isFree(squadron) || squadron.isDoing(CommandType::Launch)))
        orderHalt(listOf(squadron));
}

// Without a place it waits where it is, and tries again at its next step.
void RefinerySM::moveTo(Squadron& squadron, const std::optional<vector3>& place) {
    m_state = State::Moving;
    // Its own position as target makes the next step take it for parked, and a place found then,
    // if far enough away, starts the move.
    m_target = place.value_or(squadron.getPosition());
    if (place)
        orderMove(listOf(squadron), *place, MoveStyle::Plain);
}
