// A carrier's hold: the squadrons that dock, wait, mend and launch, and the commands that it gives them.
#include "Ship/Hold/ShipHold.h"

#include "Command/Dock/DockCommand.h"
#include "Command/Dock/DockPath.h"
#include "Command/Hyperspace/FormHyperspaceGateCommand.h"
#include "Command/Move/MoveCommand.h"
#include "Debug/Debug.h"
#include "Rules/Players/Player.h"
#include "Ship/Hold/ShipHoldStatic.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/GameEvents.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/SobFactory.h"
#include "Sim/Tuning/ITweak.h"
#include "Sim/Universe.h"
#include "Sob/Resource/Resource.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"

#include <algorithm>

namespace {

// In points of health: a ship with 99.9995 of 100 counts as whole.
constexpr float kNegligibleDamage = 0.001f;
/// A replacement ship starts as a shell, and is repaired like any other.
constexpr float kReplacementHealth = 0.1f;

// Holds the address of each living ShipHold, without owning it. The constructor adds it and the
// destructor takes it out.
std::vector<ShipHold*> s_allHolds;

DockCommand* dockCommandOf(const Squadron& squadron) {
    return dynamic_cast<DockCommand*>(squadron.getCommandOfType(CommandType::Dock));
}

// Less than one whole unit counts as empty, so a tiny remainder does not keep a squadron busy in
// the hold.
bool carriesResources(const Squadron& squadron) {
    return squadron.getTotalResources() >= 1.0f;
}

/// Missing ships count as damage.
bool isDamaged(const Squadron& squadron) {
    // Ship by ship, since the rounding of a sum of large healths is not negligible.
    return std::ssize(squadron.getShips()) < squadron.getShipStatic()->SquadronSize ||
           squadron.getShips().any(
               [](const Sob* ship) { return ship->getMaxHealth() - ship->getHealth() > kNegligibleDamage; });
}

// Copies the type, owner, place and hotkey groups of the first ship, so the squadron must still
// have one. If the ship can't be created the squadron stays short, and repairSquadron tries again
// at a later step.
void addReplacementShip(Squadron& squadron) {
    const Ship& model = *squadron.getFirstShip();
    Ship* ship = SobFactory::createShip(model.getSobName(), model.getOwnerIndex());
    if (!ship)
        return;
    ship->teleport(model.getPosition(), model.getOrientation());
    squadron.addShip(*ship);
    ship->setHealthSilently(kReplacementHealth);
    ship->joinHotkeyGroupsOf(model);
}

// A path needs two points or more. Launching reads the first point and latching the last without a
// test of their own.
void checkPath(const DockPathStatic& path, int index, const Ship& carrier) {
    if (path.points.empty())
        dbFatalf("A dockingpath (number %d) with zero points was found in ship %s. Make sure you didn't tag 'Queue "
                 "Origin' in Maya on all points!",
                 index, carrier.getSobName().c_str());
    if (path.points.size() == 1)
        dbFatalf("A dockingpath (number %d) with only one point was found in ship %s. Make sure that the total number "
                 "of points in a path is at least 2 (EXcluding the Queue Origin tagged points!",
                 index, carrier.getSobName().c_str());
}

}  // namespace

// m_shownAutoLaunch and m_roster are not saved, because postLoad rebuilds them from m_autoLaunch
// and m_squadsInHold.
const SaveTable ShipHold::s_fields{
    "ShipHold",
    {saveField<&ShipHold::m_myShip>("m_myShip", Deterministic | NotNull),
     saveField<&ShipHold::m_dockPaths>("m_dockPaths", Deterministic | NotNull),
     saveField<&ShipHold::m_autoLaunch, AutoLaunchMode::StayDockedAlways>("m_autoLaunch", Deterministic),
     saveField<&ShipHold::m_squadsInHold>("m_squadsInHold", Deterministic | PostLoad),
     saveField<&ShipHold::m_squadsDocking>("m_squadsDocking", Deterministic | PostLoad),
     saveField<&ShipHold::m_rallyPoint>("m_rallyPoint", Deterministic),
     saveField<&ShipHold::m_rallyPointHeading>("m_rallyPointHeading", Deterministic),
     saveField<&ShipHold::m_rallyObject>("m_rallyObject", Deterministic),
     saveField<&ShipHold::m_squadsInterestedInDocking>("m_squadsInterestedInDocking", Deterministic | PostLoad)}};

