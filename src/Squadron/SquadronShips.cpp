// What a squadron knows of its ships, and does to them all.
#include "Squadron/Squadron.h"

#include "Command/Hyperspace/FormHyperspaceGateCommand.h"
#include "Math/Scalar.h"
#include "Rules/Players/AllianceManager.h"
#include "Rules/Players/Player.h"
#include "Rules/Players/Race.h"
#include "Rules/Production/BuildQueue.h"
#include "Rules/Subsystems/SubSystem.h"
#include "Ship/Abilities/CaptureManager.h"
#include "Ship/Hold/ShipHold.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/Task/Task.h"
#include "Sim/Tuning/ITweak.h"
#include "Sim/Universe.h"
#include "Sim/VkrIdentify.h"
#include "Squadron/Formation.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace {

constexpr vector3 Origin;
constexpr matrix3 kUnturned;
constexpr float kDefaultHyperspaceTime = 1.0f;

/// What a ship that moves only once gives up when it does.
constexpr AbilityType kAbilitiesLostByMoving[] = {AB_None,       AB_Move,       AB_Guard,  AB_Repair,
                                                  AB_Cloak,      AB_Harvest,    AB_Mine,   AB_Capture,
                                                  AB_Dock,       AB_Hyperspace, AB_Parade, AB_HyperspaceViaGate,
                                                  AB_SensorPing, AB_Retire,     AB_Salvage};

/// Allies are capturing it, or it is the far end of their gate. `gatesMayExist` is
/// FormHyperspaceGateCommand::anyExist(), which a long run of questions with nothing between them asks once.
VKR_INLINE bool isWantedByAllies(const Sob& sob, int playerIndex, bool gatesMayExist) {
    const Ship* ship = sob.asSubSystem() ? sob.asSubSystem()->getParentShip() : sob.asShip();
    if (!ship)
        return false;
    const auto isAllied = [&](const Sob* other) {
        return AllianceManager::areAllied(other->getOwnerIndex(), playerIndex);
    };
    if (const CaptureManager* capture = ship->getCaptureManager();
        capture && capture->getRegisteredShips().any(isAllied))
        return true;
    if (!gatesMayExist)
        return false;
    const auto* gate =
        static_cast<const FormHyperspaceGateCommand*>(ship->getCommandOfType(CommandType::FormHyperspaceGate));
    const Squadron* partner = gate ? gate->getPartnerSquadron() : nullptr;
    return partner && AllianceManager::areAllied(partner->getPlayerIndex(), playerIndex);
}

/// Drops what the predicate holds for as a selection without a kept order does: the last member fills each gap.
/// Before each question, `fetchAhead` is given the members still there and the place, to ask memory early for what
/// later questions read. The list is shortened once at the end, so that the walk keeps its members at hand.
template <class T, class Fetch = decltype([](std::span<T>, std::size_t) {})>
void removeUnordered(std::vector<T>& sobs, auto predicate, Fetch fetchAhead = {}) {
    const std::span<T> members(sobs);
    std::size_t count = members.size();
    for (std::size_t place = 0; place < count;) {
        fetchAhead(members.first(count), place);
        if (predicate(members[place]))
            members[place] = members[--count];
        else
            ++place;
    }
    sobs.resize(count);
}

/// Hands `search` what a search of the squadron's retaliation range asks of the universe: the lists, the centre, the
/// radius and the player. False, without a call, for a squadron without ships; else what `search` returns.
bool askRetaliationRange(const Squadron& squadron, auto search) {
    const Ship* ship = squadron.getFirstShip();
    if (!ship)
        return false;
    const SobList lists = ship->canDoAbility(AB_Mine) ? SobList::AwakeShips | SobList::Missiles : SobList::AwakeShips;
    return search(lists, ship->getPosition(), ship->getShipStatic().retaliationRange, squadron.getPlayerIndex());
}

