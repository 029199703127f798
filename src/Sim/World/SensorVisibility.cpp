#include "Sim/World/SensorVisibility.h"

#include "Rules/Players/AllianceManager.h"
#include "Rules/Players/Player.h"
#include "Rules/Subsystems/SubSystem.h"
#include "Ship/Abilities/CloakManager.h"
#include "Ship/Abilities/SensorPingManager.h"
#include "Ship/Ship.h"
#include "Sim/Universe.h"
#include "Sim/World/PointGrid.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"
#include "Util/Room.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace {

/// Every player has one pass in this many frames.
constexpr int kFramesPerRound = 8;
/// What a contact's search reach is widened by, for each metre of the reach and of the sensor's largest coordinate:
/// far more than the float rounding of a box's edge and of a distance, a few parts in ten million.
constexpr float kContactReachMargin = 0x1p-12f;
/// How many items ahead a walk over many objects asks memory for what it reads of one. What is found through an
/// object's own line is asked for at this distance, and that line itself twice as far ahead.
constexpr std::size_t kFetchAhead = 16;

bool s_updateAll = false;

/// What one lead ship can make out.
struct Sensor {
    explicit Sensor(const Ship& ship)
        : position(ship.getPosition()), visualRange(ship.getVisualRange()), primaryRange(ship.getPrimarySensorRange()),
          secondaryRange(ship.getSecondarySensorRange()), detection(ship.getDetectionStrength()) {
        const SensorPingManager* ping = ship.getSensorPingManager();
        sensorReach = Ship::effectiveSensorRange(primaryRange, secondaryRange, ping);
        if (ping && ping->isPinging())
            primaryRange = std::max(primaryRange, ping->getPingRadius());
    }

    vector3 position;
    float visualRange;
    float primaryRange;
    float secondaryRange;
    float detection;
    float sensorReach = 0.0f;
};

/// An object that the player does not see yet.
struct Candidate {
    explicit Candidate(Sob& sob) : visibility(&sob.getVisibility()), position(sob.getPosition()) {
        if (const Ship* ship = sob.asSubSystem() ? sob.asSubSystem()->getParentShip() : sob.asShip()) {
            signature = ship->getMultiplier(MultiplierType::SensorDistortion);
            hiddenFromSensors = ship->isHiddenFromSensors();
        }
    }

    Visibility* visibility;
    vector3 position;
    float signature = 1.0f;  // scales the range at which sensors pick it up
    bool hiddenFromSensors = false;
    bool contact = false;  // known to the player already, so that only a nearer look can still change it
};

/// The lists that a pass fills, kept from pass to pass with their room. Taken anew, they would be large blocks asked
/// of the allocator on every pass, which is slow just after a step that gave much memory back.
struct PassLists {
    std::vector<Candidate> candidates;  // by index in unseen
    std::vector<vector3> places;        // of the candidates
    /// By player: whether it shares its vision with the pass's player. Read for nearly every object, so a byte each.
    std::vector<std::uint8_t> sharing;
    std::vector<const Ship*> leads;     // whose sensors look, in turn
    std::vector<CloakManager*> cloaks;  // of the player's ships that have one, in the order of its list
    PointGrid unseen;
};

PassLists& passLists() {
    static PassLists lists;
    return lists;
}

/// One player's pass.
class SensorPass {
public:
    SensorPass(const Universe& universe, const Player& player, PassLists& lists)
        : m_universe(universe), m_player(player), m_index(player.getIndex()), m_candidates(lists.candidates),
          m_places(lists.places), m_sharing(lists.sharing), m_leads(lists.leads), m_cloaks(lists.cloaks),
          m_unseen(lists.unseen) {
        m_candidates.clear();
        m_places.clear();
        // Asked of every ship's owner, and no alliance changes during a pass.
        m_sharing.assign(static_cast<std::size_t>(universe.getPlayerCount()), 0);
        for (std::size_t other = 0; other < m_sharing.size(); ++other)
            m_sharing[other] = AllianceManager::isSharingVision(static_cast<int>(other), m_index);
    }