// A hold made this way is listed before it has a ship, which is why getAwakeCarriers tests
// m_myShip.
ShipHold::ShipHold() {
    s_allHolds.push_back(this);
}

ShipHold::ShipHold(Ship& carrier) : ShipHold() {
    m_myShip = &carrier;
    // With the carrier as its own rally object, sendToRallyPoint normally adds no order, and
    // launched squadrons end on parade around it.
    m_rallyObject = carrier.getSobID();
    for (const auto& path : getShipHoldStatic().dockPaths) {
        checkPath(*path, static_cast<int>(m_dockPaths.size()), carrier);
        // The paths keep the order of the static data, so one index serves both lists. Path IDs,
        // postLoad and the latch path ID rely on this.
        m_dockPaths.push_back(std::make_unique<DockPath>(carrier, *path));
    }
}

ShipHold::~ShipHold() {
    std::erase(s_allHolds, this);
}

void ShipHold::postLoad() {
    const ShipHoldStatic* data = m_myShip->getShipStatic().shipHoldStatic.get();
    // The counts must agree before the loop below uses one index for both lists.
    saveCheck(m_myShip->getShipHold() == this && data && data->dockPaths.size() == m_dockPaths.size(), "dock paths");
    for (std::size_t index = 0; index < m_dockPaths.size(); ++index) {
        saveCheck(m_dockPaths[index]->getOwner() == m_myShip && data->dockPaths[index]->points.size() > 1, "dock path");
        // Each path is tied again to the carrier type's own data object. instantDock finds a path
        // by the address of that object, so a copy would not match.
        m_dockPaths[index]->setStatic(*data->dockPaths[index]);
    }
    // A squadron that stood in a queue for no command of its own would never leave it, and would hold up every ship
    // behind it; so would the second place of one that stood in it twice, once its turn had come.
    for (const auto& path : m_dockPaths) {
        const SquadronList& queue = path->getQueue().getSquadrons();
        saveCheck(std::ranges::all_of(queue,
                                      [&](const Squadron* squadron) {
                                          return squadron && std::ranges::count(queue, squadron) == 1 &&
                                                 HoldCommand::isQueuedFor(*squadron, *path);
                                      }),
                  "dock queue");
    }
    m_shownAutoLaunch = m_autoLaunch;
    m_roster = m_squadsInHold;
}

std::vector<Ship*> ShipHold::getAwakeCarriers() {
    std::vector<Ship*> carriers;
    for (const ShipHold* hold : s_allHolds)
        if (hold->m_myShip && !hold->m_myShip->isSleeping())
            carriers.push_back(hold->m_myShip);
    // The list of holds follows the order of construction. Sorting by ID gives callers an order
    // that does not depend on it.
    std::ranges::sort(carriers, {}, [](const Ship* ship) { return ship->getSobID().getId(); });
    return carriers;
}

// Called when the carrier no longer keeps its squadrons. Those with no ship latched to the hull
// die with it, while a single latched ship is enough to set the whole squadron free.
void ShipHold::abandon() {
    std::vector<Sob*> doomed;
    // Walks a copy, so that the orders given in the loop can't disturb the iteration if they
    // change the hold.
    for (Squadron* squadron : SquadronList(m_squadsInHold)) {
        const Selection& ships = squadron->getShips();
        if (ships.none([](const Sob* ship) { return ship->asShip()->isLatched(); })) {
            doomed.insert(doomed.end(), ships.begin(), ships.end());
            continue;
        }
        for (Sob* ship : ships)
            m_myShip->unlatch(*ship->asShip());
        squadron->idle(CommandOrigin::Game);
    }
    // The hold is emptied before the first ship is killed, so whatever the deaths set off finds no
    // squadron still listed here.
    m_squadsInHold.clear();
    for (Sob* ship : doomed)
        ship->kill(KillReason::CarrierLost);
}

// Questions

const ShipHoldStatic& ShipHold::getShipHoldStatic() const {
    return *m_myShip->getShipStatic().shipHoldStatic;
}

bool ShipHold::isActive() const {
    return m_myShip->canDoAbility(AB_AcceptDocking);
}