/// Fills `out`, a selection or a plain list, with what the squadron finds in its retaliation range. False, leaving
/// `out` alone, for a squadron without ships.
bool searchRetaliationRange(const Squadron& squadron, Relation relations, auto& out) {
    return askRetaliationRange(squadron, [&](SobList lists, const vector3& centre, float radius, int player) {
        Universe::instance().collectSobsInRadius(out, relations, lists, centre, radius, player, true,
                                                 &squadron.retaliationShipsAhead(relations == Relation::Enemy));
        return true;
    });
}

/// As searchRetaliationRange() into a plain list when a ship that it finds is under attack; else false, with `out`
/// left empty or, for a squadron without ships, alone.
bool searchRetaliationRangeIfAnyAttacked(const Squadron& squadron, Relation relations, std::vector<Sob*>& out) {
    return askRetaliationRange(squadron, [&](SobList lists, const vector3& centre, float radius, int player) {
        return Universe::instance().collectSobsInRadiusIfAnyAttacked(
            out, relations, lists, centre, radius, player, true,
            &squadron.retaliationShipsAhead(relations == Relation::Enemy));
    });
}

/// As searchRetaliationRangeIfAnyAttacked() keeping only the awake ships that are under attack, which it is true for.
bool searchAttackedInRetaliationRange(const Squadron& squadron, Relation relations, std::vector<Sob*>& out) {
    return askRetaliationRange(squadron, [&](SobList, const vector3& centre, float radius, int player) {
        return Universe::instance().collectAttackedShipsInRadius(
            out, relations, centre, radius, player, true,
            &squadron.retaliationShipsAhead(relations == Relation::Enemy));
    });
}

/// Whether isWantedByAllies() may hold for any object at all: not while no ship is being boarded and no gate is formed.
bool anyMayBeWantedByAllies() {
    return CaptureManager::anyBoarding() || FormHyperspaceGateCommand::anyExist();
}

/// Drops what allies want, as Squadron::collectNearby() does, from a list without a kept order. Each member that stays
/// is handed to `kept` as the walk passes it, which is in the order that the list is left in; `fetchMore` is given what
/// removeUnordered() gives its fetch, to ask memory early for what `kept` reads.
template <class Kept = decltype([](const Sob*) {}), class Fetch = decltype([](std::span<Sob*>, std::size_t) {})>
void dropWantedByAllies(const Squadron& squadron, std::vector<Sob*>& out, Kept kept = {}, Fetch fetchMore = {}) {
    const int player = squadron.getPlayerIndex();
    // The search has just read the front of each object, which tells a ship; the capture manager lies further on.
    constexpr std::size_t kCandidatesAhead = 8;
    const auto fetchAhead = [&fetchMore](std::span<Sob*> left, std::size_t place) {
        if (place + kCandidatesAhead < left.size())
            if (const Ship* ship = left[place + kCandidatesAhead]->asShip())
                ship->prefetchCaptureLink();
        fetchMore(left, place);
    };
    const bool gates = FormHyperspaceGateCommand::anyExist();
    const auto wanted = [&](const Sob* sob) {
        if (isWantedByAllies(*sob, player, gates))
            return true;
        kept(sob);
        return false;
    };
    removeUnordered(out, wanted, fetchAhead);
}

/// As Squadron::collectNearby() leaves an untracked selection without a kept order, cheaper.
void findNearby(const Squadron& squadron, Relation relations, std::vector<Sob*>& out) {
    out.clear();
    if (searchRetaliationRange(squadron, relations, out) && anyMayBeWantedByAllies())
        dropWantedByAllies(squadron, out);
}

/// Asks memory early, in a walk that reads ships' attackers, for where the attackers of the ship some places ahead are
/// listed, and then for each list that is not empty. The fronts of the objects, which tell whether they are ships, have
/// just been read by the search that found them.
VKR_INLINE void prefetchAttackersAhead(const auto& sobs, std::size_t place) {
    constexpr std::size_t kAhead = 8;
    constexpr std::size_t kListAhead = 2 * kAhead;
    if (place + kListAhead < sobs.size())
        if (const Ship* ahead = sobs[place + kListAhead]->asShip())
            __builtin_prefetch(&ahead->getAttackers());
    if (place + kAhead < sobs.size())
        if (const Ship* ahead = sobs[place + kAhead]->asShip(); ahead && ahead->isUnderAttack())
            __builtin_prefetch(std::to_address(ahead->getAttackers().begin()));
}

