#pragma once

#include "Math/Vector.h"
#include "Sim/Save/Saveable.h"
#include "Sim/Selection.h"
#include "Sim/SobType.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

struct AABB;
class EventPointerManager;
class HyperspaceManager;
class PathList;
class Player;
class Ship;
class ShipIndex;
struct NearShipsAhead;
class Sob;
class SOBGroupManager;
class SobID;
class Squadron;
class StrikeGroup;
class SubtitleCounter;
class UnitCaps;
class UniverseClientData;
class Volume;
class WeaponFireEvent;
struct SaveFieldDesc;
enum class VolumeType : std::int32_t;

namespace Collision::Internal {
class Span;
}

/// Whose objects a search takes, as seen by one player. Combine with `|`.
enum class Relation : std::uint32_t {
    Own = 0x1,
    Allied = 0x2,
    Enemy = 0x4,  ///< Neither own nor allied.
    Friendly = Own | Allied,
    Any = Own | Allied | Enemy,
};

/// Which lists a search goes through, in this order. Combine with `|`.
enum class SobList : std::uint32_t {
    AwakeShips = 0x1,
    SleepingShips = 0x2,
    SubSystems = 0x4,
    Asteroids = 0x8,
    Salvage = 0x10,
    DustClouds = 0x20,
    Missiles = 0x40,
};

constexpr Relation operator|(Relation a, Relation b) {
    return Relation(std::uint32_t(a) | std::uint32_t(b));
}
constexpr SobList operator|(SobList a, SobList b) {
    return SobList(std::uint32_t(a) | std::uint32_t(b));
}
constexpr bool includes(Relation set, Relation any) {
    return (std::uint32_t(set) & std::uint32_t(any)) != 0;
}
constexpr bool includes(SobList set, SobList any) {
    return (std::uint32_t(set) & std::uint32_t(any)) != 0;
}

/// A camera position that a level has named for its scripts.
struct FocusPoint {
    std::string name;
    vector3 target{};
    vector3 eye{};

    auto savedMembers() { return std::tie(name, target, eye); }
};

/// The root of a running game's simulation. It owns the players, the space objects, the squadrons and the strike
/// groups, keeps the game's clock and speed, and takes the step that every machine takes alike.
///
/// A space object is either awake or sleeping, in the list of its kind and (for the synchronised kinds) in the list
/// of all; or it is a zombie, removed during this step and deleted at the start of the next. Squadron and
/// strike-group numbers start at 1 and are never used twice in one game.
class Universe final : public Saveable {
public:
    using SquadronMap = std::map<std::int32_t, std::unique_ptr<Squadron>>;
    using StrikeGroupMap = std::map<std::int32_t, std::unique_ptr<StrikeGroup>>;

    static constexpr float kMinSpeedMultiple = 0.0625f;
    static constexpr float kMaxSpeedMultiple = 16.0f;

    /// There is one from the start of the game module "Universe" to its stop.
    static bool exists() { return s_instance != nullptr; }
    static Universe& instance() { return *s_instance; }

    static bool startModule();
    static bool stopModule();
    static bool saveModule(SaveGameData& data, SaveMode mode);
    static bool loadModule(SaveGameData& data);

    /// Steps per second: 10, unless the option "updaterate" says otherwise. Known without a universe too.
    static float getUpdateRate();

    Universe();
    ~Universe() override;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    void postLoad() override;

    // The step

    /// One simulation step, after the frame's orders have been executed.
    void update();
    /// Counts a frame; the network does so before it executes the frame's orders.
    void advanceFrame() { ++m_frameCount; }
    std::int32_t getFrameCount() const { return m_frameCount; }
    float getTimeStep() const { return m_timeStep; }
    /// Simulated seconds since the game began.
    float getTotalTime() const { return m_totalTime; }
    /// How many steps a second this machine could take, judging by the last one.
    float getMeasuredStepRate() const { return m_measuredStepRate; }

