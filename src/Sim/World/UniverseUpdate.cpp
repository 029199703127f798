// One simulation step. Every machine must do the same work in the same order, so the order here is part of the game.
#include "Command/Hyperspace/HyperspaceManager.h"
#include "Math/FloatingPoint.h"
#include "Math/Intersect.h"
#include "Platform/Timer.h"
#include "Rules/Players/Player.h"
#include "Rules/Subsystems/SubSystem.h"
#include "Ship/Ship.h"
#include "Ship/Weapon/Weapon.h"
#include "Ship/WeaponFire/WeaponFire.h"
#include "Sim/GameRandomStreams.h"
#include "Sim/Parallel/SideBySideTurn.h"
#include "Sim/Parallel/WorkerPool.h"
#include "Sim/StepProfile.h"
#include "Sim/Universe.h"
#include "Sim/ViewEvents.h"
#include "Sim/World/SensorVisibility.h"
#include "Sim/World/ShipIndex.h"
#include "Sob/Collision/SobCollision.h"
#include "Sob/Collision/Span.h"
#include "Sob/Environment/DustCloudGroupManager.h"
#include "Sob/Environment/NebulaGroupManager.h"
#include "Sob/Physics/PhysicsEngine.h"
#include "Squadron/Squadron.h"
#include "Squadron/StrikeGroup.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <tuple>
#include <vector>