/// Says whether a sob has been seen before; it is only ever asked, so its layout cannot reach the game.
///
/// It knows which of its slots are taken, so that emptying it costs what filling it did, whatever the room it has kept.
class SobSet {
public:
    /// Takes no room until the first member comes.
    SobSet() = default;
    explicit SobSet(std::size_t expected) { reserve(expected); }

    /// Room for `count` members in all, so that adding them rehashes the set no more than once.
    void reserve(std::size_t count) {
        if (2 * count > m_slots.size())
            rehash(std::bit_ceil(std::max(2 * count, kFewestSlots)));
    }

    /// False for one already there.
    bool insert(const Sob* sob) {
        if (2 * (m_size + 1) > m_slots.size())
            rehash(std::max(2 * m_slots.size(), kFewestSlots));
        const std::size_t slot = probe(m_slots.data(), m_slots.size() - 1, sob);
        if (m_slots[slot])
            return false;
        m_slots[slot] = sob;
        m_taken[m_size++] = static_cast<std::uint32_t>(slot);
        return true;
    }

    /// insert() for each in turn, with room made for them all at once: calls `onNew(sob)` for each that was not there
    /// and returns how many were. The walk keeps the table at hand, which a call of insert() for each would read again.
    std::size_t insertEach(std::span<Sob* const> sobs, auto onNew) {
        reserve(m_size + sobs.size());
        const Sob** const slots = m_slots.data();
        std::uint32_t* const taken = m_taken.data();
        const std::size_t mask = m_slots.size() - 1;
        std::size_t size = m_size;
        std::size_t repeats = 0;
        for (Sob* sob : sobs) {
            const std::size_t slot = probe(slots, mask, sob);
            if (slots[slot]) {
                ++repeats;
                continue;
            }
            slots[slot] = sob;
            taken[size++] = static_cast<std::uint32_t>(slot);
            onNew(sob);
        }
        m_size = size;
        return repeats;
    }

    bool contains(const Sob* sob) const {
        return !m_slots.empty() && m_slots[probe(m_slots.data(), m_slots.size() - 1, sob)] == sob;
    }

    /// Forgets every member and keeps the room.
    void clear() {
        for (std::size_t member = 0; member < m_size; ++member)
            m_slots[m_taken[member]] = nullptr;
        m_size = 0;
    }

private:
    static constexpr std::size_t kFewestSlots = 64;

    /// The slot of `slots` (`mask` + 1 of them) that holds the sob, or the free one where it would go.
    static std::size_t probe(const Sob* const* slots, std::size_t mask, const Sob* sob) {
        const auto bits = reinterpret_cast<std::uintptr_t>(sob);
        std::size_t slot = static_cast<std::size_t>((bits >> 4) * 0x9E3779B97F4A7C15ull >> 20) & mask;
        while (slots[slot] && slots[slot] != sob)
            slot = (slot + 1) & mask;
        return slot;
    }

    void rehash(std::size_t slots) {
        std::vector<const Sob*> old(slots, nullptr);
        old.swap(m_slots);
        m_taken.resize(slots / 2);
        m_size = 0;
        for (const Sob* sob : old)
            if (sob)
                insert(sob);
    }

    std::vector<const Sob*> m_slots;     // a power of two of them, at most half taken; none until the first member
    std::vector<std::uint32_t> m_taken;  // the first m_size are the slots that hold members; room for as many as fit
    std::size_t m_size = 0;
};