    /// The stages of the step that belong to the floors above the simulation. Each has a fixed place in the step, so
    /// that every machine runs them at the same point; the step skips one that nobody has registered.
    enum class StepStage : std::uint8_t {
        MissionScript = 0,  ///< the mission's rules, after the objects have been removed; not while the game is slowed
        Statistics = 1,     ///< last
        NISUpdate = 2,      ///< the cinematic that plays, after the weapons and before the sensors
    };
    static constexpr std::size_t kStepStageCount = 3;
    using StageRun = void (*)(float timeStep);
    /// The stage runs `run` in every step of this universe from now on; null takes it out again.
    void registerStage(StepStage stage, StageRun run) { m_stages[static_cast<std::size_t>(stage)] = run; }

    /// The first awake volume of that name, and of that shape when one is given; null when there is none.
    Volume* findVolumeByName(std::string_view name, std::optional<VolumeType> type = std::nullopt) const;

    // Players

    void addPlayer(std::unique_ptr<Player> player);
    /// The neutral player for -1; null for any other index that names no player.
    Player* getPlayer(int index) const;
    /// The player at this machine (the neutral one when there is none). The simulation must not depend on it.
    Player* getLocalPlayer() const;
    /// By index, without the neutral player.
    const std::vector<std::unique_ptr<Player>>& getPlayers() const { return m_players; }
    int getPlayerCount() const { return static_cast<int>(m_players.size()); }
    /// Lets this machine watch the next living player; returns the number of players.
    int cycleLocalPlayer();
    void killAbsentPlayers();

    // Space objects. The universe owns every object in its lists, from the moment it is newborn; formations, which
    // their squadrons own, only pass through the newborn list.

    /// Called by every new object's constructor.
    void addNewbornSob(Sob& sob);
    /// Called by every loaded object once all have been read. A save keeps the newborn flag of every object, but the
    /// newborn list of the synchronised kinds only.
    void relistLoadedNewborn(Sob& sob);
    void addSob(Sob& sob);
    void addSleepingSob(Sob& sob);
    void putSobToSleep(Sob& sob);
    void wakeSob(Sob& sob);
    /// Has the object retired at the end of the step. Asking twice is harmless.
    void queueSobRemoval(Sob& sob);

    const Selection& getAwakeTypeList(SobType type) const { return m_awakeTypeLists[toIndex(type)]; }
    const Selection& getSleepingTypeList(SobType type) const { return m_sleepingTypeLists[toIndex(type)]; }
    const Selection& getAwakeSobList() const { return m_awakeSobList; }
    const Selection& getSleepingSobList() const { return m_sleepingSobList; }
    const Selection& getZombieList() const { return m_zombieList; }
    const Selection& getSobsSleptThisStep() const { return m_sleptThisStep; }
    void setHiddenWhere(const std::function<bool(const Sob&)>& predicate, bool hidden);

    void addWeaponFireEvent(std::unique_ptr<WeaponFireEvent> event);
    void removeWeaponFireEvent(WeaponFireEvent& event);
    WeaponFireEvent* findWeaponFireEvent(const SobID& shooter, const SobID& target, std::string_view weaponName) const;
    const std::vector<std::unique_ptr<WeaponFireEvent>>& getWeaponFireEvents() const { return m_weaponFireEvents; }
    /// Weapon fire stays out of the save-object list until a save needs it there.
    void registerWeaponFireForSave();

    // Searching space

