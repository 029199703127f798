// A squadron's life and step, its formations and its sleep. See also SquadronCommands.cpp and SquadronShips.cpp.
#include "Squadron/Squadron.h"

#include "Command/CommandSummary.h"
#include "Command/FormationCommands/FormationCommand.h"
#include "Command/Hyperspace/HyperspaceManager.h"
#include "Command/IdleCommand.h"
#include "Debug/Debug.h"
#include "Memory/Prefetch.h"
#include "Rules/Players/Player.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/GameEvents.h"
#include "Sim/Parallel/SideBySideTurn.h"
#include "Sim/RandomStream.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Universe.h"
#include "Sim/VkrIdentify.h"
#include "Squadron/Formation.h"
#include "Squadron/SquadronList.h"
#include "Squadron/StrikeGroup.h"

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <utility>

namespace {

// In steps. Squadrons take turns by their numbers.
constexpr int kWorldBoundsPeriod = 16;
constexpr int kHyperspaceTestPeriod = 32;

/// The pattern of the parts of a squadron that has split up.
constexpr std::string_view kSplitPattern = "delta";

/// A new formation that moves as `model` does.
std::unique_ptr<Formation> makeFormation(std::string_view pattern, const Selection& ships, Squadron& squadron,
                                         const Sob& model) {
    // Taking over place and motion lets the new formation carry on from the model instead of
    // starting at rest elsewhere.
    auto formation = std::make_unique<Formation>(pattern, ships, squadron);
    formation->setPositionAndOrientation(model.getPosition(), model.getOrientation());
    formation->setVelocity(model.getVelocity());
    formation->setAngularVelocity(model.getAngularVelocity());
    return formation;
}

}  // namespace

// m_typeKey and m_namedNotToAvoid are not listed, as postLoad works them out again from the ships
// and from m_squadNotToAvoid.
const SaveTable Squadron::s_fields{
    "Squadron",
    {saveField<&Squadron::m_strikeGroup>("m_strikeGroup", Deterministic),
     saveField<&Squadron::m_Ships>("m_Ships", Deterministic),
     saveField<&Squadron::m_Formations>("m_Formations", Deterministic | NotNull),
     saveField<&Squadron::m_name>("m_name", Deterministic),
     saveField<&Squadron::m_pActiveCommand>("m_pActiveCommand", Deterministic),
     saveField<&Squadron::m_pInactiveCommand>("m_pInactiveCommand", Deterministic),
     saveField<&Squadron::m_pFrustratedCommand>("m_pFrustratedCommand", Deterministic),
     saveField<&Squadron::m_tactics, TacticsType::Passive>("m_tactics", Deterministic),
     saveField<&Squadron::m_id>("m_id", Deterministic),
     saveField<&Squadron::m_hyperspaceProgress>("m_hyperspaceProgress", Deterministic),
     saveField<&Squadron::m_hyperspaceEntering>("m_hyperspaceEntering", Deterministic),
     saveField<&Squadron::m_squadNotToAvoid>("m_squadNotToAvoid", Deterministic),
     saveField<&Squadron::m_hasBeenInWorldBoundsDesignerHack>("m_hasBeenInWorldBoundsDesignerHack", Deterministic),
     saveField<&Squadron::m_sleeping>("m_sleeping", Deterministic),
     saveField<&Squadron::m_allowPassiveActionsEvenIfTurnedOff>("m_allowPassiveActionsEvenIfTurnedOff", Deterministic),
     saveField<&Squadron::m_canHyperspace>("m_canHyperspace", Deterministic),
     saveField<&Squadron::m_everSpottedByPlayer>("m_everSpottedByPlayer", Deterministic)}};

Squadron::Squadron() = default;

