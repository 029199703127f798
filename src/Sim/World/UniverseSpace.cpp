// Searching space, and the bounds of the world.
#include "Math/Intersect.h"
#include "Rules/Players/AllianceManager.h"
#include "Rules/Players/Player.h"
#include "Ship/Ship.h"
#include "Sim/NearShipsAhead.h"
#include "Sim/Universe.h"
#include "Sim/World/ShipIndex.h"
#include "Sob/Collision/SobCollision.h"
#include "Sob/Collision/Span.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

constexpr float kOuterBoundsScale = 1.2f;
constexpr std::size_t kSobsAhead = 8;
constexpr std::size_t kSightAhead = kSobsAhead / 2;

/// Hands `take` the ships that are under attack and that `isFound` passes, in order, until it returns true: whether it
/// did. Few ships are under attack, and that is asked first, so that the others are read no further.
bool visitAttacked(std::span<Ship* const> ships, std::span<const std::uint32_t> places, const ShipIndex& index,
                   auto& isFound, auto take) {
    // Without places, the index gave only the ships that may be attacked. With them, it tells which those are from its
    // own marks, and only those are read, in the same order.
    std::span<Ship* const> marked = ships;
    if (!places.empty()) {
        thread_local std::vector<Ship*> room;  // only while this runs; kept for its room
        room.resize(ships.size());
        std::size_t count = 0;
        for (std::size_t i = 0; i < ships.size(); ++i) {
            room[count] = ships[i];
            count += index.mayBeUnderAttack(places[i]) ? 1 : 0;
        }
        marked = std::span(room).first(count);
    }
    for (std::size_t i = 0; i < marked.size(); ++i) {
        if (i + kSobsAhead < marked.size())
            __builtin_prefetch(&marked[i + kSobsAhead]->getAttackers());
        if (Ship* ship = marked[i]; ship->isUnderAttack() && isFound(ship) && take(ship))
            return true;
    }
    return false;
}

Relation relationOf(const Player* owner, int playerIndex) {
    if (!owner)
        return Relation::Enemy;
    if (owner->getIndex() == playerIndex)
        return Relation::Own;
    return AllianceManager::areAllied(owner->getIndex(), playerIndex) ? Relation::Allied : Relation::Enemy;
}

/// Remembers the relation of the last owner asked about: the objects of one search mostly come in runs of an owner,
/// and the alliances stay as they are while it runs.
class RelationCache {
public:
    explicit RelationCache(int playerIndex) : m_playerIndex(playerIndex) {}

    Relation of(const Player* owner) {
        if (!m_known || owner != m_owner) {
            m_owner = owner;
            m_relation = relationOf(owner, m_playerIndex);
            m_known = true;
        }
        return m_relation;
    }

private:
    int m_playerIndex = 0;
    const Player* m_owner = nullptr;
    Relation m_relation = Relation::Enemy;
    bool m_known = false;
};

/// The owners whose ships stand in one of the relations to the player, as relationOf() would find.
ShipIndex::Owners ownersIn(Relation relations, int playerIndex, int playerCount) {
    const auto bit = [](int owner) { return ShipIndex::Owners{1} << (owner + 1); };
    // The ships of no player, and of indexes that are no player's, are nobody's allies.
    ShipIndex::Owners owners = includes(relations, Relation::Enemy) ? ShipIndex::kAnyOwner : 0;
    for (int owner = 0; owner + 1 < std::min(playerCount + 1, ShipIndex::kOtherOwners); ++owner) {
        Relation relation = Relation::Enemy;
        if (owner == playerIndex)
            relation = Relation::Own;
        else if (AllianceManager::areAllied(owner, playerIndex))
            relation = Relation::Allied;
        owners = includes(relations, relation) ? owners | bit(owner) : owners & ~bit(owner);
    }
    if (playerIndex >= playerCount && playerIndex + 1 < ShipIndex::kOtherOwners)
        owners = includes(relations, Relation::Own) ? owners | bit(playerIndex) : owners & ~bit(playerIndex);
    return owners;
}