namespace {

using Collision::Internal::Span;
using StepProfile::Stage;

constexpr float kMicrosecondsPerSecond = 1e6f;
constexpr std::size_t kSquadronsPerPiece = 64;
/// How many pairs ahead the avoidance response asks memory for an object, a ship's members, their parts and its
/// formation's position.
constexpr std::size_t kPairsAhead = 8;
constexpr std::size_t kMembersAhead = 5;
constexpr std::size_t kPartsAhead = 3;
constexpr std::size_t kFormationPlaceAhead = 1;
/// Holds the ships of a pair from its members' stage to its last; a power of two.
constexpr std::size_t kShipPairsKept = 8;
static_assert(kShipPairsKept > kMembersAhead - kFormationPlaceAhead);
/// How many shots ahead of the updated one the update asks memory for each stage, each once the one before has come.
constexpr std::pair<std::size_t, WeaponFire::UpdateFetch> kShotUpdateFetches[] = {
    {10, WeaponFire::UpdateFetch::Shot},
    {8, WeaponFire::UpdateFetch::Body},
    {6, WeaponFire::UpdateFetch::FollowedRecord},
    {4, WeaponFire::UpdateFetch::Followed},
    {2, WeaponFire::UpdateFetch::FollowedPlace}};
/// From how many objects leaving the world or deleted in a step on, and how many ahead of the leaving one, their
/// leaving asks memory for each stage.
constexpr std::size_t kLeastRemovalsToFetchAhead = 64;
constexpr std::pair<std::size_t, Sob::RetireFetch> kRetireFetches[] = {{8, Sob::RetireFetch::Object},
                                                                       {6, Sob::RetireFetch::Entries},
                                                                       {4, Sob::RetireFetch::IndexSlots},
                                                                       {2, Sob::RetireFetch::Places}};
static_assert(kLeastRemovalsToFetchAhead > kRetireFetches[0].first);
/// How many squadrons' updates before the end the pool's helpers are told that loops come: a sleeping helper takes
/// some hundred microseconds to wake, and then looks for a loop for a while.
constexpr std::size_t kSquadronsAfterHint = 32;

/// Also visits objects that join the list meanwhile, and misses none when the visited one leaves it. Before each visit,
/// `fetchAhead` is given the index, to ask memory early for what later visits read.
template <class Kind = Sob, class Fetch = decltype([](std::size_t) {})>
void forEach(const Selection& sobs, auto visit, Fetch fetchAhead = {}) {
    for (std::size_t i = 0; i < sobs.size();) {
        fetchAhead(i);
        Sob* sob = sobs[i];
        visit(static_cast<Kind&>(*sob));
        if (i < sobs.size() && sobs[i] == sob)
            ++i;
    }
}

/// A stage of what a loop over ships asks memory for early, and how many ships ahead of the visited one it asks.
template <class FetchStage>
struct ShipFetch {
    std::size_t ahead;
    FetchStage stage;
};
template <class FetchStage>
ShipFetch(std::size_t, FetchStage) -> ShipFetch<FetchStage>;

void fetchEarly(const Ship& ship, Ship::WeaponFetch stage) {
    ship.fetchWeaponsEarly(stage);
}

void fetchEarly(const Ship& ship, Ship::AimFetch stage) {
    ship.fetchAimEarly(stage);
}

/// Before the visit of the ship at `i`: the stage, for the ship that far ahead, if the list reaches it.
template <class FetchStage>
void fetchShipAhead(const Selection& ships, std::size_t i, const ShipFetch<FetchStage>& fetch) {
    if (i + fetch.ahead < ships.size())
        fetchEarly(*static_cast<const Ship*>(ships[i + fetch.ahead]), fetch.stage);
}

/// Tells the helpers of a loop to come, if the ships are many enough for the step's loops to share the pool: on a
/// smaller level nearly every loop is too small to share and runs on the stepping thread alone, and woken helpers
/// would only take cores. A loop that shares all the same wakes them itself, and they join it late.
void expectLoopFor(const Selection& ships) {
    if (WorkerPool::shares(ships.size(), WorkerPool::leastCounts().awakeShips))
        WorkerPool::expectLoop();
}

void updateAll(const Selection& sobs, float dt) {
    forEach(sobs, [dt](Sob& sob) { sob.update(dt); });
}

struct Contact {
    Sob* a;
    Sob* b;
    ContactInfo info;
};

/// The pairs of the collision index at which the objects touch, in the index's order. The exact tests only read the
/// objects, so they share the worker pool's threads.
std::vector<Contact> findContacts(const std::vector<Span::Pair>& pairs, float dt) {
    constexpr std::size_t kPairsPerPiece = 128;
    std::vector<std::optional<ContactInfo>> found(pairs.size());
    WorkerPool::forRanges(pairs.size(), kPairsPerPiece, [&](std::size_t, std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            found[i] = findContact(*pairs[i].first, *pairs[i].second, dt);
    });
    std::vector<Contact> contacts;
    for (std::size_t i = 0; i < pairs.size(); ++i)
        if (found[i])
            contacts.push_back({pairs[i].first, pairs[i].second, *found[i]});
    return contacts;
}

bool capsulesMeet(const Span::Pair& pair) {
    return capsuleIntersectsCapsule(pair.first->getAvoidanceCapsule(), pair.second->getAvoidanceCapsule());
}

/// Keeps the pairs whose avoidance capsules meet, in their order, on the stepping thread alone: it is called where the
/// pool has one thread or the pairs are too few to share it. The objects of the pairs lie apart in memory, and a test
/// is too short a wait for the next pair's capsules: each capsule, which may straddle two lines, is asked for some
/// pairs ahead.
void keepMeetingCapsules(std::vector<Span::Pair>& pairs) {
    const auto fetchCapsule = [](const Sob* sob) {
        const capsule& shape = sob->getAvoidanceCapsule();
        __builtin_prefetch(&shape);
        __builtin_prefetch(&shape.radius);
    };
    std::size_t kept = 0;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (i + kPairsAhead < pairs.size()) {
            fetchCapsule(pairs[i + kPairsAhead].first);
            fetchCapsule(pairs[i + kPairsAhead].second);
        }
        if (capsulesMeet(pairs[i]))
            pairs[kept++] = pairs[i];
    }
    pairs.resize(kept);
}