    void run() {
        // Walked as a span: the bytes that the pass writes could be the list's own fields for all the compiler knows,
        // so the list itself would be read again at every step of a walk.
        const std::span<Sob* const> awake = sobsOf(m_universe.getAwakeSobList());
        for (std::size_t place = 0; place < awake.size(); ++place) {
            if (place + 2 * kFetchAhead < awake.size()) {
                __builtin_prefetch(awake[place + 2 * kFetchAhead]);
                awake[place + 2 * kFetchAhead]->prefetchVisibilityLink();
            }
            if (place + kFetchAhead < awake.size())
                awake[place + kFetchAhead]->prefetchVisibility();
            awake[place]->getVisibility().resetForPlayer(m_index);
        }
        renewCloaks();
        // Room for every object at once: growing the lists would copy the candidates into new memory again and again.
        reserveGrowing(m_candidates, awake.size());
        m_places.reserve(m_candidates.capacity());
        // The reset's lines have left the cache by now in a large game: they are asked for again, a stage earlier.
        for (std::size_t place = 0; place < awake.size(); ++place) {
            if (place + 3 * kFetchAhead < awake.size())
                awake[place + 3 * kFetchAhead]->prefetchVisibilityLink();
            if (place + 2 * kFetchAhead < awake.size())
                prefetchOwner(*awake[place + 2 * kFetchAhead]);
            if (place + kFetchAhead < awake.size())
                prefetchSightState(*awake[place + kFetchAhead]);
            Sob& sob = *awake[place];
            markIfKnown(sob);
            if (isCandidate(sob))
                addCandidate(sob);
        }
        m_unseen.rebuild(m_places);
        for (PointGrid::Index index = 0; index < m_candidates.size(); ++index)
            if (m_candidates[index].contact && m_places[index].isFinite())
                m_unseen.setAside(index);
        gatherLeads();
        scanFromLeads();
    }

private:
    static std::span<Sob* const> sobsOf(const Selection& sobs) { return {sobs.begin(), sobs.end()}; }

    bool sharesVision(const Player* other) const {
        if (!other)
            return false;
        const int index = other->getIndex();
        return index >= 0 && static_cast<std::size_t>(index) < m_sharing.size()
                   ? m_sharing[static_cast<std::size_t>(index)] != 0
                   : AllianceManager::isSharingVision(index, m_index);
    }

    /// Every cloak is applied after all the levels are cleared, as a cloak may cover other ships of the player. The
    /// few ships with a cloak are noted on the way, in the order of the list, so that applying walks those alone.
    void renewCloaks() {
        const std::span<Sob* const> owned = sobsOf(m_player.getOwnedShips());
        m_cloaks.clear();
        for (std::size_t place = 0; place < owned.size(); ++place) {
            if (place + kFetchAhead < owned.size())
                owned[place + kFetchAhead]->asShip()->fetchSightEarly(Ship::SightFetch::Cloaks);
            Ship& ship = *owned[place]->asShip();
            ship.clearCloakLevels();
            if (CloakManager* cloak = ship.getCloakManager())
                m_cloaks.push_back(cloak);
        }
        for (CloakManager* cloak : m_cloaks)
            cloak->applyCloak();
    }

    /// Asks for what markIfKnown() reads of an object first: its visibility and, of a ship, its owner.
    static void prefetchOwner(const Sob& sob) {
        sob.prefetchVisibility();
        if (const Ship* ship = sob.asShip())
            ship->fetchSightEarly(Ship::SightFetch::Owner);
    }

    /// Asks for the rest of what markIfKnown() and addCandidate() read of an object, once prefetchOwner() has brought
    /// its owner: what else decides sight is worth asking for only where the owner does not share its vision.
    void prefetchSightState(const Sob& sob) const {
        __builtin_prefetch(&sob.getPosition());
        if (const Ship* ship = sob.asShip(); ship && m_player.isAlive() && !sharesVision(ship->getOwner()))
            ship->fetchSightEarly(Ship::SightFetch::Sight);
    }