Squadron::Squadron(const Selection& ships, std::string_view name) : m_name(name), m_Ships(ships) {
    // From here on, a ship that leaves the list is reported to sobRemoved.
    m_Ships.addObserver(this);
    if (ships.empty())
        return;
    m_typeKey = VkrIdentify::getSobId(ships.front()->getSobName());
    for (Sob* sob : m_Ships)
        sob->asShip()->setSquadron(this);
    // Needs m_Ships filled, since the pattern comes from the ships' type and the formation takes
    // its place from the first ship.
    setNumFormations(1);
    getFirstFormation()->placeShipsInSlots();
    idle(CommandOrigin::Game);
    // Sets the flag alone, without telling the player or the universe. The first markAwake
    // therefore counts as a change and reports the squadron.
    m_sleeping = true;
}

Squadron::~Squadron() {
    // Comes first, so that clearing the list below does not lead back into sobRemoved.
    m_Ships.removeObserver(this);
    leaveAllLists();
    if (Universe::exists())
        Universe::instance().removeSquadron(*this);
    // The ships live on; only their link to this squadron is cut.
    for (Sob* sob : m_Ships)
        disown(*sob);
    m_Ships.clear();

    // The commands go while the formations still exist, and the formations go last.
    m_pActiveCommand.reset();
    m_pInactiveCommand.reset();
    m_pFrustratedCommand.reset();
    m_discarded.clear();
    m_Formations.clear();
}

void Squadron::postLoad() {
    // The step takes an emptied squadron out of the map by its own number: under another key, another would go.
    saveCheck(Universe::exists() && Universe::instance().findSquadronByID(m_id) == this, "the number of a squadron");
    saveCheck(m_Ships.allOfType(SobType::Ship), "the ships of a squadron");
    for (const auto& formation : m_Formations)
        saveCheck(formation->getSquadron() == this, "the formations of a squadron");
    // A command that steers another squadron would outlive it.
    for (const Command* command : {m_pActiveCommand.get(), m_pInactiveCommand.get(), m_pFrustratedCommand.get()})
        saveCheck(!command || command->getSquadron() == this, "the commands of a squadron");
    // A group that does not list the squadron would be deleted once empty, and leave it pointing at nothing.
    saveCheck(!m_strikeGroup || m_strikeGroup->getSquadrons().contains(this), "the strike group of a squadron");
    m_Ships.addObserver(this);
    // The count is rebuilt by each squadron adding one to the squadron that it names.
    if (m_squadNotToAvoid)
        ++m_squadNotToAvoid->m_namedNotToAvoid;
    if (hasShips())
        m_typeKey = VkrIdentify::getSobId(m_Ships.front()->getSobName());
}

void Squadron::setSquadronNotToAvoid(Squadron* squadron) {
    // The old one is released before the new one is counted, so naming the same squadron again
    // takes its count from 1 to 0 and back to 1.
    if (m_squadNotToAvoid)
        --m_squadNotToAvoid->m_namedNotToAvoid;
    m_squadNotToAvoid = squadron;
    if (squadron)
        ++squadron->m_namedNotToAvoid;
}

// The list is already without the ship here. Going from two ships to one raises the event; going
// from one to none takes the squadron off the lists that hold it, but does not delete it.
void Squadron::sobRemoved(Sob* sob) {
    disown(*sob);
    if (m_Ships.empty())
        leaveAllLists();
    else if (m_Ships.size() == 1)
        raiseGameEvent(GameEvent_Combat{getPlayer(), this, Selection(), GameEvent_Combat::LastShipLeft});
}

void Squadron::disown(Sob& sob) const {
    // A ship that has already joined another squadron keeps its new link.
    if (Ship* ship = sob.asShip(); ship && ship->getSquadron() == this)
        ship->setSquadron(nullptr);
}

void Squadron::leaveAllLists() {
    // Each remove must take its list out of m_holderLists, or the loop would not end. Reading the
    // back anew each time avoids an iterator into a vector that is changing.
    while (!m_holderLists.empty())
        m_holderLists.back()->remove(this);
}

// The step