/// Calls visit(i) for each pair in order. The objects of the pairs lie apart in memory: each is asked for some pairs
/// ahead, a ship's members a little later, once the object has come, and what they point to later still. Which objects
/// are ships is known from the members' stage on, kept in a ring until the last stage has passed.
template <class Visit>
void visitPairsFetching(std::span<const Span::Pair> pairs, Visit visit) {
    using ShipPair = std::array<const Ship*, 2>;
    std::array<ShipPair, kShipPairsKept> ships{};
    const std::size_t count = pairs.size();
    const auto fetchShips = [&ships](std::size_t pair, Ship::AvoidanceFetch stage) {
        for (const Ship* ship : ships[pair % kShipPairsKept])
            if (ship)
                ship->fetchAvoidanceEarly(stage);
    };
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kPairsAhead < count)
            for (const Sob* sob : {pairs[i + kPairsAhead].first, pairs[i + kPairsAhead].second}) {
                __builtin_prefetch(sob);
                sob->fetchFlagsEarly();
            }
        if (i + kMembersAhead < count) {
            const Span::Pair& pair = pairs[i + kMembersAhead];
            ships[(i + kMembersAhead) % kShipPairsKept] = {pair.first->asShip(), pair.second->asShip()};
            fetchShips(i + kMembersAhead, Ship::AvoidanceFetch::Members);
        }
        if (i + kPartsAhead < count)
            fetchShips(i + kPartsAhead, Ship::AvoidanceFetch::Parts);
        if (i + kFormationPlaceAhead < count)
            fetchShips(i + kFormationPlaceAhead, Ship::AvoidanceFetch::FormationPlace);
        visit(i);
    }
}

/// Keeps the pairs whose avoidance capsules meet and of which a ship may steer round the other, in their order, and
/// gives the choices beside them.
std::vector<AvoidanceChoice> keepSteeringPairs(std::vector<Span::Pair>& pairs) {
    constexpr std::size_t kPairsPerPiece = 128;
    std::vector<AvoidanceChoice> choices(pairs.size());
    WorkerPool::forRanges(pairs.size(), kPairsPerPiece, [&](std::size_t, std::size_t begin, std::size_t end) {
        const std::span<const Span::Pair> piece = std::span(pairs).subspan(begin, end - begin);
        visitPairsFetching(piece, [&](std::size_t i) {
            if (capsulesMeet(piece[i]))
                choices[begin + i] = chooseAvoidance(*piece[i].first, *piece[i].second);
        });
    });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < pairs.size(); ++i)
        if (choices[i]) {
            pairs[kept] = pairs[i];
            choices[kept++] = choices[i];
        }
    pairs.resize(kept);
    choices.resize(kept);
    return choices;
}

