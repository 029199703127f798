/*
 * Keeps the list of squadrons that are in hyperspace and moves them along until they arrive or are
 * stopped. takeOut() puts a squadron to sleep and lists it, and arriveNow() and dropOut() strike
 * it off and return it through putBack(), after its jump command has had its say. In between,
 * update() pushes the unparked groups on by a fixed step, looking for inhibitors ahead before it
 * moves them. The same inhibitor list, read through a cache of handles, answers canJump().
 */
#include "Command/Hyperspace/HyperspaceManager.h"

#include "Command/Hyperspace/HyperSpaceBaseCommand.h"
#include "Math/Intersect.h"
#include "Rules/Players/Player.h"
#include "Ship/Abilities/AbilityStatics.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/GameEvents.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Universe.h"
#include "Sim/ViewEvents.h"
#include "Sob/Volume.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

/// What rounding may leave of a jump's time after its last step, in seconds.
constexpr float kTimeRounding = 0.001f;

// Null when the squadron has no active command or one that is no jump, so callers must test it.
HyperSpaceBaseCommand* jumpCommandOf(const Squadron& squadron) {
    return dynamic_cast<HyperSpaceBaseCommand*>(squadron.getActiveCommand());
}

// shift() moves formations, so an offset meant for it is measured from the first of them; the
// squadron's own position serves only when there is none.
const vector3& placeOf(const Squadron& squadron) {
    return squadron.getFirstFormation() ? squadron.getFirstFormation()->getPosition() : squadron.getPosition();
}

void halt(Sob& sob) {
    sob.setVelocity({});
    sob.setAngularVelocity({});
}

void haltAll(const Squadron& squadron) {
    for (const auto& formation : squadron.getFormations())
        halt(*formation);
    for (Sob* ship : squadron.getShips())
        halt(*ship);
}

// Adds the same offset to each formation, which keeps their spacing, and then sets the ships into
// their slots, as they sleep and would not fly there by themselves.
void shift(const Squadron& squadron, const vector3& offset) {
    for (const auto& formation : squadron.getFormations()) {
        formation->setPosition(formation->getPosition() + offset);
        formation->placeShipsInSlots();
    }
}

// Undoes takeOut(). The caller has already removed the group and let the command place the ships.
// Abort damage falls only on an interrupted jump, and the events go out last, when the squadron is
// awake and back in space.
void putBack(Squadron& squadron, GameEvent_HyperspaceStatus::Status status) {
    squadron.setDetached(false);
    for (Sob* ship : squadron.getShips()) {
        Universe::instance().addNewbornSob(*ship);
        if (status == GameEvent_HyperspaceStatus::Interrupted)
            ship->asShip()->applyHyperspaceAbortDamage();
    }
    squadron.wakeUp();
    raiseGameEvent(GameEvent_HyperspaceStatus{squadron.getPlayer(), status, &squadron});
    raiseGameEvent(GameEvent_SquadronJumped{squadron, false});
}

// A volume stops anyone, while a ship's field needs an awake ship with the ability that isn't
// allied with the jumper.
SurfaceCrossings crossInhibitor(const Sob& inhibitor, const lineSegment& path, const Player* jumper) {
    if (const Volume* volume = inhibitor.asVolume())
        return volume->intersectSegment(path.start, path.end());
    const Ship* ship = inhibitor.asShip();
    if (!ship || ship->isSleeping() || !ship->canDoAbility(AB_HyperspaceInhibitor) || ship->isAlliedWith(jumper))
        return {};
    // Whoever starts inside the field is stopped on the spot: at 3000 from a ship with radius
    // 5000, the crossing is the start itself. Beyond the radius, a path of no length can cross
    // nothing, so a zero step tests just the place.
    const float radius = ship->getShipStatic().hyperspaceInhibitorStatic->radius;
    if (distanceSq(path.start, ship->getPosition()) < square(radius))
        return {1, {path.start}};
    return path.delta.isZero() ? SurfaceCrossings{} : segmentIntersectsSphere(path, {ship->getPosition(), radius});
}

}  // namespace

// The cached handles are not saved; postLoad() marks them stale, so they are built anew from the
// saved ids.
const SaveTable HyperspaceManager::s_fields{
    "HyperspaceManager",
    {saveCounted<&HyperspaceManager::m_shipsInHyperspace>("m_shipsInHyperspace", Deterministic),
     saveField<&HyperspaceManager::m_inhibitors>("m_inhibitors", Deterministic)}};

Squadron* HyperspaceManager::HyperspaceGroup::getSquadron() const {
    Squadron* squadron = Universe::instance().findSquadronByID(squadronID);
    return squadron && squadron->hasShips() ? squadron : nullptr;
}