/// What TargetsInTheMaking works in. Every squadron that fights asks for its targets again and again: each thread keeps
/// one of these from call to call, for the room it has grown.
struct TargetsWorkspace {
    std::vector<Sob*> sobs;
    std::vector<std::uint8_t> kept;  // a byte each: set and read once a member, where bits cost a shift and a mask
    std::vector<std::uint32_t> order;
    SobSet seen;
};

/// Lends the thread's workspace for the length of a call. Should an observer of the selection being filled ask again
/// meanwhile, that call works in room of its own.
class BorrowedWorkspace {
public:
    BorrowedWorkspace() : m_lent(!s_out) { s_out = true; }
    BorrowedWorkspace(const BorrowedWorkspace&) = delete;
    BorrowedWorkspace& operator=(const BorrowedWorkspace&) = delete;
    ~BorrowedWorkspace() {
        if (m_lent)
            s_out = false;
    }

    TargetsWorkspace& get() { return m_lent ? s_kept : m_own; }

private:
    static inline thread_local TargetsWorkspace s_kept;
    static inline thread_local bool s_out = false;

    bool m_lent = false;
    TargetsWorkspace m_own;
};

/// What a selection would hold after a run of add() and a keepIf(), worked out aside and stored in it once: adding to a
/// tracked selection one at a time and dropping members again costs far more than the result.
class TargetsInTheMaking {
public:
    /// Whatever `room` held is forgotten.
    TargetsInTheMaking(const Selection& start, TargetsWorkspace& room)
        : m_sobs(room.sobs), m_kept(room.kept), m_order(room.order), m_startSize(start.size()),
          m_ordered(start.hasFlag(Selection::Ordered)), m_seen(room.seen) {
        m_sobs.assign(start.begin(), start.end());
        m_kept.clear();
        m_order.clear();
        m_seen.clear();
    }

    /// The set catches up once for the whole list, and only for one that is not empty.
    void add(const auto& sobs) {
        if (sobs.empty())
            return;
        if (m_seenFrom < m_sobs.size())
            catchUpSeen(sobs.size());
        m_seen.insertEach(std::span<Sob* const>(sobs.begin(), sobs.end()), [this](Sob* sob) { m_sobs.push_back(sob); });
        m_seenFrom = m_sobs.size();
    }
    /// Adds a list in which nothing comes twice. Into an empty list it goes as it is: which of them were met need not
    /// be known before something else is added, and often nothing is.
    void addDistinct(const std::vector<Sob*>& sobs) {
        if (m_sobs.empty()) {
            m_sobs.assign(sobs.begin(), sobs.end());
            return;
        }
        add(sobs);
    }
    /// Most of them have none, but each list lies in its own ship: they are asked for a few ships ahead.
    void addAttackersOf(const auto& sobs) {
        for (std::size_t place = 0, count = sobs.size(); place < count; ++place) {
            prefetchAttackersAhead(sobs, place);
            addAttackersOf(*sobs[place]);
        }
    }
    /// Nothing for what is not a ship. Walks over hundreds of friends ask this of each, and few have attackers: the
    /// question is answered in the walk itself.
    VKR_INLINE void addAttackersOf(const Sob& sob) {
        if (const Ship* ship = sob.asShip(); ship && ship->isUnderAttack())
            add(ship->getAttackers());
    }

    /// As Selection::keepIf() with the judge would, in the order it would leave. Each member is judged once: the
    /// verdicts depend on nothing that judging changes, so they can all be had before any member moves.
    void keepIf(Command::TargetJudge& isValid) {
        m_kept.resize(m_sobs.size());
        isValid.judgeEach(m_sobs, m_kept);
        m_order.resize(m_sobs.size());
        for (std::uint32_t place = 0; place < m_order.size(); ++place)
            m_order[place] = place;
        const auto dropped = [&](std::uint32_t place) { return !m_kept[place]; };
        if (m_ordered)
            std::erase_if(m_order, dropped);
        else
            removeUnordered(m_order, dropped);
        if (m_startSize == 0) {  // nothing was there to keep its place: the list itself is sifted
            // A member that stays keeps its place or moves forward, so the list is gathered where it lies.
            for (std::size_t place = 0; place < m_order.size(); ++place)
                m_sobs[place] = m_sobs[m_order[place]];
            m_sobs.resize(m_order.size());
        }
    }