/// Every shot looks for its hits in the order of the list, as collide() would. What a shot's line may meet, and where,
/// is worked out for all shots before the first strikes, the searches and the exact tests sharing the worker pool's
/// threads; what that leads to (which hit counts, the damage, the random draws and the events) follows at each shot's
/// turn.
void collideAll(const std::vector<Sob*>& sobs, Span& space) {
    struct Turn {
        WeaponFire* shot;
        WeaponFire::Lookout lookout;
        std::size_t first;  // of its probes, counted first in its piece's and then in all
        std::size_t end;
    };
    struct Piece {
        std::vector<Turn> turns;
        std::vector<WeaponFire::Probe> probes;
        WeaponFire::ProbeRoom room;
    };
    // A shot's search of the space costs far more than an item of most loops, so a piece needs only a few.
    constexpr std::size_t kShotsPerPiece = 4;
    space.readyForQueries();
    std::vector<Piece> pieces(WorkerPool::piecesFor(sobs.size(), kShotsPerPiece));
    WorkerPool::forRanges(sobs.size(), kShotsPerPiece, [&](std::size_t piece, std::size_t begin, std::size_t end) {
        Piece& mine = pieces[piece];
        mine.turns.reserve(end - begin);
        for (std::size_t i = begin; i < end; ++i) {
            WeaponFire* shot = sobs[i]->asWeaponFire();
            const std::size_t first = mine.probes.size();
            const WeaponFire::Lookout lookout =
                shot->isDead() ? WeaponFire::Lookout::Nothing : shot->probe(mine.probes, mine.room);
            mine.turns.push_back({shot, lookout, first, mine.probes.size()});
        }
    });

    std::vector<WeaponFire::Probe> probes;
    for (Piece& piece : pieces) {
        for (Turn& turn : piece.turns) {
            turn.first += probes.size();
            turn.end += probes.size();
        }
        probes.insert(probes.end(), piece.probes.begin(), piece.probes.end());
    }
    for (const WeaponFire::Probe& probe : probes)
        WeaponFire::readyForTest(probe);

    constexpr std::size_t kProbesPerPiece = 8;
    std::vector<std::optional<WeaponFire::Hit>> found(probes.size());
    WorkerPool::forRanges(probes.size(), kProbesPerPiece, [&](std::size_t, std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            found[i] = WeaponFire::test(probes[i]);
    });

    const std::span<const WeaponFire::Probe> allProbes(probes);
    const std::span<const std::optional<WeaponFire::Hit>> allFound(found);
    for (const Piece& piece : pieces)
        for (const Turn& turn : piece.turns) {
            const std::size_t count = turn.end - turn.first;
            switch (turn.lookout) {
            case WeaponFire::Lookout::Nothing: break;
            case WeaponFire::Lookout::AtTurn: turn.shot->collide(); break;
            case WeaponFire::Lookout::Probed:
                turn.shot->collideProbed(allProbes.subspan(turn.first, count), allFound.subspan(turn.first, count));
                break;
            }
        }
}

constexpr std::size_t kShipsPerPiece = 64;

/// Each object's orientation matrix is made when first read after it turned, and kept: those of the ships and of the
/// subsystems, which carry weapons and are aimed at, are made on the pool, each by one piece, so that a later pass on
/// the pool can read them without writing.
void makeOrientationsCurrent(const Selection& ships, const Selection& subSystems) {
    WorkerPool::forRanges(ships.size() + subSystems.size(), kShipsPerPiece,
                          [&](std::size_t, std::size_t begin, std::size_t end) {
                              for (std::size_t i = begin; i < end; ++i)
                                  (i < ships.size() ? ships[i] : subSystems[i - ships.size()])->getOrientation();
                          });
}

/// Works out on the pool what the weapons' update will track with, the orientations first, so that the aim, in a
/// second pass, can read those of most targets without writing.
void prepareWeaponAim(const Selection& ships, const Selection& subSystems) {
    makeOrientationsCurrent(ships, subSystems);
    // As in the update, what the weapons and their targets read is asked for some ships ahead, in stages.
    static constexpr std::tuple Stages{ShipFetch{12, Ship::WeaponFetch::Lists}, ShipFetch{6, Ship::WeaponFetch::Parts},
                                       ShipFetch{4, Ship::WeaponFetch::Weapons},
                                       ShipFetch{2, Ship::AimFetch::TargetLinks},
                                       ShipFetch{1, Ship::AimFetch::Targets}};
    WorkerPool::forRanges(ships.size(), kShipsPerPiece, [&](std::size_t, std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            std::apply([&](const auto&... fetch) { (fetchShipAhead(ships, i, fetch), ...); }, Stages);
            static_cast<Ship*>(ships[i])->prepareWeaponAim();
        }
    });
}

/// While it lives, the ship index answers the plans of several threads at once, which the ships, standing still, let
/// it do.
class PlansAside {
public:
    explicit PlansAside(ShipIndex* index) : m_index(index) {
        if (m_index)
            m_index->beginPlansAside();
    }
    ~PlansAside() {
        if (m_index)
            m_index->endPlansAside();
    }
    PlansAside(const PlansAside&) = delete;
    PlansAside& operator=(const PlansAside&) = delete;

private:
    ShipIndex* m_index;
};

}  // namespace