void Squadron::update(float dt) {
    if (!hasShips())
        return;
    const std::int32_t frame = Universe::instance().getFrameCount();
    // While this is set, discard keeps replaced objects alive, so a formation or command may
    // replace itself in the middle of its own update.
    m_updating = true;
    updateSpotting();
    // Squadron 5 is checked in frames 5, 21, 37 and so on.
    if (m_id % kWorldBoundsPeriod == frame % kWorldBoundsPeriod)
        keepInsideWorldBounds();
    // Squadron 5 is tested in frames 27 and 59, where the sum is a multiple of 32. The sum is made
    // in 64 bits so that it cannot overflow.
    if ((std::int64_t{m_id} + frame) % kHyperspaceTestPeriod == 0)
        testHyperspace();
    updateFormations(dt);
    // Asked after the formations' update, which drops empty formations and may regroup the rest.
    if (!m_Formations.empty())
        updateCommand(dt);
    m_updating = false;
    // The temporary destroys the objects at the end of this statement, when m_discarded is already
    // empty and no update is on the stack.
    std::exchange(m_discarded, {});
}

bool Squadron::canStepCommandsAside() const {
    // With ships but no formations this is true, and the step aside then has nothing to do.
    return hasShips() &&
           std::ranges::all_of(m_Formations, [](const auto& formation) { return formation->canStepCommandAside(); });
}

void Squadron::stepCommandsAside(float dt, std::uint32_t seed) {
    // Spreads the numbers of neighbouring squadrons over the seeds; the stream's seeding mixes them further.
    constexpr std::uint32_t kSeedSpread = 0x9E3779B9u;
    RandomStream stream;
    // The seed depends only on the caller's seed and the squadron's number, so the order in which
    // squadrons are stepped does not change their random numbers. The factor is odd and the
    // product wraps at 32 bits, so different numbers give different seeds under the same caller's
    // seed.
    stream.seed(static_cast<int>(seed + static_cast<std::uint32_t>(m_id) * kSeedSpread));
    // For the rest of this function, the turn is tied to the squadron's own stream and to
    // m_leftAside, whose work settleCommandsAside runs later.
    const SideBySideTurn turn(stream, m_leftAside);
    m_updating = true;
    // The size is read anew in each round, so the walk stays valid if the list changes its length.
    for (std::size_t i = 0; i < m_Formations.size(); ++i)
        m_Formations[i]->stepCommandAside(dt);
    m_updating = false;
}

void Squadron::settleCommandsAside() {
    for (const auto& formation : m_Formations)
        formation->settleCommandAside();
    // The list is emptied before it is walked. Work that leaves more work adds to a fresh list,
    // which waits for the next call.
    for (const std::function<void()>& work : std::exchange(m_leftAside, {}))
        work();
}

void Squadron::fetchUpdateEarly(UpdateFetch stage) const {
    constexpr std::size_t CacheLine = 64;
    // The formation's update asks for each of its ships two ahead and for its parts one ahead: not for the first two.
    static constexpr std::size_t ShipsFetched = 2;
    // Read only in the stages after the first: until the squadron's own lines have come, each read would wait for them,
    // and reading the formation waits for its list too.
    const auto ships = [this] { return std::min(m_Ships.size(), ShipsFetched); };
    const auto formation = [this]() -> const Formation* {
        return m_Formations.empty() ? nullptr : m_Formations.front().get();
    };
    // Each stage follows pointers that the stage before it has asked for: the squadron, then its
    // lists, then what the lists point to, then the parts of those. Calling them in another order
    // costs time but changes no result.
    switch (stage) {
    case UpdateFetch::Squadron: prefetchObject(this); break;
    case UpdateFetch::Lists:
        if (const std::size_t count = ships(); count > 0) {
            // The first and the last: at most two pointers, on one line or two.
            __builtin_prefetch(std::to_address(m_Ships.begin()));
            __builtin_prefetch(std::to_address(m_Ships.begin()) + (count - 1));
        }
        if (!m_Formations.empty())
            __builtin_prefetch(m_Formations.data());
        if (m_pActiveCommand)
            prefetchSpan<2 * CacheLine>(m_pActiveCommand.get());
        if (!m_everSpottedByPlayer.empty())
            __builtin_prefetch(m_everSpottedByPlayer.data());
        break;
    case UpdateFetch::Members:
        if (const Formation* first = formation())
            first->fetchUpdateEarly(Formation::UpdateFetch::Formation);
        // Two ships at most, as the formation's own update looks ahead for the others.
        for (std::size_t i = 0, count = ships(); i < count; ++i)
            static_cast<const Ship*>(m_Ships[i])->fetchUpdateEarly(Ship::UpdateFetch::Ship);
        break;
    case UpdateFetch::Parts:
        if (const Formation* first = formation())
            first->fetchUpdateEarly(Formation::UpdateFetch::Parts);
        if (!m_Ships.empty()) {
            const auto* first = static_cast<const Ship*>(m_Ships.front());
            first->fetchUpdateEarly(Ship::UpdateFetch::Parts);
            first->prefetchVisibility();
        }
        break;
    }
}