    /// Leaves `out` as the adding and keepIf() would have, each member that stays tracked as it was. Its observers hear
    /// of what joins it and what leaves it, but need not hear of a find that is dropped at once.
    void storeInto(Selection& out) const {
        if (m_startSize == 0) {  // `out` is as empty as it was, and the finds are distinct
            out.appendDistinct(m_sobs);
            return;
        }
        const auto sobAt = [&](std::uint32_t place) { return m_sobs[place]; };
        // Nobody hears of the steps and no entry is kept, so the result is set down at once; a start that held a member
        // twice is left to the steps, which know it may.
        if (out.hasFlag(Selection::Untracked) && !out.isObserved() && startKnownDistinct()) {
            std::vector<Sob*> left(m_order.size());
            std::ranges::transform(m_order, left.begin(), sobAt);
            out.clear();
            out.appendDistinct(left);
            return;
        }
        if (!keepsOrderOfFirstMembers()) {  // the last members moved forward: do it the long way
            SobSet dropped(m_sobs.size() - m_order.size());
            for (std::size_t place = 0; place < m_sobs.size(); ++place)
                if (!m_kept[place])
                    dropped.insert(m_sobs[place]);
            for (std::size_t place = m_startSize; place < m_sobs.size(); ++place)
                out.append(m_sobs[place]);
            out.removeIf([&](const Sob* sob) { return dropped.contains(sob); });
            return;
        }
        const bool ordered = out.hasFlag(Selection::Ordered);
        if (!ordered)
            out.setFlag(Selection::Ordered);  // only for the steps below: removals then keep the order
        std::size_t next = 0;                 // removal walks the members once, in order
        out.removeIf([&](const Sob*) { return !m_kept[next++]; });
        // The finds are none of the start's members, nor each other: unless an observer adds meanwhile, each one
        // inserted is new.
        const bool unobserved = !out.isObserved();
        for (std::size_t place = 0; place < m_order.size(); ++place) {
            if (m_order[place] < m_startSize)
                continue;  // already there
            Sob* sob = sobAt(m_order[place]);
            const auto position = out.begin() + static_cast<std::ptrdiff_t>(place);
            if (place == out.size())
                out.append(sob);
            else if (unobserved)
                out.insertNewAt(position, sob);
            else
                out.insertAt(position, sob);
        }
        if (!ordered)
            out.clearFlag(Selection::Ordered);
    }

private:
    /// Has the set take in all that were added without it, with room for `more`, so that it rehashes no more than once.
    void catchUpSeen(std::size_t more) {
        m_seen.reserve(m_sobs.size() + more + 128);
        if (m_seen.insertEach(std::span(m_sobs).subspan(m_seenFrom), [](Sob*) {}) > 0)
            m_repeats = true;
        m_seenFrom = m_sobs.size();
    }

    bool startKnownDistinct() const { return m_seenFrom >= m_startSize && !m_repeats; }

    /// Whether the first members that stay come in the order they had.
    bool keepsOrderOfFirstMembers() const {
        std::uint32_t last = 0;
        for (const std::uint32_t place : m_order) {
            if (place >= m_startSize)
                continue;
            if (place < last)
                return false;
            last = place;
        }
        return true;
    }

    std::vector<Sob*>& m_sobs;            // as they were added
    std::vector<std::uint8_t>& m_kept;    // by place in m_sobs
    std::vector<std::uint32_t>& m_order;  // places in m_sobs, in the order they are left
    std::size_t m_startSize = 0;
    bool m_ordered = false;
    SobSet& m_seen;  // of the first m_seenFrom members
    std::size_t m_seenFrom = 0;
    bool m_repeats = false;  // the set met one of them twice
};

}  // namespace