void Universe::update() {
    const Timer stepTimer;
    resetFloatingPoint();
    takeStep();
    StepProfile::finishStep();
    m_measuredStepRate = kMicrosecondsPerSecond / std::max(stepTimer.getElapsedTimeReal(), 1.0f);
    resetFloatingPoint();
}

void Universe::takeStep() {
    const Stage whole(StepProfile::kWholeStep);
    beginStep();
    applyModifiers();
    m_HyperspaceManager->update(m_timeStep);
    updatePhysics();
    if (!m_nisHold)
        updatePlayersAndEnvironment();
    updateWeapons();
    updateWeaponFire();
    runStage(StepStage::NISUpdate);
    updateSensors();
    updateStrikeGroups();
    updateSquadrons();
    resolveCollisions();
    resolveWeaponFireHits();
    if (m_avoidanceEnabled && !m_nisHold)
        resolveAvoidance();
    processRemovals();
    updateMissionScript();
    runStage(StepStage::Statistics);
}

void Universe::beginStep() {
    m_totalTime += m_timeStep;
    for (Selection* newborns : {&m_newbornList, &m_localNewbornList}) {
        for (Sob* sob : *newborns)
            sob->setNewborn(false);
        newborns->clear();
    }
    // Each that goes leaves the list, whose last member takes its place at the front, so that they go from the back.
    while (!m_zombieList.empty()) {
        if (m_zombieList.size() >= kLeastRemovalsToFetchAhead)
            for (const auto& [ahead, stage] : kRetireFetches)
                m_zombieList[m_zombieList.size() - ahead]->fetchRetireEarly(stage);
        delete m_zombieList.front();
    }
    m_sleptThisStep.clear();
    raiseGameEvent(GameEvent_StepTaken{m_timeStep});
}

void Universe::applyModifiers() {
    MultiplierContainer::resetAll();
    const Selection& ships = getAwakeTypeList(SobType::Ship);
    constexpr std::size_t ShipsAhead = 8;
    constexpr std::size_t PartsAhead = 4;
    const auto fetchAhead = [&ships](std::size_t i) {
        if (i + ShipsAhead < ships.size())
            static_cast<const Ship*>(ships[i + ShipsAhead])->fetchAbilitiesEarly(Ship::AbilityFetch::Ship);
        if (i + PartsAhead < ships.size())
            static_cast<const Ship*>(ships[i + PartsAhead])->fetchAbilitiesEarly(Ship::AbilityFetch::Parts);
    };
    Ship::openAbilityRound();
    forEach<Ship>(
        ships,
        [](Ship& ship) {
            ship.clearTemporaryAbilities();
            ship.applyAbilityEffects();
        },
        fetchAhead);
    Ship::closeAbilityRound();
    expectLoopFor(ships);  // for the physics; the helpers have slept since the last step's avoidance
    forEach<SubSystem>(getAwakeTypeList(SobType::SubSystem), [](SubSystem& subSystem) { subSystem.applyModifiers(); });
    NebulaGroupManager::instance().applyModifiers();
}

void Universe::updatePhysics() {
    const Stage stage("PhysicsEngineUpdate");
    PhysicsEngine::instance().step(m_timeStep);
    m_shipIndex->invalidate();
}

void Universe::updatePlayersAndEnvironment() {
    for (const auto& player : m_players)
        player->update(m_timeStep);

    Stage resources("ResourceUpdate");
    updateAll(getAwakeTypeList(SobType::Asteroid), m_timeStep);
    updateAll(getAwakeTypeList(SobType::Salvage), m_timeStep);
    resources.stop();

    Stage nebulae("NebulaUpdate");
    NebulaGroupManager::instance().update(m_timeStep);
    updateAll(getAwakeTypeList(SobType::Nebula), m_timeStep);
    nebulae.stop();

    DustCloudGroupManager::instance().update(m_timeStep);
    updateAll(getAwakeTypeList(SobType::DustCloud), m_timeStep);
    updateAll(getAwakeTypeList(SobType::DefenseField), m_timeStep);
    updateMissiles();
}