    bool isAlwaysSeen(const Ship& ship) const {
        return !m_player.isAlive() || sharesVision(ship.getOwner()) || ship.isFowVisible() ||
               ship.isAlwaysInRenderList() || ship.hasFiredAtPlayerRecently(m_index);
    }

    void markIfKnown(Sob& sob) const {
        Visibility& visibility = sob.getVisibility();
        switch (sob.getSobType()) {
        case SobType::Ship:
            if (isAlwaysSeen(*sob.asShip()))
                visibility.markVisibleTo(m_index);
            break;
        case SobType::Missile:
            if (!sob.getOwner() || sharesVision(sob.getOwner()))
                visibility.markVisibleTo(m_index);
            break;
        case SobType::WeaponFire:
        case SobType::DustCloud:
        case SobType::Nebula: visibility.markVisibleTo(m_index); break;
        case SobType::Asteroid:
        case SobType::Salvage: visibility.markSensedBy(m_index); break;
        default: break;
        }
    }

    bool isCandidate(const Sob& sob) const {
        constexpr SobTypeMask kSought =
            sobTypeMask(SobType::Ship, SobType::Asteroid, SobType::Salvage, SobType::SubSystem, SobType::Missile);
        return (sobTypeMask(sob.getSobType()) & kSought) != 0 && !sob.getVisibility().isSeenBy(m_index);
    }

    void addCandidate(Sob& sob) {
        m_candidates.emplace_back(sob).contact = sob.getVisibility().isKnownTo(m_index);
        m_places.push_back(m_candidates.back().position);
        ++m_unseenCount;
        m_strongestSignature = std::max(m_strongestSignature, std::fabs(m_candidates.back().signature));
        m_anyCloaked |= sob.asSubSystem() && sob.getVisibility().isCloaked();
    }

    /// The lead ships of the formations of every player whose sight the pass's player shares, in the order in which
    /// they look. Gathered in a short loop of its own, the walks of the squadrons and formations, each a few lines
    /// apart in memory, are asked of memory side by side rather than one after each scan.
    void gatherLeads() {
        m_leads.clear();
        for (const auto& watcher : m_universe.getPlayers())
            if (watcher->isAlive() && sharesVision(watcher.get()))
                for (const Squadron* squadron : watcher->getOwnedSquadrons())
                    for (const auto& formation : squadron->getFormations())
                        if (const Ship* lead = formation->getLeadShip())
                            m_leads.push_back(lead);
    }

    /// The lines of a lead that its sensor reads: the first, the link to its type and what its ranges read.
    static void prefetchShip(const Ship& ship) {
        __builtin_prefetch(&ship);
        ship.prefetchStaticLink();
        ship.fetchSightEarly(Ship::SightFetch::Sensors);
    }

    /// Each scan is long enough to bring in what the next lead's sensor reads of it.
    void scanFromLeads() {
        for (std::size_t place = 0; place < m_leads.size() && m_unseenCount > 0; ++place) {
            if (place + 2 < m_leads.size())
                prefetchShip(*m_leads[place + 2]);
            if (place + 1 < m_leads.size()) {
                __builtin_prefetch(&m_leads[place + 1]->getPosition());
                __builtin_prefetch(&m_leads[place + 1]->getShipStatic());
            }
            scan(Sensor(*m_leads[place]));
        }
    }

    /// How far from the sensor a contact may lie that the sensor can still change: only sight, or the primary
    /// sensors on the strongest signature, can still see or detect it, and sensing it again changes nothing.
    float contactChanges(const Sensor& sensor) const {
        const float sight = std::fabs(sensor.visualRange);
        return sensor.sensorReach != 0.0f ? std::max(sight, m_strongestSignature * std::fabs(sensor.primaryRange))
                                          : sight;
    }

    /// The reach of the search for contacts: what they can still change, widened well past what the rounding of the
    /// search's box and of the distances could ask.
    static float contactReach(const Sensor& sensor, float changes, float reach) {
        const vector3 place = sensor.position.abs();
        const float widened =
            std::max(changes, 1.0f) + (changes + std::max({place.x, place.y, place.z})) * kContactReachMargin;
        // Past the full reach, or not a number, the contacts are sought as far as the rest.
        return widened < reach ? widened : reach;
    }