// Leaving and coming back

void HyperspaceManager::startJump(Squadron& squadron) {
    // Without a jump command the group keeps zero time and a zero step, so the next update already
    // finds it arrived.
    HyperspaceGroup group;
    if (const HyperSpaceBaseCommand* command = jumpCommandOf(squadron)) {
        group.time = command->getHyperspaceTime();
        // A jump of 10 seconds at 20 updates a second takes 200 steps, so 4000 units of distance
        // give a step of 20. The lower bound of 1 keeps a jump without duration from dividing by
        // zero.
        const float steps = std::max(group.time * Universe::getUpdateRate(), 1.0f);
        group.step = (command->getDestination() - placeOf(squadron)) / steps;
    }
    takeOut(squadron, group);
}

void HyperspaceManager::park(Squadron& squadron) {
    takeOut(squadron, {.parked = true});
}

void HyperspaceManager::takeOut(Squadron& squadron, HyperspaceGroup group) {
    // An older entry goes first, so a squadron is never listed twice and moved twice in one
    // update.
    removeGroupsOf(squadron);
    squadron.setDetached(true);
    squadron.putToSleep();
    haltAll(squadron);
    group.squadronID = squadron.getID();
    m_shipsInHyperspace.push_back(group);
    raiseGameEvent(GameEvent_SquadronJumped{squadron, true});
}

// Does nothing if the squadron isn't listed. Erasing shifts the later groups, so a reference into
// the list must not be used after this.
void HyperspaceManager::removeGroupsOf(const Squadron& squadron) {
    std::erase_if(m_shipsInHyperspace,
                  [&](const HyperspaceGroup& group) { return group.squadronID == squadron.getID(); });
}

void HyperspaceManager::arriveNow(Squadron& squadron) {
    removeGroupsOf(squadron);
    if (HyperSpaceBaseCommand* command = jumpCommandOf(squadron))
        command->exitAtDestination();
    // Halting after the command has placed the squadron also clears any speed it may have been
    // given there.
    haltAll(squadron);
    putBack(squadron, GameEvent_HyperspaceStatus::Arrived);
}

void HyperspaceManager::dropOut(Squadron& squadron) {
    removeGroupsOf(squadron);
    if (HyperSpaceBaseCommand* command = jumpCommandOf(squadron))
        command->exitAtCurrentPosition();
    putBack(squadron, GameEvent_HyperspaceStatus::Interrupted);
}

// The step

void HyperspaceManager::update(float dt) {
    // Done here rather than in findStop(), which the interface of one machine may call.
    std::erase_if(m_inhibitors, [](std::uint32_t id) { return !SobID(id).get(); });
    // Groups whose squadron is gone or has lost its ships are dropped before the loop.
    std::erase_if(m_shipsInHyperspace, [](const HyperspaceGroup& group) { return !group.getSquadron(); });

    // Goes by index because advance() may erase the group it was given. The next one then slides
    // into the same place, so i moves on only when the group stays.
    for (std::size_t i = 0; i < m_shipsInHyperspace.size();) {
        HyperspaceGroup& group = m_shipsInHyperspace[i];
        Squadron* squadron = group.getSquadron();
        if (group.parked || !squadron || advance(group, *squadron, dt))
            ++i;
    }
}

// False means that the group has been erased and the reference to it is dead.
bool HyperspaceManager::advance(HyperspaceGroup& group, Squadron& squadron, float dt) {
    // A squadron that has come all the way looks no further.
    const bool arrived = group.time <= kTimeRounding;
    // The step is tested before it is taken, so the squadron halts at the rim instead of inside.
    // On arrival the step is zero, which still catches an inhibitor that covers the place of
    // arrival.
    if (const auto stop = findStop(squadron.getPosition(), arrived ? vector3{} : group.step, squadron.getPlayer())) {
        shift(squadron, *stop - placeOf(squadron));
        dropOut(squadron);
        return false;
    }
    if (arrived) {
        arriveNow(squadron);
        return false;
    }
    // Time and step run down together, so the time is used up as the last step lands on the
    // destination.
    group.time -= dt;
    shift(squadron, group.step);
    return true;
}

// Parked squadrons count too.
int HyperspaceManager::countShipsInHyperspace() const {
    std::size_t count = 0;
    for (const HyperspaceGroup& group : m_shipsInHyperspace)
        if (const Squadron* squadron = group.getSquadron())
            count += squadron->getShipCount();
    return static_cast<int>(count);
}

// Inhibitors and cost