bool ShipHold::isIdle() const {
    // Squadrons that sit inside don't count: the hold is idle when none is on its way in and no
    // path is queued for or in use.
    return m_squadsDocking.empty() && std::ranges::all_of(m_dockPaths, [](const auto& path) {
               return path->getQueue().isEmpty() && !path->isInUse();
           });
}

bool ShipHold::hasStayDockedLimit() const {
    return getShipHoldStatic().stayDockedLimit != 0;
}

DockPath* ShipHold::getDockPath(int index) const {
    // The cast turns a negative index into a huge one, so kNoPath gives null just as an index past
    // the end does. The search in LaunchCommand::choosePath stops on that null.
    return static_cast<std::size_t>(index) < m_dockPaths.size() ? m_dockPaths[index].get() : nullptr;
}

const DockPathStatic* ShipHold::findDockPathFor(const Squadron& squadron, DockPathUse use, bool preferLatch) const {
    if (!squadron.hasShips())
        return nullptr;
    const DockPathStatic* found = nullptr;
    // Takes the first path of the preferred kind, or the last of the other kind if there is none.
    // With latch preferred and the paths inner A, inner B, latch C, latch D, found goes from A to
    // B to C and stays there.
    for (const auto& path : getShipHoldStatic().dockPaths)
        if (path->acceptsFamily(use, squadron.getDockFamily()) && (!found || found->isLatchPath != preferLatch))
            found = path.get();
    return found;
}

int ShipHold::countPathsFor(const ShipStatic& shipType, DockPathUse use) const {
    return static_cast<int>(std::ranges::count_if(getShipHoldStatic().dockPaths, [&](const auto& path) {
        return path->acceptsFamily(use, shipType.getDockFamily());
    }));
}

// Counts the squadrons that take up a place against stayDockedLimit: docked inside, unloaded and
// undamaged. Those whose dock path is a latch path sit on the hull and are left out. Damage counts
// even where this hold has no repair rate for the family.
int ShipHold::countIdleDocked() const {
    return static_cast<int>(std::ranges::count_if(m_squadsInHold, [&](const Squadron* squadron) {
        const DockPathStatic* path = findDockPathFor(*squadron, DockPathUse::Dock, true);
        const DockCommand* dock = dockCommandOf(*squadron);
        return squadron->hasShips() && !(path && path->isLatchPath) && dock && dock->isDocked() &&
               !carriesResources(*squadron) && !isDamaged(*squadron);
    }));
}

// Coming in

void ShipHold::completeDocking(Squadron& squadron, DockArrival arrival) {
    for (Sob* ship : squadron.getShips()) {
        raiseGameEvent(GameEvent_ShipDocked{squadron.getPlayer(), ship->getSobID(), m_myShip->getSobID(), arrival});
        ship->setVelocity({});
    }
    if (DockCommand* dock = dockCommandOf(squadron)) {
        // The newcomer is not in the hold yet, hence >= here against > in shouldLaunch. With a
        // limit of 3 and three idle squadrons inside, 3 >= 3 gives the fourth a launch time of 0;
        // with two inside it gets the minimum docking time.
        const bool full = countIdleDocked() >= getShipHoldStatic().stayDockedLimit;
        dock->setLaunchTime(full ? 0.0f : ITweak::i()->docking.minDockingTime);
    }

    // A retiring squadron is paid back here and never enters the hold or the roster, though its
    // docking events have been raised.
    if (squadron.getCommandOfType(CommandType::Retire)) {
        squadron.refundAndRemoveShips();
        return;
    }
    m_squadsInHold.add(&squadron);
    m_roster.add(&squadron);
}

void ShipHold::dockNow(Squadron& squadron, bool stayDocked, DockArrival arrival) {
    // Has to come first, because completeDocking looks up the squadron's dock command to set its
    // launch time.
    squadron.dockInstantly(m_myShip->getSobID(), stayDocked);
    completeDocking(squadron, arrival);
}