// The first ship and the lead ship

Ship* Squadron::getShip(std::size_t index) const {
    return index < m_Ships.size() ? m_Ships[index]->asShip() : nullptr;
}

Ship* Squadron::getFirstShip() const {
    return getShip(0);
}

bool Squadron::isFirstShip(const Ship& ship) const {
    return hasShips() && m_Ships.front() == &ship;
}

Ship* Squadron::getLeadShip() const {
    for (const auto& formation : m_Formations)
        if (Ship* ship = formation->getLeadShip())
            return ship;
    return nullptr;
}

const ShipStatic* Squadron::getShipStatic() const {
    return hasShips() ? &getFirstShip()->getShipStatic() : nullptr;
}

bool Squadron::isCohesive() const {
    const ShipStatic* type = getShipStatic();
    return type && type->cohesiveSquad;
}

Player* Squadron::getPlayer() const {
    return hasShips() ? m_Ships.front()->getOwner() : nullptr;
}

int Squadron::getPlayerIndex() const {
    const Player* player = getPlayer();
    return player ? player->getIndex() : Player::kNeutralIndex;
}

// For a few seconds after a death there may be ships but none in a slot.
const Ship* Squadron::getPoseShip() const {
    const Ship* lead = getLeadShip();
    return lead ? lead : getFirstShip();
}

const vector3& Squadron::getPosition() const {
    const Ship* ship = getPoseShip();
    return ship ? ship->getPosition() : Origin;
}

const matrix3& Squadron::getOrientation() const {
    const Ship* ship = getPoseShip();
    return ship ? ship->getOrientation() : kUnturned;
}

void Squadron::addShipObserver(Selection::Observer* observer) {
    m_Ships.addObserver(observer);
}

void Squadron::removeShipObserver(Selection::Observer* observer) {
    m_Ships.removeObserver(observer);
}

// Retaliation

void Squadron::collectNearby(Selection& out, Relation relations) const {
    if (!searchRetaliationRange(*this, relations, out))
        return;
    const int player = getPlayerIndex();
    // The selection's observers hear of each removal, so each question asks afresh.
    out.removeIf([&](const Sob* sob) { return isWantedByAllies(*sob, player, FormHyperspaceGateCommand::anyExist()); });
}

void Squadron::getRetaliationTargets(Selection& out, TacticsType tactics) const {
    if (!hasShips() || !m_pActiveCommand ||
        m_Ships.any([](const Sob* sob) { return sob->getVisibility().isCloaked(); }))
        return;

    BorrowedWorkspace room;
    TargetsInTheMaking targets(out, room.get());
    thread_local std::vector<Sob*> nearby;        // only while this runs; kept for its room
    if (getFirstShip()->canDoAbility(AB_Mine)) {  // minelayers also clear mines
        findNearby(*this, Relation::Enemy, nearby);
        removeUnordered(nearby, [](const Sob* sob) { return sob->getSobType() != SobType::Missile; });
        targets.addDistinct(nearby);
    }
    switch (Tactics::getRetaliationMode(tactics)) {
    case RetaliationMode::NearbyEnemies:
        findNearby(*this, Relation::Enemy, nearby);
        targets.addDistinct(nearby);
        targets.addAttackersOf(m_Ships);
        break;
    case RetaliationMode::AttackersOfFriends:
        targets.addAttackersOf(m_Ships);
        // Only the attackers of the friends found count: when none of them has any, it matters not which of them
        // allies want, and asking that reads a further line of each. Where allies can want none, the friends that
        // have no attackers are left out as they are found, as they would add nothing in their places.
        nearby.clear();
        if (!anyMayBeWantedByAllies()) {
            if (searchAttackedInRetaliationRange(*this, Relation::Friendly, nearby))
                targets.addAttackersOf(nearby);
        } else if (searchRetaliationRangeIfAnyAttacked(*this, Relation::Friendly, nearby)) {
            // As if their attackers were added after: each friend that stays is passed in the order they are left in.
            dropWantedByAllies(
                *this, nearby, [&targets](const Sob* kept) { targets.addAttackersOf(*kept); },
                [](std::span<Sob*> left, std::size_t place) { prefetchAttackersAhead(left, place); });
        }
        break;
    case RetaliationMode::OwnAttackers: targets.addAttackersOf(m_Ships); break;
    case RetaliationMode::Never: break;
    }
    Command::TargetJudge isValid(m_pActiveCommand->getTargetTest());
    targets.keepIf(isValid);
    targets.storeInto(out);
}