void Squadron::fetchLeadsEarly(std::span<Squadron* const> squadrons, std::size_t place) {
    // The links of one chain three squadrons apart: enough for each to come before the next is asked.
    constexpr std::size_t LinksApart = 3;
    // With place 10, the four steps below serve squadrons 22, 19, 16 and 13. As place advances,
    // each squadron comes by again one link further along its chain. Past the end of the list
    // there is nothing to fetch.
    const auto ahead = [&](std::size_t links) -> const Squadron* {
        const std::size_t at = place + LinksApart * links;
        return at < squadrons.size() ? squadrons[at] : nullptr;
    };
    const auto firstFormation = [](const Squadron& squadron) -> const Formation* {
        return squadron.m_Formations.empty() ? nullptr : squadron.m_Formations.front().get();
    };
    // The farthest squadron has only its own fields fetched, since nothing that they point to can
    // be read yet without waiting.
    if (const Squadron* squadron = ahead(4)) {
        __builtin_prefetch(&squadron->m_Ships);
        __builtin_prefetch(&squadron->m_Formations);
        __builtin_prefetch(&squadron->m_sleeping);
    }
    if (const Squadron* squadron = ahead(3)) {
        if (!squadron->m_Ships.empty())
            __builtin_prefetch(std::to_address(squadron->m_Ships.begin()));
        if (!squadron->m_Formations.empty())
            __builtin_prefetch(squadron->m_Formations.data());
    }
    // The lists have had three places' time to arrive, so their first entries can be followed.
    if (const Squadron* squadron = ahead(2)) {
        if (!squadron->m_Ships.empty())
            squadron->m_Ships.front()->prefetchStaticLink();
        if (const Formation* first = firstFormation(*squadron))
            first->fetchSlotListEarly();
    }
    if (const Squadron* squadron = ahead(1))
        if (const Formation* first = firstFormation(*squadron))
            first->fetchSlotsEarly();
}

void Squadron::discard(std::unique_ptr<SaveObject> object) {
    // Outside an update the object is not kept and dies with the parameter when this function
    // returns.
    if (object && m_updating)
        m_discarded.push_back(std::move(object));
}

void Squadron::updateSpotting() {
    const Universe& universe = Universe::instance();
    // The first ship stands for the whole squadron, and there must be one; update has checked for
    // it.
    const Visibility& visibility = m_Ships.front()->getVisibility();
    for (int player = 0; player < universe.getPlayerCount(); ++player) {
        // The mark set below makes the event come once for each player.
        if (!hasBeenSpottedBy(player) && visibility.isSeenBy(player)) {
            raiseGameEvent(GameEvent_SquadronSpotted{universe.getPlayer(player), this});
            markSpottedBy(player);
        }
    }
}

bool Squadron::hasBeenSpottedBy(int playerIndex) const {
    // A player beyond the end of the list has not spotted the squadron. The cast sends a negative
    // index there too.
    return static_cast<std::size_t>(playerIndex) < m_everSpottedByPlayer.size() &&
           m_everSpottedByPlayer[playerIndex] > 0.0f;
}