void ShipHold::instantDock(Squadron& squadron, bool stayDocked) {
    Ship* first = squadron.getFirstShip();
    // The carrier's own squadron can't be put inside the carrier.
    if (!first || &squadron == m_myShip->getSquadron())
        return;
    const DockPathStatic* out = findDockPathFor(squadron, DockPathUse::Launch, false);
    const DockPathStatic* in = findDockPathFor(squadron, DockPathUse::Dock, false);
    // Settled before the squadron's commands are deleted, so a refusal leaves it as it was. A
    // squadron put inside is not latched, and choosePath would never give it a latch path to leave
    // by. When both paths are latch paths it sits on the hull, and that is allowed.
    const char* fault = !in                                    ? "no dock path"
                        : !out                                 ? "no launch path"
                        : out->isLatchPath && !in->isLatchPath ? "the only launch path is a latch path"
                                                               : nullptr;
    if (fault) {
        dbTracef("trying to instantly dock %s with %s, %s!", first->getSobName().c_str(),
                 m_myShip->getSobName().c_str(), fault);
        return;
    }

    squadron.deleteAllCommands();
    dockNow(squadron, stayDocked, DockArrival::PutInside);
    // A latched ship stays outside on the hull, so this branch returns before the steps that put
    // the squadron to sleep and take it out of view.
    if (in->isLatchPath) {
        m_myShip->latch(*first, in->points.back().position, in->points.back().orientation, true);
        // The search above gave static data. The address of that data leads back to the carrier's
        // own path, whose position in the list is the path ID.
        const auto path = std::ranges::find(m_dockPaths, in, [](const auto& each) { return &each->getStatic(); });
        first->setLatchPathID(static_cast<std::uint8_t>(path - m_dockPaths.begin()));
        return;
    }
    if (squadron.isSleeping()) {
        for (const auto& formation : squadron.getFormations())
            squadron.putFormationToSleep(*formation);
    } else {
        squadron.putToSleep();
    }
    for (Sob* ship : squadron.getShips())
        ship->asShip()->removeFromView();
}

// Returns null if no ship could be made. Otherwise the squadron is returned whether it ended up
// docked or, for want of a launch path from inside, on parade beside the carrier.
Squadron* ShipHold::createDockedSquadron(std::string_view shipType, int count) {
    Squadron* squadron = SobFactory::addSquadron({}, shipType, m_myShip->getOwnerIndex(), count);
    if (!squadron || !squadron->hasShips())
        return nullptr;
    squadron->setNumFormations(1);
    squadron->getFirstFormation()->setPosition(m_myShip->getPosition());
    squadron->getFirstFormation()->placeShipsInSlots();

    // It is inside, so a path that starts on the hull would be of no use to it.
    const DockPathStatic* way = findDockPathFor(*squadron, DockPathUse::Launch, false);
    if (way && !way->isLatchPath)
        dockNow(*squadron, false, DockArrival::MadeInside);
    else
        placeOutside(*squadron);
    return squadron;
}

void ShipHold::placeOutside(Squadron& squadron) {
    for (const auto& formation : squadron.getFormations())
        formation->placeShipsInSlots();
    squadron.wakeUp();
    squadron.parade(m_myShip->getSobID(), CommandOrigin::Game);
}

// The step

void ShipHold::update(float dt) {
    pruneApproaching(m_squadsDocking);
    pruneApproaching(m_squadsInterestedInDocking);
    updateRallyPoint();

    bool repairedOne = false;
    // Goes backwards by index, so that an entry removed during its turn shifts just those already
    // visited. With three squadrons the order is 2, 1, 0.
    for (std::size_t index = m_squadsInHold.size(); index-- > 0;) {
        Squadron* squadron = m_squadsInHold.get(index);
        if (!squadron || !squadron->hasShips())
            continue;
        // Sleeping ships don't move by themselves and are carried along with the carrier. Awake
        // ones, such as those on the hull, are left alone.
        for (Sob* ship : squadron->getShips())
            if (ship->isSleeping())
                ship->setPosition(m_myShip->getPosition());
        const DockCommand* dock = dockCommandOf(*squadron);
        // A squadron with a launch order stays listed until its first formation leaves. Without a
        // dock command it is neither unloaded, mended nor launched again.
        if (!dock)
            continue;

        const bool unloading = getShipHoldStatic().dropOffRate > 0.0f && carriesResources(*squadron);
        if (unloading)
            takeResources(*squadron, dt);
        const bool damaged = needsRepair(*squadron);
        // One squadron is mended per step, the first damaged one met. The exchange runs for
        // damaged squadrons alone, so whole ones don't use up the turn. The others still count as
        // busy below and wait inside for theirs.
        if (damaged && !std::exchange(repairedOne, true))
            repairSquadron(*squadron, dt);
        if (shouldLaunch(*squadron, *dock, unloading || damaged))
            launchSquadron(*squadron);
    }
}