void Squadron::findRetaliationShipsAhead() const {
    for (NearShipsAhead& ahead : m_retaliationAhead)
        ahead.indexState = 0;
    askRetaliationRange(*this, [this](SobList, const vector3& centre, float radius, int) {
        for (NearShipsAhead& ahead : m_retaliationAhead)
            Universe::instance().findNearShipsAhead(ahead, centre, radius);
        return true;
    });
}

// Hyperspace

void Squadron::advanceHyperspaceProgress(float dt) {
    if (!hasShips()) {
        m_hyperspaceProgress = 1.0f;
        return;
    }
    float duration = getShipStatic()->alternativeHyperspaceTime;
    if (const Race* race = getPlayer() ? Race::get(getPlayer()->getRaceID()) : nullptr; race && duration <= 0.0f)
        duration = race->hyperspaceTime;
    if (duration <= 0.0f)
        duration = kDefaultHyperspaceTime;
    m_hyperspaceProgress = std::min(m_hyperspaceProgress + dt / duration, 1.0f);
}

bool Squadron::isInHyperspace() const {
    return hasShips() && m_Ships.front()->isInHyperspace();
}

void Squadron::setDetached(bool detached) {
    for (Sob* ship : m_Ships)
        ship->setInHyperspace(detached);
}

// Questions

float Squadron::getTotalHealth() const {
    float total = 0.0f;
    for (const Sob* ship : m_Ships)
        total += ship->getHealth();
    return total;
}

float Squadron::getFullHealth() const {
    return hasShips() ? getShipMaxHealth() * static_cast<float>(getShipStatic()->SquadronSize) : 0.0f;
}

float Squadron::getShipMaxHealth() const {
    return hasShips() ? m_Ships.front()->getMaxHealth() : 0.0f;
}

int Squadron::getDockFamily() const {
    return hasShips() ? getShipStatic()->getDockFamily() : kNoFamily;
}

float Squadron::getTotalResources() const {
    float total = 0.0f;
    for (const Sob* sob : m_Ships)
        total += static_cast<float>(sob->asShip()->getResourceUnits());
    return total;
}

float Squadron::getSpeed() const {
    return hasShips() ? getFirstShip()->getMultiplier(MultiplierType::Speed) : 0.0f;
}

bool Squadron::anyShipFlagged() const {
    return m_Ships.any([](const Sob* sob) { return sob->hasQuietDeath(); });
}

bool Squadron::hasFiredRecently() const {
    return m_Ships.any([](const Sob* sob) { return sob->asShip()->hasFiredRecently(); });
}

bool Squadron::isUnderAttack() const {
    return m_Ships.any([](const Sob* sob) { return sob->asShip()->isUnderAttack(); });
}

bool Squadron::isInsideWorldBounds() const {
    vector3 position = getPosition();
    return !Universe::instance().clipToWorldBounds(position);
}

bool Squadron::isInsideOuterWorldBounds() const {
    vector3 position = getPosition();
    return !Universe::instance().clipToOuterWorldBounds(position);
}

SubSystem* Squadron::findSubSystem(std::string_view hardPoint) const {
    for (const Sob* sob : m_Ships)
        if (SubSystem* subSystem = sob->asShip()->getSubSystemAtHardPoint(hardPoint))
            return subSystem;
    return nullptr;
}