    /// Replaces `out` with the awake ships that may be within `radius` of `centre`, in the order of the awake list.
    ///
    /// This stands in for every walk over all ships that has a range test. It returns at least each ship whose
    /// position or geometric centre is within `radius` plus the ship's own bounding radius, and may return more, so
    /// the caller keeps its own test and gets just what the plain walk would give.
    void findShipsNear(const vector3& centre, float radius, std::vector<Ship*>& out) const;
    /// The awake ships whose avoidance family has a number of at least `lowestLevel`, in the order of the awake list:
    /// what a path may have to go round. Good until a ship joins or leaves the awake list.
    std::span<Ship* const> findShipsToAvoid(int lowestLevel) const;
    /// Those of findShipsToAvoid() that pass distance(world box centre, `centre`) - |half extents| - |velocity| <
    /// `reach`, worked out in that order, as they are now, in the same order. Good until the next call on the same
    /// thread.
    std::span<Ship* const> findShipsToAvoidNear(int lowestLevel, const vector3& centre, float reach) const;
    /// The same, leaving out what may be left out of ships that lie far from `asked`: a ship stays whose box centre
    /// lies, along each axis, within 1.25 * (|half extents| + |velocity|) + `spread` of those bounds.
    std::span<Ship* const> findShipsToAvoidNear(int lowestLevel, const vector3& centre, float reach, const AABB& asked,
                                                float spread) const;
    /// Keeps findShipsNear() right when a ship's pose is set, or its bounds refreshed, between physics steps.
    void onShipMoved(Ship& ship);
    /// Asks memory early for what onShipMoved() reads of the index for the ship. Changes nothing.
    void fetchShipMoveEarly(const Ship& ship) const;
    void onShipOwnerChanged(Ship& ship);
    /// The ship's list of attackers, empty until now, has taken one.
    void onShipAttacked(Ship& ship);
    /// Keeps findShipsToAvoidNear() right when a ship's velocity is set between physics steps.
    void onShipSpeedChanged(Ship& ship);

    /// Replaces `out` with the objects whose geometric centre is closer than `radius`, list by list in list order.
    /// With `seenOnly`, enemies count only when they have an owner and the player sees them. True when there are any.
    bool collectSobsInRadius(Selection& out, Relation relations, SobList lists, const vector3& centre, float radius,
                             int playerIndex, bool seenOnly, NearShipsAhead* ahead = nullptr) const;
    /// The same into a plain list, for finds that are sifted before they are kept. With `ahead`, the ship index's
    /// part of the search is taken from there when it answers just this search, and `ahead` learns what was asked, so
    /// that findNearShipsAhead() can find for the next one.
    bool collectSobsInRadius(std::vector<Sob*>& out, Relation relations, SobList lists, const vector3& centre,
                             float radius, int playerIndex, bool seenOnly, NearShipsAhead* ahead = nullptr) const;
    /// The same, but only when one of the awake ships that it finds is under attack: otherwise `out` is left empty and
    /// false returned. Few ships are, and that is asked first of each ship that the index gives, so that a search
    /// that finds none reads nothing else of them.
    bool collectSobsInRadiusIfAnyAttacked(std::vector<Sob*>& out, Relation relations, SobList lists,
                                          const vector3& centre, float radius, int playerIndex, bool seenOnly,
                                          NearShipsAhead* ahead = nullptr) const;
    /// Replaces `out` with the awake ships that collectSobsInRadius() finds and that are under attack, in its order.
    /// Whether a ship is under attack is asked first, so that the others are read no further. True when there are any.
    bool collectAttackedShipsInRadius(std::vector<Sob*>& out, Relation relations, const vector3& centre, float radius,
                                      int playerIndex, bool seenOnly, NearShipsAhead* ahead = nullptr) const;
    /// Brings the ship index up to date for findNearShipsAhead(). From the stepping thread, between loops.
    void prepareNearShipsAhead();
    /// For a search to come that was last asked with `ahead` and will be made from `centre` within `radius`: what the
    /// ship index gives it as it is now; nothing, unless such a search is due in this step. Several threads may find at
    /// once, each for its own, until the index changes.
    void findNearShipsAhead(NearShipsAhead& ahead, const vector3& centre, float radius) const;
    /// Appends the objects of the collision index whose oriented box the sphere touches. True when there are any.
    bool findSobsInSphere(const vector4& sphere, std::vector<Sob*>& out, std::uint32_t categories = ~0u) const;
    /// A place near `wanted` where a sphere of that radius touches nothing.
    vector3 findClearPosition(const vector3& wanted, float radius) const;