// Drops squadrons that have lost their dock command, have arrived, or now head for another
// carrier. isIdle relies on this, since a stale entry would keep the hold from ever being idle.
void ShipHold::pruneApproaching(SquadronList& squadrons) {
    for (auto position = squadrons.begin(); position != squadrons.end();) {
        const DockCommand* dock = dockCommandOf(**position);
        const bool coming = dock && !dock->isDocked() && dock->getCarrier() == m_myShip;
        position = coming ? position + 1 : squadrons.erase(position);
    }
}

void ShipHold::takeResources(Squadron& squadron, float dt) {
    // The most that each ship, not the whole squadron, unloads in this step, in fixed point. A
    // rate of 20 and a step of 0.1 seconds give 2 units.
    const FixedRU most = toInt(m_myShip->getDropOffRate() * dt * static_cast<float>(kOneRU));
    for (Sob* sob : squadron.getShips()) {
        Ship& ship = *sob->asShip();
        // A last fraction of a unit would never be unloaded by itself, so it goes with the rest.
        const FixedRU amount = ship.getResources() - most < kOneRU ? ship.getResources() : most;
        if (amount <= 0 || !ship.getOwner())
            continue;
        ship.removeResources(amount);
        ship.getOwner()->addResourceUnits(amount, ResourceReason::Harvested);
        // Reached just by a ship that unloaded something in this step, so the event marks the
        // moment it becomes empty and does not repeat.
        if (ship.getResources() <= 0)
            raiseGameEvent(
                GameEvent_ResourceCollection{ship.getOwner(), &ship, GameEvent_ResourceCollection::DroppedOff});
    }
}

bool ShipHold::needsRepair(const Squadron& squadron) const {
    // A hold with no repair rate for the family doesn't keep a damaged squadron waiting for a
    // repair that would never come.
    return getShipHoldStatic().repairRateFor(squadron.getDockFamily()) > 0.0f && isDamaged(squadron);
}

void ShipHold::repairSquadron(Squadron& squadron, float dt) {
    const float amount = getShipHoldStatic().repairRateFor(squadron.getDockFamily()) * dt;
    // Ships are mended one after another: the first that is still short of full health ends the
    // step. Once all are full, one missing ship is added, and its low health makes it the one to
    // mend next. A squadron with 3 of 5 ships thus grows to 4, is mended, and then grows to 5.
    for (Sob* ship : squadron.getShips())
        if (ship->addHealth(amount) < ship->getMaxHealth())
            return;
    if (std::ssize(squadron.getShips()) < squadron.getShipStatic()->SquadronSize)
        addReplacementShip(squadron);
}

// Going out

bool ShipHold::shouldLaunch(const Squadron& squadron, const DockCommand& dock, bool busy) const {
    const DockPathStatic* path = findDockPathFor(squadron, DockPathUse::Dock, true);
    const bool latched = squadron.getFirstShip()->isLatched();
    // While the carrier doesn't accept docking, the launch mode and the limit play no part.
    // Squadrons latched to the hull may go, as may those with no dock path here, and the rest stay
    // inside.
    if (!isActive())
        return !path || (path->isLatchPath && latched);
    // These hold a squadron back before any reason to leave is looked at, even in Launch mode or
    // over the limit.
    if (m_autoLaunch == AutoLaunchMode::StayDockedAlways || busy || dock.wantsToStay())
        return false;
    // With a limit of 3, three idle squadrons may stay, and a fourth makes 4 > 3 and sends out the
    // one being asked about.
    if (m_autoLaunch == AutoLaunchMode::Launch || countIdleDocked() > getShipHoldStatic().stayDockedLimit)
        return true;
    // Within the limit, a squadron still leaves if it has no business staying: it hangs on the
    // hull, has resources to gather, belongs to another player, or is of a family that the hold
    // doesn't take.
    return !path || latched || squadron.getCommandOfType(CommandType::Resource) ||
           squadron.getPlayer() != m_myShip->getOwner() ||
           !getShipHoldStatic().acceptsDockFamily(squadron.getDockFamily());
}