/// The owners that ownersIn() takes or leaves by their own player's relation, rather than taking them all as
/// enemies: the players of the game, as far as each has a bit of its own.
ShipIndex::Owners playersOwners(int playerCount) {
    const int players = std::clamp(playerCount, 0, ShipIndex::kOtherOwners - 1);
    return ((ShipIndex::Owners{1} << players) - 1) << 1;
}

/// The horizontal part of an offset from the origin, in radii of the bounds.
vector2 inRadii(const vector3& offset, const vector3& halfExtents) {
    const auto ratio = [](float along, float radius) { return along == 0.0f ? 0.0f : along / radius; };
    return {ratio(offset.x, halfExtents.x), ratio(offset.z, halfExtents.z)};
}

bool clipToCylinder(vector3& point, const vector3& origin, const vector3& halfExtents) {
    const vector3 offset = point - origin;
    const bool tooHigh = std::abs(offset.y) > halfExtents.y;
    if (tooHigh)
        point.y = origin.y + std::copysign(halfExtents.y, offset.y);
    const vector2 radii = inRadii(offset, halfExtents);
    const bool tooFar = radii.lengthSq() > 1.0f;
    if (tooFar) {
        point.x = origin.x + offset.x / radii.length();
        point.z = origin.z + offset.z / radii.length();
    }
    return tooHigh || tooFar;
}

/// The share of `delta` after which a segment from inside the cylinder leaves it.
float exitFraction(const vector3& start, const vector3& delta, const vector3& halfExtents) {
    float t = 1.0f;
    if (delta.y != 0.0f)
        t = std::min(t, (std::copysign(halfExtents.y, delta.y) - start.y) / delta.y);
    const vector2 from = inRadii(start, halfExtents);
    const vector2 along = inRadii(delta, halfExtents);
    if (const float a = along.lengthSq(); a > 0.0f) {
        const float b = from.dot(along);
        t = std::min(t, (std::sqrt(b * b - a * (from.lengthSq() - 1.0f)) - b) / a);
    }
    return t;
}

}  // namespace

void Universe::findShipsNear(const vector3& centre, float radius, std::vector<Ship*>& out) const {
    if (m_shipIndex)
        m_shipIndex->findNear(centre, radius, ShipIndex::kAnyOwner, out);
    else
        out.clear();
}

std::span<Ship* const> Universe::findShipsToAvoid(int lowestLevel) const {
    if (m_shipIndex)
        return m_shipIndex->findAvoidable(lowestLevel);
    return {};
}

std::span<Ship* const> Universe::findShipsToAvoidNear(int lowestLevel, const vector3& centre, float reach) const {
    if (m_shipIndex)
        return m_shipIndex->findAvoidableNear(lowestLevel, centre, reach);
    return {};
}

std::span<Ship* const> Universe::findShipsToAvoidNear(int lowestLevel, const vector3& centre, float reach,
                                                      const AABB& asked, float spread) const {
    if (m_shipIndex)
        return m_shipIndex->findAvoidableNear(lowestLevel, centre, reach, &asked, spread);
    return {};
}

void Universe::onShipSpeedChanged(Ship& ship) {
    if (m_shipIndex)
        m_shipIndex->onShipSpeedChanged(ship);
}

void Universe::onShipMoved(Ship& ship) {
    if (m_shipIndex)
        m_shipIndex->onShipMoved(ship);
}

void Universe::fetchShipMoveEarly(const Ship& ship) const {
    if (m_shipIndex)
        m_shipIndex->fetchMoveEarly(ship);
}

void Universe::onShipOwnerChanged(Ship& ship) {
    if (m_shipIndex)
        m_shipIndex->onOwnerChanged(ship);
}

void Universe::onShipAttacked(Ship& ship) {
    if (m_shipIndex)
        m_shipIndex->onShipAttacked(ship);
}