    Collision::Internal::Span& getCollisionSpace() const { return *m_collisionSpace; }
    Collision::Internal::Span& getAvoidanceSpace() const { return *m_avoidanceSpace; }
    void setAvoidanceEnabled(bool enabled) { m_avoidanceEnabled = enabled; }

    // Squadrons and strike groups. The step deletes those that have no members left.

    /// Gives the squadron the next number.
    Squadron& addSquadron(std::unique_ptr<Squadron> squadron);
    /// Makes the players and the other squadrons forget one that is being destroyed. Called by its destructor, by
    /// when it has left the map.
    void removeSquadron(Squadron& squadron);
    /// Null for a number that no squadron in the map has.
    Squadron* findSquadronByID(std::int32_t id) const;
    const SquadronMap& getSquadrons() const { return m_squadronIDMap; }

    StrikeGroup& addStrikeGroup(std::unique_ptr<StrikeGroup> group);
    StrikeGroup* findStrikeGroupByID(std::int32_t id) const;
    const StrikeGroupMap& getStrikeGroups() const { return m_strikeGroups; }

    // What else a game keeps

    SOBGroupManager& getSOBGroupManager() const { return *m_SOBGroupManager; }
    HyperspaceManager& getHyperspaceManager() const { return *m_HyperspaceManager; }
    UnitCaps& getUnitCaps() const { return *m_unitCaps; }
    PathList& getAIPaths() const { return *m_aiPaths; }
    UniverseClientData& getClientData() const { return *m_clientData; }
    /// Null until the players have been made.
    EventPointerManager* getEventPointerManager() const { return m_eventPointerManager.get(); }

    void addFocusPoint(FocusPoint point);
    /// The first of exactly that name, or null.
    const FocusPoint* findFocusPoint(std::string_view name) const;
    std::span<const FocusPoint> getFocusPoints() const { return m_focusPoints; }

    /// Keeps the counter, which the subtitle system shows from then on.
    void addSubtitleCounter(std::unique_ptr<SubtitleCounter> counter);
    void removeSubtitleCounter(SubtitleCounter& counter);
    void clearSubtitleCounters();
    const std::vector<std::unique_ptr<SubtitleCounter>>& getSubtitleCounters() const { return m_subtitleCounters; }

    // World bounds: two upright elliptic cylinders round the origin, given by their half extents

    /// The first call also puts the outer bounds a fifth further out.
    void setWorldBounds(const vector3& origin, const vector3& inner);
    void setOuterWorldBounds(const vector3& outer) { m_worldBoundsOuter = outer; }
    const vector3& getWorldBoundsOrigin() const { return m_worldBoundsOrigin; }
    const vector3& getWorldBoundsInner() const { return m_worldBoundsInner; }
    const vector3& getWorldBoundsOuter() const { return m_worldBoundsOuter; }
    // Each returns whether it moved the point.
    bool clipToWorldBounds(vector3& point) const;
    bool clipToOuterWorldBounds(vector3& point) const;
    /// Moves `end` back along the segment to the inner bounds.
    bool clipSegmentToWorldBounds(const vector3& start, vector3& end) const;

    // Pause and speed

    bool isPaused() const { return m_isPaused; }
    void setPaused(bool paused);
    /// Pauses, once, when the option "startpaused" was given.
    void applyStartPaused();
    /// While a cinematic holds the universe, players, resources, clouds, missiles and avoidance stand still.
    bool isNISHold() const { return m_nisHold; }
    void setNISHold(bool hold) { m_nisHold = hold; }
    bool isSkipping() const { return m_isSkipping; }
    void setSkipping(bool skipping) { m_isSkipping = skipping; }
    bool canSkip() const { return m_canSkip; }
    void setCanSkip(bool can) { m_canSkip = can; }

    float getSpeedMultiple() const { return m_speedMultiple; }
    void setSpeedMultiple(float multiple);
    /// Multiplies the speed (a factor of 1 resets it) and returns the new multiple.
    float changeSpeed(float factor);
    bool isSpeedTurboEnabled() const { return m_speedTurboEnable; }
    /// How many steps the session should take now. Call it once a tick: it carries fractions over.
    int getStepsThisTick();