void Squadron::collectUpgrades(std::vector<const ResearchData*>& out) const {
    std::vector<const ResearchData*> upgrades;
    if (hasShips())
        getFirstShip()->collectApplicableResearch(upgrades);
    for (const ResearchData* upgrade : upgrades)
        if (std::ranges::find(out, upgrade) == out.end())
            out.push_back(upgrade);
}

// Done to every ship

void Squadron::deactivateShipAbilities() {
    for (Sob* sob : m_Ships)
        for (const AbilityType ability : kAbilitiesLostByMoving)
            sob->asShip()->setAbilityActive(ability, false);
    leaveStrikeGroup();
}

void Squadron::forgetAttackers() {
    for (Sob* sob : m_Ships)
        sob->asShip()->forgetAttackers();
}

bool Squadron::createSubSystem(std::string_view name) {
    const VkrIdentify::Id id = VkrIdentify::getSobId(name);
    if (id == VkrIdentify::kNoId)
        return false;
    bool created = false;
    for (Sob* sob : m_Ships) {
        const Ship& ship = *sob->asShip();
        BuildQueue* queue = ship.getBuildQueue();
        created |= ship.countSubSystemsWithStaticInfo(id) > 0 || (queue && queue->placeSubSystem(id));
    }
    return created;
}

void Squadron::setAutoLaunch(AutoLaunchMode mode) {
    for (Sob* sob : m_Ships)
        if (ShipHold* hold = sob->asShip()->getShipHold())
            hold->setAutoLaunch(mode);
}

void Squadron::setWeaponEnabled(std::string_view weaponName, bool on) {
    for (Sob* sob : m_Ships)
        sob->asShip()->setWeaponEnabledByName(weaponName, on);
}

void Squadron::setFogOfWarVisible(bool visible) {
    for (Sob* sob : m_Ships)
        sob->asShip()->setFowVisible(visible);
}

void Squadron::setHealth(float health) {
    if (health <= 0.0f)
        return damageShips(Sob::kInstantKillDamage);
    for (Sob* ship : m_Ships)
        ship->setHealth(health);
}

void Squadron::damageShips(float amount) {
    for (Sob* ship : m_Ships.snapshot())
        ship->applyDamage(amount);
}

void Squadron::setHidden(bool hidden) {
    for (Sob* ship : m_Ships)
        ship->setHidden(hidden);
}

void Squadron::setMaxSpeedMultiplier(float multiplier) {
    for (Sob* sob : m_Ships)
        sob->asShip()->getMultipliers().setUpgradeFactor(MultiplierType::Speed, multiplier);
}

void Squadron::setSpeed(float speed) {
    for (Sob* sob : m_Ships) {
        MultiplierContainer& multipliers = sob->asShip()->getMultipliers();
        const float shortfall = speed - multipliers.get(MultiplierType::Speed);
        multipliers.setUpgradeFactor(MultiplierType::Speed,
                                     shortfall + multipliers.getUpgradeFactor(MultiplierType::Speed));
    }
}

void Squadron::changeOwner(Player& owner) {
    leaveStrikeGroup();
    // An order that waits, as one given in a hangar waits for the launch, was the previous owner's.
    discard(std::move(m_pFrustratedCommand));
    for (Sob* sob : m_Ships.snapshot())
        sob->asShip()->setOwner(&owner);
}

void Squadron::refundAndRemoveShips() {
    Player* player = getPlayer();
    if (!player)
        return;
    const ShipStatic& type = *getShipStatic();
    const float strength = static_cast<float>(m_Ships.size()) / static_cast<float>(std::max(type.SquadronSize, 1));
    const FixedRU ratio = toInt(ITweak::i()->buildData.retireRefundRatio * kOneRU);
    const FixedRU fullRefund = multiplyFixed(ratio, toFixedRU(type.buildCost));
    player->addResourceUnits(multiplyFixed(toInt(strength * kOneRU), fullRefund), ResourceReason::Refund);
    for (Sob* ship : m_Ships.snapshot())
        ship->kill(KillReason::Retired);
}