void HyperspaceManager::addInhibitor(const SobID& sob) {
    // Adding an id that is already there changes nothing and leaves the handles valid.
    m_handlesStale |= m_inhibitors.insert(sob.getId()).second;
}

void HyperspaceManager::removeInhibitor(const SobID& sob) {
    m_handlesStale |= m_inhibitors.erase(sob.getId()) > 0;
}

std::vector<HyperspaceManager::InhibitorHandle>& HyperspaceManager::inhibitorHandles() const {
    // The flag catches one id replaced by another, where the size stays the same. The size catches
    // the ids that update() erases without setting the flag. The exchange stands first so that the
    // flag is cleared in either case.
    if (std::exchange(m_handlesStale, false) || m_inhibitorHandles.size() != m_inhibitors.size()) {
        m_inhibitorHandles.clear();
        for (const std::uint32_t id : m_inhibitors)
            m_inhibitorHandles.push_back({.id = id, .sob = SobID(id)});
    }
    return m_inhibitorHandles;
}

// Fills in what the entry is once its object exists. Until then `known` stays false and the next
// test tries again. A ship is kept only together with its field, so `field` may be read wherever
// `ship` is set.
const Sob* HyperspaceManager::findInhibitor(InhibitorHandle& entry) {
    if (entry.sob.isEmpty())
        entry.sob = SobID(entry.id);
    const Sob* sob = entry.sob.get();
    if (sob) {
        entry.known = true;
        const Ship* ship = sob->asVolume() ? nullptr : sob->asShip();
        entry.field = ship ? ship->getShipStatic().hyperspaceInhibitorStatic.get() : nullptr;
        entry.ship = entry.field ? ship : nullptr;
    }
    return sob;
}

std::optional<vector3> HyperspaceManager::findStop(const vector3& start, const vector3& step,
                                                   const Player* player) const {
    std::optional<vector3> stop;
    for (auto& entry : inhibitorHandles()) {
        const Sob* inhibitor = inhibitorOf(entry);
        const SurfaceCrossings crossings =
            inhibitor ? crossInhibitor(*inhibitor, {start, step}, player) : SurfaceCrossings{};
        // Keeps the crossing nearest to the start, since that is the one the squadron would meet
        // first. On a tie the lower id wins, as the handles are in that order.
        if (crossings && (!stop || distanceSq(crossings.points[0], start) < distanceSq(*stop, start)))
            stop = crossings.points[0];
    }
    return stop;
}

bool HyperspaceManager::canJump(const Squadron& squadron) const {
    const Player* player = squadron.getPlayer();
    if (!player || !player->canHyperspace())
        return false;
    // Any one inhibitor is enough to say no, so this asks no further, unlike findStop(). A ship's field holds the
    // squadron only within its reach, whatever else crossInhibitor() asks, so the reach is measured first: most fields
    // lie far off.
    const vector3& at = squadron.getPosition();
    for (auto& entry : inhibitorHandles()) {
        const Sob* inhibitor = inhibitorOf(entry);
        if (!inhibitor)
            continue;
        // The same strict comparison as in crossInhibitor(), negated, so both agree that a
        // squadron exactly at the radius is free.
        if (entry.ship && !(distanceSq(at, entry.ship->getPosition()) < square(entry.field->radius)))
            continue;
        if (crossInhibitor(*inhibitor, {at, {}}, player))
            return false;
    }
    return true;
}

// The ships pay for the same distance, from point to point, wherever they stand themselves;
// anything in the selection that is no ship costs nothing.
float HyperspaceManager::computeJumpCost(const Selection& ships, const vector3& from, const vector3& to) {
    float cost = 0.0f;
    for (const Sob* sob : ships)
        if (const Ship* ship = sob->asShip())
            cost += ship->getHyperspaceCost(distance(from, to));
    return cost;
}

// The window

void HyperspaceManager::startEffect(Squadron& squadron, bool entering) {
    squadron.setHyperspaceProgress(0.0f);
    squadron.setHyperspaceEntering(entering);
    for (Sob* sob : squadron.getShips()) {
        raiseGameEvent(GameEvent_HyperspaceWindow{nullptr, sob->asShip(), true});
    }
}

void HyperspaceManager::stopEffect(Squadron& squadron) {
    squadron.setHyperspaceProgress(0.0f);
    // Entering is the resting value, restored whichever way the window swept.
    squadron.setHyperspaceEntering(true);
    for (Sob* sob : squadron.getShips()) {
        raiseGameEvent(GameEvent_HyperspaceWindow{nullptr, sob->asShip(), false});
    }
}