void Universe::updateMissiles() {
    const Stage stage("MissileUpdate");
    std::vector<Sob*> spent;
    forEach(getAwakeTypeList(SobType::Missile), [&](Sob& missile) {
        if (!missile.update(m_timeStep))
            spent.push_back(&missile);
    });
    for (Sob* missile : spent)
        queueSobRemoval(*missile);
}

void Universe::updateWeapons() {
    const Stage stage("WeaponUpdate");
    const Selection& ships = getAwakeTypeList(SobType::Ship);
    Weapon::startAimRound();
    if (WorkerPool::shares(ships.size(), WorkerPool::leastCounts().awakeShips)) {
        m_collisionSpace->readyForQueries();  // for the lines of fire
        prepareWeaponAim(ships, getAwakeTypeList(SobType::SubSystem));
    }
    // A ship's weapons are soon updated but lie a few fetches away, and so do the targets of those that it has locked
    // on, so they are asked for some ships ahead, in stages that each read what those before them fetched.
    static constexpr std::tuple Stages{
        ShipFetch{12, Ship::WeaponFetch::Lists},   ShipFetch{6, Ship::WeaponFetch::Parts},
        ShipFetch{4, Ship::WeaponFetch::Weapons},  ShipFetch{6, Ship::AimFetch::Orders},
        ShipFetch{4, Ship::AimFetch::Command},     ShipFetch{2, Ship::AimFetch::WeaponUse},
        ShipFetch{2, Ship::AimFetch::TargetLinks}, ShipFetch{1, Ship::AimFetch::Targets}};
    const auto fetchAll = [&ships](std::size_t i) {
        std::apply([&](const auto&... fetch) { (fetchShipAhead(ships, i, fetch), ...); }, Stages);
    };
    forEach<Ship>(
        ships, [this](Ship& ship) { ship.updateWeapons(m_timeStep); }, fetchAll);
}

void Universe::updateWeaponFire() {
    const Stage stage("WeaponFireUpdate");
    // A shot, its body and what it follows lie apart in memory, so they are asked for some shots ahead.
    const Selection& shots = getAwakeTypeList(SobType::WeaponFire);
    const auto fetchAhead = [&shots](std::size_t i) {
        for (const auto& [ahead, stage] : kShotUpdateFetches)
            if (i + ahead < shots.size())
                static_cast<const WeaponFire*>(shots[i + ahead])->fetchUpdateEarly(stage);
    };
    forEach(
        shots, [dt = m_timeStep](Sob& shot) { shot.update(dt); }, fetchAhead);
}

void Universe::updateSensors() {
    const Stage stage("Fog");
    SensorVisibility::update(false);
}

void Universe::updateStrikeGroups() {
    const Stage stage("CommandLayer:StrikeGroups");
    for (auto entry = m_strikeGroups.begin(); entry != m_strikeGroups.end();) {
        if (entry->second->update())
            ++entry;
        else
            m_strikeGroups.extract(entry++);  // out of the map before its destructor runs
    }
}

// The updates search their retaliation ranges much as in the step before, and the ships stand where the physics left
// them: the ship index's part of those searches is found on the pool first, and each search takes it while it asks just
// the same of an index that has not changed since.
void Universe::findRetaliationShipsAhead(const Selection& ships, std::span<Squadron* const> squadrons) {
    if (!WorkerPool::shares(ships.size(), WorkerPool::leastCounts().awakeShips))
        return;
    prepareNearShipsAhead();
    WorkerPool::forRanges(squadrons.size(), kSquadronsPerPiece,
                          [squadrons](std::size_t, std::size_t begin, std::size_t end) {
                              for (std::size_t place = begin; place < end; ++place)
                                  squadrons[place]->findRetaliationShipsAhead();
                          });
}