bool Universe::collectSobsInRadius(Selection& out, Relation relations, SobList lists, const vector3& centre,
                                   float radius, int playerIndex, bool seenOnly, NearShipsAhead* ahead) const {
    out.clear();
    // The observers of `out` may search too, so each search that is under way has a list of its own, kept for its
    // room.
    thread_local std::deque<std::vector<Sob*>> buffers;
    thread_local std::size_t depth = 0;
    if (depth == buffers.size())
        buffers.emplace_back();
    std::vector<Sob*>& found = buffers[depth];
    const struct Nesting {
        std::size_t& depth;
        ~Nesting() { --depth; }
    } nesting{++depth};
    collectSobsInRadius(found, relations, lists, centre, radius, playerIndex, seenOnly, ahead);
    out.appendDistinct(found);  // each object is in one list, and once in it
    return !out.empty();
}

void Universe::prepareNearShipsAhead() {
    if (m_shipIndex)
        m_shipIndex->makeReady();
}

void Universe::findNearShipsAhead(NearShipsAhead& ahead, const vector3& centre, float radius) const {
    ahead.indexState = 0;
    if (!ahead.isDue(m_frameCount) || !m_shipIndex)
        return;
    thread_local std::vector<std::uint64_t> marks;  // each thread's own, all clear between searches
    ahead.centre = centre;
    ahead.radius = std::abs(radius);
    m_shipIndex->findNearReady(ahead.centre, ahead.radius, ahead.owners, marks, ahead.ships, {.places = &ahead.places});
    ahead.indexState = m_shipIndex->state();
}

std::span<Ship* const> Universe::findOwnersShipsNear(const vector3& centre, float radius, std::uint64_t owners,
                                                     NearShipsAhead* ahead,
                                                     std::span<const std::uint32_t>* places) const {
    if (ahead) {
        ahead->noteAsked(m_frameCount);
        if (ahead->indexState == m_shipIndex->state() && ahead->centre == centre && ahead->radius == radius &&
            ahead->owners == owners) {
            if (places)
                *places = ahead->places;
            return ahead->ships;
        }
        ahead->owners = owners;
    }
    thread_local std::vector<Ship*> nearby;  // only while the search that asks runs; kept for its room
    m_shipIndex->findNear(centre, radius, owners, nearby, {.mayBeAttackedOnly = places != nullptr});
    if (places)
        *places = {};
    return nearby;
}