void Squadron::markSpottedBy(int playerIndex) {
    if (playerIndex < 0)
        return;
    if (playerIndex >= std::ssize(m_everSpottedByPlayer))
        m_everSpottedByPlayer.resize(playerIndex + 1);
    m_everSpottedByPlayer[playerIndex] = 1.0f;
}

// Turns back a squadron that is bound for somewhere beyond the edge of the world, once a ship has crossed it.
void Squadron::keepInsideWorldBounds() {
    const Universe& universe = Universe::instance();
    // The clip works on a copy, so the command's own destination is not changed. If there was
    // nothing to clip, the squadron is bound for a place inside and may go on.
    if (vector3 destination = getCommandDestination(); !universe.clipToOuterWorldBounds(destination))
        return;
    for (const Sob* ship : m_Ships) {
        // A squadron that starts beyond the edge is left alone until one of its ships has been
        // found inside. The flag also counts within this loop: with the first ship inside and the
        // second outside, the squadron turns back at once.
        if (vector3 probe = ship->getPosition(); !universe.clipToOuterWorldBounds(probe)) {
            m_hasBeenInWorldBoundsDesignerHack = true;
        } else if (m_hasBeenInWorldBoundsDesignerHack) {
            // Clipped to the world bounds rather than the outer ones that the test uses. One order
            // moves the whole squadron, so the first stray ship ends the search.
            vector3 inside = ship->getPosition();
            universe.clipToWorldBounds(inside);
            move(inside, false, CommandOrigin::Game);
            return;
        }
    }
}

void Squadron::testHyperspace() {
    const bool allowed = Universe::instance().getHyperspaceManager().canJump(*this);
    // Only the change from allowed to inhibited raises the event, so the old value must be
    // compared before it is overwritten.
    if (m_canHyperspace && !allowed)
        raiseGameEvent(GameEvent_HyperspaceStatus{getPlayer(), GameEvent_HyperspaceStatus::Inhibited, this});
    m_canHyperspace = allowed;
}

// An update may regroup the squadron. The formations that it replaces stay in memory, disbanded, and do nothing.
void Squadron::updateFormations(float dt) {
    // Formations may have lost their last ship since the previous step.
    std::erase_if(m_Formations, [](const auto& formation) { return formation->getShips().empty(); });

    const auto updateOne = [dt](Formation& formation) {
        if (!formation.isSleeping())
            formation.update(dt);
    };
    // One formation needs no copy: if its update replaces it, discard keeps it until the end of
    // the step.
    if (m_Formations.size() == 1)
        return updateOne(*m_Formations.front());
    // A copy of the list is walked, which for a squadron of few formations, as most are, stays on the stack.
    constexpr std::size_t kFewFormations = 16;
    std::array<Formation*, kFewFormations> few{};
    std::vector<Formation*> many;
    std::span<Formation*> formations = std::span(few).first(std::min(m_Formations.size(), kFewFormations));
    if (m_Formations.size() > kFewFormations) {
        many.resize(m_Formations.size());
        formations = many;
    }
    std::ranges::transform(m_Formations, formations.begin(), [](const auto& formation) { return formation.get(); });
    // Formations made during this walk are not in the copy and get their first update in the next
    // step.
    for (Formation* formation : formations)
        updateOne(*formation);
}

// Formations

Formation* Squadron::getFirstFormation() const {
    return m_Formations.empty() ? nullptr : m_Formations.front().get();
}

void Squadron::discardFormations() {
    // The member list is emptied first, so nothing that disbanding sets off can meet a formation
    // that is half taken down.
    for (auto& formation : std::exchange(m_Formations, {})) {
        formation->disband();
        discard(std::move(formation));
    }
}

bool Squadron::wouldRegroupInto(unsigned count) const {
    std::size_t shipsInFormations = 0;
    for (const auto& formation : m_Formations)
        shipsInFormations += formation->getShips().size();
    // The same count still regroups if a ship stands outside the formations: after a seventh ship
    // joins one formation of six, a count of 1 gives true. A count of zero never regroups.
    return count != 0 && (count != m_Formations.size() || shipsInFormations != m_Ships.size());
}