// The formations' commands of a large battle, a fifth of the squadrons' update, step squadron beside squadron. They
// read the game as the physics and the stages before them left it, which none of them writes: each changes only its own
// formation, ships and objects. The squadron's own stream, seeded by a draw of the step made here in order, stands in
// for the shared ones; changes of shared target lists and whatever reaches the game beyond the squadron wait for the
// squadron's turn in the ordered loop (SideBySideTurn). The plans of the formations' paths are made in the pass, as
// what they go round is the ships, which stand still through it. Squadrons whose commands reach further, or would make
// new objects from a pool, step them in the loop.
bool Universe::stepFormationCommandsAside(const Selection& ships, std::span<Squadron* const> squadrons) {
    if (ships.size() < kLeastAwakeShipsForCommandsAside)
        return false;
    prepareNearShipsAhead();  // the searches of several threads at once ask an index that is ready
    makeOrientationsCurrent(ships, getAwakeTypeList(SobType::SubSystem));  // which the commands read of their targets
    // Of the other kinds that a command may aim at, far fewer, here.
    for (const SobType kind : {SobType::Missile, SobType::Asteroid, SobType::Salvage})
        for (const Sob* sob : getAwakeTypeList(kind))
            sob->getOrientation();
    const std::uint32_t seed = gameRandom().m_randyAttackStyle.next();
    const PlansAside plans(m_shipIndex.get());
    WorkerPool::forRanges(squadrons.size(), kSquadronsPerPiece,
                          [squadrons, seed, dt = m_timeStep](std::size_t, std::size_t begin, std::size_t end) {
                              for (std::size_t place = begin; place < end; ++place)
                                  if (squadrons[place]->canStepCommandsAside())
                                      squadrons[place]->stepCommandsAside(dt, seed);
                          });
    return true;
}

void Universe::updateSquadrons() {
    const Stage stage("CommandLayer:Squadrons");
    const Selection& ships = getAwakeTypeList(SobType::Ship);
    expectLoopFor(ships);  // the first search for nearby ships refreshes the ship index that the physics moved
    std::vector<Squadron*> emptied;
    if (m_squadronsInOrder.size() != m_squadronIDMap.size()) {
        m_squadronsInOrder.clear();
        for (const auto& [id, squadron] : m_squadronIDMap)
            m_squadronsInOrder.push_back(squadron.get());
    }
    // In the order of their numbers. An update may add squadrons, always at the end, and removes none until all are
    // done. The squadrons to come are each asked for the next stage every second squadron: many updates are short,
    // and one alone is not always time enough for a stage's lines to come.
    constexpr std::size_t Stages = Squadron::UpdateFetchStages;
    constexpr std::size_t Spacing = 2;
    const std::vector<Squadron*>& squadrons = m_squadronsInOrder;
    findRetaliationShipsAhead(ships, squadrons);
    const bool commandsAside = stepFormationCommandsAside(ships, squadrons);
    // The helpers wake during the last squadrons' updates, to look for the collisions' loops.
    const std::size_t collisionsHint = squadrons.size() - std::min(squadrons.size(), kSquadronsAfterHint);
    for (std::size_t place = 0; place < squadrons.size(); ++place) {
        if (place == collisionsHint)
            expectLoopFor(ships);
        for (std::size_t stage = 0; stage < Stages; ++stage)
            if (const std::size_t next = place + (Stages - stage) * Spacing; next < squadrons.size())
                squadrons[next]->fetchUpdateEarly(static_cast<Squadron::UpdateFetch>(stage));
        Squadron* squadron = squadrons[place];
        if (commandsAside)
            squadron->settleCommandsAside();
        squadron->update(m_timeStep);
        if (!squadron->hasShips())
            emptied.push_back(squadron);
    }
    for (Squadron* squadron : emptied) {
        if (squadron->hasShips())
            continue;  // a later squadron's update has refilled it
        squadron->deleteAllCommands();
        std::erase(m_squadronsInOrder, squadron);
        indexSquadron(squadron->getID(), nullptr);  // before its destructor, which may look numbers up, runs
        m_squadronIDMap.extract(squadron->getID());
    }
}