template <class Proceeds>
bool Universe::collectSobsInRadiusIf(std::vector<Sob*>& out, Relation relations, SobList lists, const vector3& centre,
                                     float radius, int playerIndex, bool seenOnly, NearShipsAhead* ahead,
                                     bool attackedOnly, Proceeds proceeds) const {
    // Holds what it reads, so that a walk's own copy keeps it at hand whatever the calls for those that pass may touch.
    // A ship of the index tells its owner without a virtual call.
    auto isFound = [
        here = centre, reachSq = square(radius), relations, playerIndex, seenOnly,
        relationTo = RelationCache(playerIndex)
    ](const auto* const sob) __attribute__((always_inline)) mutable {
        if (!(distanceSq(sob->getGeometricCentre(), here) < reachSq))
            return false;
        const Player* owner = sob->getOwner();
        const Relation relation = relationTo.of(owner);
        if (!includes(relations, relation))
            return false;
        return relation != Relation::Enemy || !seenOnly || (owner && sob->getVisibility().isSeenBy(playerIndex));
    };
    // A search for enemies alone, among the ships of the index, where the trees that it reads hold only ships of
    // players whose relation chose the tree: each ship found is an enemy of a player, and its owner need not be read.
    auto isEnemyFound = [ here = centre, reachSq = square(radius), playerIndex, seenOnly ](const auto* const sob)
        __attribute__((always_inline)) {
        return distanceSq(sob->getGeometricCentre(), here) < reachSq &&
               (!seenOnly || sob->getVisibility().isSeenBy(playerIndex));
    };
    const auto collect = [&](const auto& list, auto test, bool readsOwners) {
        // Copied, so that the test of each object reads nothing but the object, whatever the calls for those that
        // pass may touch.
        const std::span sobs(list.begin(), list.end());
        // Written out in both walks below.
        const auto consider = [&](auto* const sob) __attribute__((always_inline)) {
            if (test(sob))
                out.push_back(sob);
        };
        // The objects lie apart in memory: their centres, which may straddle two lines, are asked for early while
        // there are objects ahead, and so is a ship's owner, as most ships of the index are near enough to be asked.
        const auto fetchEarly = [readsOwners](const auto* const sob) __attribute__((always_inline)) {
            const vector3& at = sob->getGeometricCentre();
            __builtin_prefetch(&at.x);
            __builtin_prefetch(&at.z);
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(*sob)>, Ship>)
                if (readsOwners)
                    sob->fetchOwnerEarly();
        };
        // Where the owners are not read, the line of each one's sight record takes their place among those asked for,
        // once the link to it, on the line of the centre's end, has had time to come.
        const bool fetchesSight = !readsOwners && seenOnly;
        const auto fetchSightEarly = [&sobs, fetchesSight ](std::size_t place) __attribute__((always_inline)) {
            if (fetchesSight && place < sobs.size())
                sobs[place]->prefetchVisibility();
        };
        std::size_t i = 0;
        for (; i + kSobsAhead < sobs.size(); ++i) {
            fetchEarly(sobs[i + kSobsAhead]);
            fetchSightEarly(i + kSightAhead);
            consider(sobs[i]);
        }
        for (; i < sobs.size(); ++i) {
            fetchSightEarly(i + kSightAhead);
            consider(sobs[i]);
        }
    };

    out.clear();
    std::span<Ship* const> nearby;
    std::span<const std::uint32_t> places;
    bool enemiesOfPlayers = false;
    if (includes(lists, SobList::AwakeShips) && m_shipIndex) {
        const ShipIndex::Owners owners = ownersIn(relations, playerIndex, getPlayerCount());
        nearby = findOwnersShipsNear(centre, std::abs(radius), owners, ahead, attackedOnly ? &places : nullptr);
        enemiesOfPlayers = relations == Relation::Enemy &&
                           (m_shipIndex->occupiedOwners() & owners & ~playersOwners(getPlayerCount())) == 0;
    }
    if (!proceeds(nearby, places, isFound))
        return false;
    out.reserve(nearby.size());  // most of them are near enough
    if (enemiesOfPlayers)
        collect(nearby, isEnemyFound, false);
    else
        collect(nearby, isFound, true);
    if (includes(lists, SobList::SleepingShips))
        collect(getSleepingTypeList(SobType::Ship), isFound, true);
    constexpr std::pair<SobList, SobType> kOthers[] = {{SobList::SubSystems, SobType::SubSystem},
                                                       {SobList::Asteroids, SobType::Asteroid},
                                                       {SobList::Salvage, SobType::Salvage},
                                                       {SobList::DustClouds, SobType::DustCloud},
                                                       {SobList::Missiles, SobType::Missile}};
    for (const auto& [list, type] : kOthers)
        if (includes(lists, list))
            collect(getAwakeTypeList(type), isFound, true);
    return !out.empty();
}

bool Universe::collectSobsInRadius(std::vector<Sob*>& out, Relation relations, SobList lists, const vector3& centre,
                                   float radius, int playerIndex, bool seenOnly, NearShipsAhead* ahead) const {
    return collectSobsInRadiusIf(out, relations, lists, centre, radius, playerIndex, seenOnly, ahead, false,
                                 [](std::span<Ship* const>, std::span<const std::uint32_t>, auto&) { return true; });
}