    /// Slides the speed to `ratio` (0 stopped, 1 normal) over that many seconds of the session's ticks.
    void setPauseWithSpeed(float ratio, float seconds);
    /// One tick of the session, a time step long, which a recording's replay runs as the game did; the wall clock would
    /// ease the speed otherwise in a replay. Waits while the game is paused.
    void tickPauseWithSpeed();
    float getPauseWithSpeedRatio() const { return m_pauseWithSpeedRatio; }

    // Sound state that a saved game brings back. Each setter also tells the sound (ViewEvents.h). Music is kept only
    // when it plays on this machine, which the callers find out.

    void setSpeechSubtitlePath(std::string_view path);
    void setDefaultMusic(std::string_view name);
    void setPlayingMusic(std::string_view name, std::int32_t type);
    void setSpeechActor(std::string_view name);
    void setIntelEvent(bool on);
    void setSpeechEnabled(bool on);

private:
    static constexpr vector3 kInitialInnerBounds{200000.0f, 100000.0f, 200000.0f};
    static constexpr vector3 kInitialOuterBounds{240000.02f, 120000.01f, 240000.02f};

    static inline Universe* s_instance = nullptr;

    void createPlayers();
    /// collectSobsInRadius(), which first hands `proceeds` the ships that the index gives, their places as
    /// findOwnersShipsNear() gives them, and the test that each object must pass, and gives nothing unless it returns
    /// true. With `attackedOnly`, for a `proceeds` that wants only the ships under attack and returns false, the index
    /// may give only those that may be.
    template <class Proceeds>
    bool collectSobsInRadiusIf(std::vector<Sob*>& out, Relation relations, SobList lists, const vector3& centre,
                               float radius, int playerIndex, bool seenOnly, NearShipsAhead* ahead, bool attackedOnly,
                               Proceeds proceeds) const;
    /// The awake ships of `owners` that the ship index gives for a search, from `ahead` where they answer it. With
    /// `places`, for a search that wants only ships under attack: either the ships' places in the awake list, or none,
    /// where only the ships that may be under attack are given.
    std::span<Ship* const> findOwnersShipsNear(const vector3& centre, float radius, std::uint64_t owners,
                                               NearShipsAhead* ahead, std::span<const std::uint32_t>* places) const;
    /// Has the squadrons' searches of their retaliation ranges found ahead, on the worker pool.
    void findRetaliationShipsAhead(const Selection& ships, std::span<Squadron* const> squadrons);
    /// In a large battle, the formations' commands of the squadrons that can, stepped side by side on the pool before
    /// the squadrons' ordered loop; whether they were.
    bool stepFormationCommandsAside(const Selection& ships, std::span<Squadron* const> squadrons);
    void loadUnitCaps();
    void deleteSquadrons();
    /// Enters the squadron at its number in the look-up table, or empties that entry for null. A number that the table
    /// has no room for is left to the map.
    void indexSquadron(std::int32_t id, Squadron* squadron);
    void deleteSobs();
    void applySoundState();
    void setPauseWithSpeedRatio(float ratio);

    template <auto Lists, std::size_t First, std::size_t Count>
    void saveLists(SaveGameData& data) const;
    template <auto Lists, std::size_t First, std::size_t Count>
    void loadLists(SaveGameData& data);
    template <auto Lists, std::size_t First, std::size_t Count>
    static constexpr SaveFieldDesc saveTypeLists(std::string_view name);
    void saveSobIDCounters(SaveGameData& data) const;
    void loadSobIDCounters(SaveGameData& data);
    void checkLoadedState() const;

    // The stages of update(), in order.
    void takeStep();
    void beginStep();
    void applyModifiers();
    void updatePhysics();
    void updatePlayersAndEnvironment();
    void updateMissiles();
    void updateWeapons();
    void updateWeaponFire();
    void updateSensors();
    void updateStrikeGroups();
    void updateSquadrons();
    void resolveCollisions();
    void resolveWeaponFireHits();
    void resolveAvoidance();
    void processRemovals();
    void updateMissionScript();
    void runStage(StepStage stage) const;