void Squadron::setNumFormations(unsigned count) {
    if (!wouldRegroupInto(count))
        return;

    // The view refers to a string of the ship type or to a static one, so it outlives the
    // formations discarded next.
    const std::string_view pattern = count == 1 && hasShips() ? getFormationPatternName() : kSplitPattern;
    discardFormations();
    if (count == 1) {  // the usual regrouping after a move order: one formation of every ship, as they stand
        if (hasShips())
            m_Formations.push_back(makeFormation(pattern, m_Ships, *this, *m_Ships.front()));
        return;
    }
    const auto formUp = [&](std::size_t first, std::size_t end) {
        Selection ships(Selection::Untracked);
        for (std::size_t i = first; i < end; ++i)
            ships.append(m_Ships[i]);
        if (!ships.empty())
            m_Formations.push_back(makeFormation(pattern, ships, *this, *ships.front()));
    };
    // Seven ships in three groups give a size of 2, so three formations of two and a fourth with
    // the ship left over. Two ships in five groups give a size of 1 and two formations.
    const std::size_t groups = std::min<std::size_t>(count, m_Ships.size());
    const std::size_t groupSize = std::max<std::size_t>(m_Ships.size() / count, 1);
    for (std::size_t group = 0; group < groups; ++group)
        formUp(group * groupSize, (group + 1) * groupSize);
    formUp(groups * groupSize, m_Ships.size());
}

Formation* Squadron::peelOff(Formation& formation, unsigned count, PeelOffType type) {
    // Peeling off all the ships would leave an empty formation behind, so this one is kept and its
    // slots are assigned anew. The null result tells the caller that nothing was split off.
    if (count >= formation.getShips().size()) {
        formation.assignShipsToSlots(true);
        return nullptr;
    }
    if (type != PeelOffType::FromBack && type != PeelOffType::FromFront)
        dbFatalf("PeelOffType not recognized!");

    Selection picked(Selection::Untracked);
    const std::size_t slots = formation.getSlotCount();
    // Empty slots are passed over without counting. From the back, eight slots are tried as 7, 6,
    // 5 and so on.
    for (std::size_t i = 0; i < slots && picked.size() < count; ++i)
        if (Ship* ship = formation.getSlotShip(type == PeelOffType::FromFront ? i : slots - 1 - i))
            picked.append(ship);
    if (picked.empty())
        return nullptr;

    // Growing the list moves the owning pointers but not the formations, so the reference to the
    // old formation stays good for the next line.
    m_Formations.push_back(makeFormation(kSplitPattern, picked, *this, *picked.front()));
    formation.removeShips(picked);
    return m_Formations.back().get();
}

void Squadron::regroupAt(const Sob& sob) {
    // A squadron without ships ends up with no formation at all.
    if (!hasShips())
        return discardFormations();
    // The new one comes first, as `sob` may be one of the old.
    auto formation = makeFormation(getFormationPatternName(), m_Ships, *this, sob);
    discardFormations();
    formation->assignShipsToSlots(true);
    m_Formations.push_back(std::move(formation));
}

void Squadron::addShip(Ship& ship) {
    m_Ships.add(&ship);
    ship.setSquadron(this);
    if (Player* player = getPlayer())
        player->addShip(ship);
    // The new ship is in no formation yet, so this regroups even if there is one formation
    // already. It must therefore follow the add to m_Ships.
    setNumFormations(1);
    for (const auto& formation : m_Formations)
        formation->placeShipsInSlots();
}

const std::string& Squadron::getFormationPatternName() const {
    // Gives the returned reference something lasting to refer to when there is no ship type.
    static const std::string none;
    const ShipStatic* type = getShipStatic();
    if (!type)
        return none;
    switch (m_tactics) {
    case TacticsType::Aggressive: return type->aggressiveFormation;
    case TacticsType::Defensive: return type->defensiveFormation;
    case TacticsType::Passive: return type->passiveFormation;
    }
    dbFatalf("Illegal tactics value %d", static_cast<int>(m_tactics));
}