void ShipHold::launchSquadron(Squadron& squadron) {
    // The launch order goes first, so that the rally order given after it finds the squadron
    // already leaving.
    squadron.launch(m_myShip->getSobID(), CommandOrigin::Game);
    const auto* move = squadron.getShipStatic()->getCommandInfo<MoveCommandStaticInfo>();
    // An order that waits for the squadron to come out, as one suspended does, goes before the rally point.
    if (!squadron.getInactiveCommand() && !squadron.getFrustratedCommand() && move && !move->moveDeactivatesAbilities &&
        squadron.getPlayer() == m_myShip->getOwner())
        sendToRallyPoint(squadron);
    // The roster drops the squadron as soon as it is told to leave. m_squadsInHold keeps it until
    // LaunchCommand calls removeSquadron with the first formation.
    removeFromRoster(squadron);
}

void ShipHold::sendToRallyPoint(Squadron& squadron) {
    constexpr CommandOrigin Origin = CommandOrigin::Game;
    // Null when the rally is a bare point, or when its object has died.
    Sob* object = m_rallyObject.getLiving();
    Selection target;
    if (object)
        target.add(object);

    // At a resource, squadrons that can gather start to do so and others just fly there.
    if (Resource::from(object)) {
        if (squadron.canDoCommand(OrderType::Resource))
            squadron.resource(target, Origin);
        else
            squadron.moveToSob(m_rallyObject, {}, Origin);
        return;
    }
    const Ship* ship = object ? object->asShip() : nullptr;
    // With no ship to go to, the squadron forms up at the rally point, which still holds the last
    // place of an object that has died.
    if (!ship) {
        squadron.rallyParade(m_myShip->getSobID(), Origin);
        return;
    }

    // The order of these tests matters. An open gate comes first, so its ship is used as a gate
    // and not attacked or paraded around, even if it is this carrier. Otherwise the carrier itself
    // needs no order, because the launch already ends on parade there.
    const auto* gate = ship->findCommand<FormHyperspaceGateCommand>(CommandType::FormHyperspaceGate);
    if (gate && gate->isOpen())
        squadron.hyperspaceViaGate(m_rallyObject, Origin);
    else if (!ship->isAlliedWith(squadron.getPlayer()) && squadron.canDoCommand(OrderType::Attack))
        squadron.attack(target, Origin);
    else if (ship == m_myShip)
        return;
    else if (ship->getParadeFormation())
        squadron.parade(m_rallyObject, Origin);
    else
        squadron.moveToSob(m_rallyObject, {}, Origin);
}

void ShipHold::removeSquadron(Squadron& squadron) {
    m_squadsInHold.remove(&squadron);
    removeFromRoster(squadron);
}

void ShipHold::launchAllOnOwnerChange() {
    // Walks a copy in case a launch order changes the hold. Unlike launchSquadron, this gives no
    // rally order and leaves the roster alone.
    if (isActive())
        for (Squadron* squadron : SquadronList(m_squadsInHold))
            squadron->launch(m_myShip->getSobID(), CommandOrigin::Game);
}

// The rally point

void ShipHold::updateRallyPoint() {
    if (const Sob* object = m_rallyObject.getLiving()) {
        // The point follows the object while it lives, so its last place remains as the rally
        // point after its death.
        m_rallyPoint = object->getPosition();
        m_rallyPointHeading = object->getOrientation().forward();
    } else if (distance(m_myShip->getPosition(), m_rallyPoint) < ITweak::i()->parade.rallyPointMinDistance) {
        // A bare point that the carrier has come close to turns into a rally on the carrier
        // itself. With a minimum distance of 500, a carrier 400 away takes it over, and from the
        // next step the point moves along with it.
        m_rallyObject = m_myShip->getSobID();
    }
}

void ShipHold::setRallyObject(const SobID& object) {
    m_rallyObject = object;
    // If the object is already gone, the old point stays in force. The heading is brought up to
    // date by the next updateRallyPoint.
    if (const Sob* sob = object.getLiving())
        m_rallyPoint = sob->getPosition();
}

void ShipHold::setRallyPoint(const vector3& point) {
    const vector3 offset = point - m_myShip->getPosition();
    m_rallyPoint = point;
    // Height is left out, so squadrons face level, away from the carrier: an offset of (3, 5, 4)
    // gives the heading (0.6, 0, 0.8).
    m_rallyPointHeading = vector3{offset.x, 0.0f, offset.z}.normalized();
    // Without this, updateRallyPoint would overwrite the new point with the old object's position
    // at the next step.
    m_rallyObject.clear();
}