bool Universe::collectSobsInRadiusIfAnyAttacked(std::vector<Sob*>& out, Relation relations, SobList lists,
                                                const vector3& centre, float radius, int playerIndex, bool seenOnly,
                                                NearShipsAhead* ahead) const {
    const auto anyAttacked = [this](std::span<Ship* const> ships, std::span<const std::uint32_t> places,
                                    auto& isFound) {
        return !ships.empty() && visitAttacked(ships, places, *m_shipIndex, isFound, [](const Ship*) { return true; });
    };
    return collectSobsInRadiusIf(out, relations, lists, centre, radius, playerIndex, seenOnly, ahead, false,
                                 anyAttacked);
}

bool Universe::collectAttackedShipsInRadius(std::vector<Sob*>& out, Relation relations, const vector3& centre,
                                            float radius, int playerIndex, bool seenOnly, NearShipsAhead* ahead) const {
    // The ships are taken as the index gives them, and the search goes no further.
    const auto takeAttacked = [this, &out](std::span<Ship* const> ships, std::span<const std::uint32_t> places,
                                           auto& isFound) {
        if (!ships.empty())
            visitAttacked(ships, places, *m_shipIndex, isFound, [&out](Ship* ship) {
                out.push_back(ship);
                return false;
            });
        return false;
    };
    collectSobsInRadiusIf(out, relations, SobList::AwakeShips, centre, radius, playerIndex, seenOnly, ahead, true,
                          takeAttacked);
    return !out.empty();
}

bool Universe::findSobsInSphere(const vector4& sphere, std::vector<Sob*>& out, std::uint32_t categories) const {
    const auto before = std::ssize(out);
    m_collisionSpace->querySphere(sphere, categories, out);
    const auto misses = [&](const Sob* sob) { return !obbIntersectsSphere(sob->getWorldOBB(), sphere); };
    out.erase(std::remove_if(out.begin() + before, out.end(), misses), out.end());
    return std::ssize(out) > before;
}

vector3 Universe::findClearPosition(const vector3& wanted, float radius) const {
    constexpr std::uint32_t kSolid = CollisionCategory::Ship | CollisionCategory::Resource;
    constexpr float kClearance = 1.0f;

    // The obstacles add up, or the place could swing between two of them for ever.
    AABB obstacles = AABB::empty();
    vector3 place = wanted;
    std::vector<Sob*> nearby;
    for (;;) {
        const AABB before = obstacles;
        nearby.clear();
        m_collisionSpace->querySphere({place, radius}, kSolid, nearby);
        for (const Sob* sob : nearby)
            if (sob->getWorldBox().overlaps(AABB::fromSphere(place, radius)))
                obstacles.unite(sob->getWorldBox());
        if (obstacles == before)
            return place;
        const vector3 margin = vector3::all(radius + kClearance);
        place = boxContactFace({obstacles.min - margin, obstacles.max + margin}, place).point;
    }
}

// World bounds

void Universe::setWorldBounds(const vector3& origin, const vector3& inner) {
    m_worldBoundsOrigin = origin;
    m_worldBoundsInner = inner;
    if (m_worldBoundsOuter == kInitialOuterBounds)
        m_worldBoundsOuter = inner * kOuterBoundsScale;
}

bool Universe::clipToWorldBounds(vector3& point) const {
    return clipToCylinder(point, m_worldBoundsOrigin, m_worldBoundsInner);
}

bool Universe::clipToOuterWorldBounds(vector3& point) const {
    return clipToCylinder(point, m_worldBoundsOrigin, m_worldBoundsOuter);
}

bool Universe::clipSegmentToWorldBounds(const vector3& start, vector3& end) const {
    const vector3 delta = end - start;
    if (!clipToWorldBounds(end))
        return false;
    // A segment from outside need not cross the bounds at all; its end then goes the shortest way in.
    if (vector3 probe = start; !clipToWorldBounds(probe))
        end = start + delta * exitFraction(start - m_worldBoundsOrigin, delta, m_worldBoundsInner);
    return true;
}