bool Squadron::areFormationsAtGoal(bool checkOrientation, float distanceSquared) const {
    // True when there are no formations.
    return std::ranges::all_of(
        m_Formations, [&](const auto& formation) { return formation->isAtGoal(checkOrientation, distanceSquared); });
}

bool Squadron::allFormationsAttacking() const {
    // Whatever is not a move counts as attacking, and so does having no formations.
    return std::ranges::none_of(m_Formations,
                                [](const auto& formation) { return formation->isDoing(FormationCommandKind::Move); });
}

void Squadron::stopFormations() {
    for (const auto& formation : m_Formations)
        formation->stopAtCurrentPosition();
}

void Squadron::setTactics(TacticsType tactics) {
    if (!hasShips())
        return;
    raiseGameEvent(GameEvent_TacticsSet{getPlayer(), tactics, this});
    // Must be set before the pattern is looked up, as getFormationPatternName reads it.
    m_tactics = tactics;
    // A squadron that has split up keeps the pattern of its parts.
    if (m_Formations.size() == 1)
        getFirstFormation()->setPattern(getFormationPatternName(), true);
    if (Command* command = getCommandOfType(CommandType::Idle))
        static_cast<IdleCommand*>(command)->stopWaiting();
}

// Strike group

void Squadron::setStrikeGroup(StrikeGroup* group) {
    if (group == m_strikeGroup)
        return;
    // Only this side of the link is made here. The new group must list the squadron itself, which
    // postLoad insists on after loading.
    leaveStrikeGroup();
    m_strikeGroup = group;
}

void Squadron::leaveStrikeGroup() {
    if (m_strikeGroup)
        m_strikeGroup->removeSquadron(*this);
    m_strikeGroup = nullptr;
}

void Squadron::forgetStrikeGroup(const StrikeGroup& group) {
    // Clears the link without calling back into the group, and leaves a link to any other group
    // alone.
    if (m_strikeGroup == &group)
        m_strikeGroup = nullptr;
}

// Sleeping

void Squadron::putToSleep() {
    // Unlike markSleeping, this tells the player even if the squadron was asleep already, and puts
    // every ship to sleep as well.
    m_sleeping = true;
    if (Player* player = getPlayer())
        player->squadronToSleep(*this);
    for (const auto& formation : m_Formations)
        putFormationToSleep(*formation);
}

void Squadron::wakeUp() {
    m_sleeping = false;
    if (Player* player = getPlayer())
        player->squadronWakeUp(*this);
    for (const auto& formation : m_Formations)
        wakeFormation(*formation);
}

void Squadron::markSleeping() {
    // Changes the squadron's flag only, and leaves the formations and ships as they are. The
    // exchange returns the old value, so a repeated call does not tell the player again.
    if (!std::exchange(m_sleeping, true) && getPlayer())
        getPlayer()->squadronToSleep(*this);
}

void Squadron::markAwake() {
    if (std::exchange(m_sleeping, false) && getPlayer())
        getPlayer()->squadronWakeUp(*this);
}

void Squadron::putFormationToSleep(Formation& formation) {
    for (Sob* sob : formation.getShips()) {
        if (Player* owner = sob->getOwner())
            owner->shipToSleep(*sob->asShip());
        Universe::instance().putSobToSleep(*sob);
    }
    // updateFormations passes over a formation with this flag.
    formation.setSleeping(true);
}

void Squadron::wakeFormation(Formation& formation) {
    for (Sob* sob : formation.getShips()) {
        if (Player* owner = sob->getOwner())
            owner->shipWakeUp(*sob->asShip());
        Universe::instance().wakeSob(*sob);
        // Marks the ship as visible to its own owner again as soon as it wakes.
        sob->getVisibility().markVisibleTo(sob->getOwnerIndex());
    }
    formation.setSleeping(false);
}