    void scan(const Sensor& sensor) {
        const float reach = std::max(sensor.sensorReach, sensor.visualRange);
        const float changes = contactChanges(sensor);
        const float changesSq = square(changes);
        const std::span<PointGrid::Index> nearby =
            m_unseen.findInside(AABB::fromSphere(sensor.position, reach),
                                AABB::fromSphere(sensor.position, contactReach(sensor, changes, reach)));
        // A ship and its subsystems share one record, so under a cloak it matters which of them is looked at first.
        // Without one, each candidate's outcome depends on its own place alone, and the record ends the same.
        if (m_anyCloaked)
            std::ranges::sort(nearby);
        const std::span<Candidate> candidates = m_candidates;
        for (std::size_t place = 0; place < nearby.size(); ++place) {
            if (place + 2 * kFetchAhead < nearby.size())
                __builtin_prefetch(&candidates[nearby[place + 2 * kFetchAhead]]);
            if (place + kFetchAhead < nearby.size())
                candidates[nearby[place + kFetchAhead]].visibility->prefetchStates();
            const PointGrid::Index index = nearby[place];
            Candidate& candidate = candidates[index];
            const float rangeSq = distanceSq(candidate.position, sensor.position);
            // A contact outside what the sensor can change is not looked at.
            if (!(rangeSq < square(reach)) || (candidate.contact && rangeSq >= changesSq))
                continue;
            if (spots(sensor, candidate, rangeSq)) {
                candidate.visibility->markVisibleTo(m_index);
                m_unseen.erase(index);
                --m_unseenCount;
            } else if (!candidate.contact && candidate.visibility->isKnownTo(m_index)) {
                candidate.contact = true;
                m_unseen.setAside(index);
            }
        }
    }

    /// Whether the sensor gives full sight. Short of that, it may leave a contact.
    bool spots(const Sensor& sensor, const Candidate& candidate, float rangeSq) const {
        Visibility& visibility = *candidate.visibility;
        if (rangeSq < square(sensor.visualRange)) {
            visibility.raiseDetection(m_index, sensor.detection);
            if (visibility.isDetectableBy(m_index))
                return true;
        }
        if (sensor.sensorReach == 0.0f || candidate.hiddenFromSensors)
            return false;
        if (rangeSq < square(candidate.signature * sensor.primaryRange) && visibility.isDetectableBy(m_index))
            return true;
        if (rangeSq < square(candidate.signature * sensor.secondaryRange))
            visibility.markSensedBy(m_index);
        return false;
    }

    const Universe& m_universe;
    const Player& m_player;
    int m_index;
    std::vector<Candidate>& m_candidates;
    std::vector<vector3>& m_places;
    std::vector<std::uint8_t>& m_sharing;
    std::vector<const Ship*>& m_leads;
    std::vector<CloakManager*>& m_cloaks;
    PointGrid& m_unseen;
    std::size_t m_unseenCount = 0;
    float m_strongestSignature = 0.0f;  // of the candidates, as large a number whatever its sign
    bool m_anyCloaked = false;
};

}  // namespace

void SensorVisibility::update(bool forced) {
    const Universe& universe = Universe::instance();
    const bool everyone = std::exchange(s_updateAll, false);
    const int count = universe.getPlayerCount();
    const int phase = universe.getFrameCount() % kFramesPerRound;
    bool anyUpdated = false;
    for (int i = 0; i < count; ++i) {
        if (forced ? everyone : (kFramesPerRound * i / count + phase) % kFramesPerRound == 0) {
            updatePlayer(i);
            anyUpdated = true;
        }
    }
    if (anyUpdated)
        for (Sob* sob : universe.getAwakeSobList())
            sob->getVisibility().updateCloak();
}

void SensorVisibility::requestUpdateAll() {
    s_updateAll = true;
}

void SensorVisibility::updatePlayer(int playerIndex) {
    const Universe& universe = Universe::instance();
    if (const Player* player = universe.getPlayer(playerIndex))
        SensorPass(universe, *player, passLists()).run();
}