    std::int32_t m_frameCount = 0;
    float m_totalTime = 0.0f;
    float m_updateRate;  // steps per second
    float m_timeStep;
    float m_measuredStepRate = 0.0f;
    std::array<StageRun, kStepStageCount> m_stages{};  // registered by the session, never saved

    // Declared before the objects that hold entries in them.
    std::unique_ptr<Collision::Internal::Span> m_collisionSpace;
    std::unique_ptr<Collision::Internal::Span> m_avoidanceSpace;
    std::unique_ptr<ShipIndex> m_shipIndex;  // observes the awake ships
    bool m_avoidanceEnabled = true;

    std::vector<std::unique_ptr<Player>> m_players;
    std::unique_ptr<Player> m_neutralPlayer;

    std::array<Selection, kSobTypeCount> m_awakeTypeLists;
    Selection m_awakeSobList;
    std::array<Selection, kSobTypeCount> m_sleepingTypeLists;
    Selection m_sleepingSobList;
    Selection m_newbornList;
    Selection m_localNewbornList;  // of the kinds that are not synchronised
    Selection m_zombieList;
    Selection m_removalQueue{Selection::Untracked};
    Selection m_sleptThisStep;
    std::vector<std::unique_ptr<WeaponFireEvent>> m_weaponFireEvents;

    SquadronMap m_squadronIDMap;
    // The same squadrons in the same order, for the step's walk, which then reads no tree. A loaded game fills only the
    // map, so the walk takes the list afresh from it whenever the two differ in length.
    std::vector<Squadron*> m_squadronsInOrder;
    // The same squadrons at their numbers, null where one has gone, so that a look-up reads one entry and not a path
    // down the tree. Kept by each squadron added or deleted and filled from the map at the end of a load, so that a
    // look-up only reads.
    std::vector<Squadron*> m_squadronsByID;
    std::int32_t m_curSquadronID = 0;
    StrikeGroupMap m_strikeGroups;
    std::int32_t m_curStrikeGroupID = 0;

    // Never null, and saved as members of the universe; held by pointer to keep this header light.
    std::unique_ptr<SOBGroupManager> m_SOBGroupManager;
    std::unique_ptr<HyperspaceManager> m_HyperspaceManager;
    std::unique_ptr<UnitCaps> m_unitCaps;
    std::unique_ptr<PathList> m_aiPaths;
    std::unique_ptr<UniverseClientData> m_clientData;

    std::unique_ptr<EventPointerManager> m_eventPointerManager;
    std::vector<FocusPoint> m_focusPoints;
    std::vector<std::unique_ptr<SubtitleCounter>> m_subtitleCounters;

    vector3 m_worldBoundsOrigin{};
    vector3 m_worldBoundsInner = kInitialInnerBounds;
    vector3 m_worldBoundsOuter = kInitialOuterBounds;

    bool m_isPaused = false;
    bool m_startPaused = false;
    bool m_nisHold = false;
    bool m_isSkipping = false;
    bool m_canSkip = false;

    float m_speedMultiple = 1.0f;
    bool m_speedTurboEnable = true;
    float m_speedCounter = 0.0f;  // the fraction of a step carried between ticks
    float m_pauseWithSpeedRatio = 1.0f;
    float m_pauseWithSpeedTimerStep = 0.0f;  // seconds between adjustments of the ratio
    float m_pauseWithSpeedIncrement = 1.0f;
    std::int32_t m_pauseWithSpeedCounter = 0;  // adjustments left
    float m_pauseWithSpeedElapsed = 0.0f;      // seconds of ticks since the last adjustment

    std::string m_soundSubtitlepath;
    std::string m_soundDefaultMusic;
    std::string m_soundPlayingMusic;
    std::string m_soundActorName;
    std::int32_t m_soundPlayingType = 0;
    bool m_soundIntelEvent = false;
    bool m_soundSpeechEnable = true;
};