void Universe::resolveCollisions() {
    Stage detection("Collision Detection");
    const std::vector<Span::Pair>& pairs = m_collisionSpace->findPairs();
    const std::vector<Contact> contacts = findContacts(pairs, m_timeStep);
    detection.stop();

    const Stage response("Collision Response");
    for (const Contact& contact : contacts)
        collisionResponse(*contact.a, *contact.b, contact.info);
}

void Universe::resolveWeaponFireHits() {
    const Stage stage("WeaponFire Detection");
    const std::vector<Sob*> shots = getAwakeTypeList(SobType::WeaponFire).snapshot();
    if (WorkerPool::shares(shots.size(), WorkerPool::leastCounts().shots))
        return collideAll(shots, *m_collisionSpace);
    // The shots and their bodies lie apart in memory, so they are asked for some shots ahead.
    constexpr std::size_t ShotsAhead = 8;
    constexpr std::size_t BodiesAhead = 4;
    const auto fetchAhead = [&shots](std::size_t i, std::size_t ahead, WeaponFire::CollideFetch stage) {
        if (i + ahead < shots.size())
            static_cast<const WeaponFire*>(shots[i + ahead])->fetchCollideEarly(stage);
    };
    for (std::size_t i = 0; i < shots.size(); ++i) {
        fetchAhead(i, ShotsAhead, WeaponFire::CollideFetch::Shot);
        fetchAhead(i, BodiesAhead, WeaponFire::CollideFetch::Body);
        shots[i]->asWeaponFire()->collide();
    }
}

void Universe::resolveAvoidance() {
    Stage detection("Avoidance Detection");
    std::vector<Span::Pair>& pairs = m_avoidanceSpace->findPairs();
    // With many pairs on several threads, which ships of the pairs steer is chosen on the pool as well, leaving to each
    // pair's turn the steering and what a formation works out as it is read.
    const bool chooseOnPool = WorkerPool::shares(pairs.size(), WorkerPool::leastCounts().avoidancePairs);
    std::vector<AvoidanceChoice> choices;
    if (chooseOnPool)
        choices = keepSteeringPairs(pairs);
    else
        keepMeetingCapsules(pairs);
    detection.stop();

    const Stage response("Avoidance Response");
    if (chooseOnPool)
        visitPairsFetching(pairs,
                           [&](std::size_t i) { avoidanceResponse(*pairs[i].first, *pairs[i].second, choices[i]); });
    else
        visitPairsFetching(pairs, [&](std::size_t i) { avoidanceResponse(*pairs[i].first, *pairs[i].second); });
}

// An object that leaves may take others with it, so the queue can grow meanwhile. Many that leave together, in a
// large battle, lie all over memory, and so do the selections that hold them: each is asked for some objects ahead, in
// stages. A few stay near at hand.
void Universe::processRemovals() {
    const bool fetchAhead = m_removalQueue.size() >= kLeastRemovalsToFetchAhead;
    for (std::size_t i = 0; i < m_removalQueue.size(); ++i) {
        if (fetchAhead)
            for (const auto& [ahead, stage] : kRetireFetches)
                if (i + ahead < m_removalQueue.size())
                    m_removalQueue[i + ahead]->fetchRetireEarly(stage);
        Sob& sob = *m_removalQueue[i];
        if (sob.isRetired())
            continue;
        sob.retire();
        sob.withdrawRegistration();
        m_zombieList.append(&sob);
    }
    m_removalQueue.clear();
}

// While the game is slowed, the session runs the script in real time instead.
void Universe::updateMissionScript() {
    const Stage stage("VORN");
    if (m_pauseWithSpeedRatio == 1.0f)
        runStage(StepStage::MissionScript);
}

void Universe::runStage(StepStage stage) const {
    if (const StageRun run = m_stages[static_cast<std::size_t>(stage)])
        run(m_timeStep);
}
