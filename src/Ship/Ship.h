#pragma once

#include "Rules/Modifiers/MultiplierContainer.h"
#include "Rules/Players/ResourceUnits.h"
#include "Rules/Subsystems/SubSystemType.h"
#include "Ship/AbilityType.h"
#include "Ship/Motion/PointToBehaviour.h"
#include "Ship/ShieldType.h"
#include "Ship/Weapon/WeaponActivation.h"
#include "Sim/CommandType.h"
#include "Sim/OrderType.h"
#include "Sim/Selection.h"
#include "Sob/SobWithMesh.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class BaseCommandStaticInfo;
class BuildQueue;
class CaptureManager;
class CloakManager;
class Command;
class DefenseFieldManager;
class DynamicPoint;
class Formation;
class HardPoint;
class HardPointManager;
class HyperspaceInhibitorManager;
class ModifierTargetCache;
class ParadeFormation;
class RepairManager;
class ResearchData;
class SalvageManager;
class SensorPingManager;
class ShipController;
class ShipHold;
class ShipStatic;
class Squadron;
class Weapon;
class WeaponTargetInfo;
struct SpecialAttack;
enum class MadStateID : std::int32_t;
enum class Relation : std::uint32_t;

/// Whether a ship steers round an object: the last question, whether its formation is at its goal, works out the
/// goal on its first reading in a step, and so is left to be asked in turn.
enum class AvoidanceVerdict : std::uint8_t { No = 0, Yes = 1, WhileFormationAtGoal = 2 };

/// Every craft that can be commanded, from a fighter to a carrier.
///
/// A ship belongs to a player and a squadron, and is updated by the formation that it flies in. What it can do comes
/// from its type: every part (controller, hold, build queue, ability managers) may be absent, and whatever uses a
/// missing part does nothing or answers 0. Stats are those of the type, scaled by the ship's multipliers.
class alignas(64) Ship final : public SobWithMesh {
public:
    /// Made by SobFactory.
    Ship(std::string_view typeName, Player* owner);
    /// An empty ship for a saved game to fill.
    Ship();
    ~Ship() override;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    void postLoad() override;

    const ShipStatic& getShipStatic() const;

    /// Returns false once a dead ship's time is up.
    bool update(float dt) override;
    /// A ship's update reads all of the ship and some parts that hang from it. A loop over many ships asks memory for
    /// the ship some ships ahead, and for the parts a little later, once the ship has come. Changes nothing.
    enum class UpdateFetch { Ship, Parts };
    void fetchUpdateEarly(UpdateFetch stage) const;
    /// What a plan that may have to go round the ship reads of it: whether it is in hyperspace, its formation, its
    /// world box and the way to its velocity. A plan's walk over many ships asks memory for these some ships ahead,
    /// so that the fetches overlap. Changes nothing.
    void fetchAsObstacleEarly() const {
        fetchFlagsEarly();
        __builtin_prefetch(&m_pFormation);
        const char* const box = reinterpret_cast<const char*>(&getWorldOBB());
        __builtin_prefetch(box);
        __builtin_prefetch(box + sizeof(OBB) - 1);
        __builtin_prefetch(&m_body);
    }
    /// What the avoidance of a pair that holds the ship reads of it: first its members (flags, latch, frozen,
    /// squadron, formation, steering, world box and the way to its motion), then, once those have come, what they
    /// point to (the motion, the squadron's and the formation's commands and the steering's obstacles), and last the
    /// formation's position. A loop over many pairs asks memory for the members some pairs ahead and for the rest a
    /// little later, stage by stage. Changes nothing.
    enum class AvoidanceFetch { Members, Parts, FormationPlace };
    void fetchAvoidanceEarly(AvoidanceFetch stage) const;
    void setSleeping(bool sleeping) override;
    void setInHyperspace(bool inHyperspace) override;
    void removeFromWorld() override;
    /// The ship's side of a change of owner; Player::transferSquadron() does the whole of it.
    void setOwner(Player* owner) override;

    // Squadron and command

    Squadron* getSquadron() const { return m_pSquadron; }
    /// For a long walk that is about to ask ship after ship for its squadron. Changes nothing.
    void prefetchSquadronLink() const { __builtin_prefetch(&m_pSquadron); }
    void setSquadron(Squadron* squadron) { m_pSquadron = squadron; }
    Formation* getFormation() const { return m_pFormation; }
    void setFormation(Formation* formation) { m_pFormation = formation; }
    std::uint32_t getSquadronTypeKey() const;
    Command* getActiveCommand() const;
    /// The squadron's active or inactive command of that type.
    Command* getCommandOfType(CommandType type) const;
    const BaseCommandStaticInfo* getCommandStaticInfo(CommandType type) const;
    /// The same by class: `findCommand<DockCommand>(CommandType::Dock)`.
    template <class C>
    C* findCommand(CommandType type) const {
        return dynamic_cast<C*>(getCommandOfType(type));
    }
    bool canDoPassiveActions() const;

    // Animation states

    bool isInAnimationState(MadStateID state) const;
    void setAnimationState(MadStateID state);

    // Parts; null where the type has none

    ShipController* getController() const { return m_shipController.get(); }
    BuildQueue* getBuildQueue() const { return m_buildQueue.get(); }
    ShipHold* getShipHold() const { return m_shipHold.get(); }
    ParadeFormation* getParadeFormation() const { return m_paradeFormation.get(); }
    ParadeFormation* getRallyPointParadeFormation() const { return m_rallyPointParadeFormation.get(); }
    CaptureManager* getCaptureManager() const { return m_captureManager.get(); }
    /// For a long walk that is about to ask ship after ship for its capture manager. Changes nothing.
    void prefetchCaptureLink() const { __builtin_prefetch(&m_captureManager); }
    RepairManager* getRepairManager() const { return m_repairManager.get(); }
    SalvageManager* getSalvageManager() const { return m_salvageManager.get(); }
    CloakManager* getCloakManager() const { return m_cloakManager.get(); }
    DefenseFieldManager* getDefenseFieldManager() const { return m_defenseFieldManager.get(); }
    SensorPingManager* getSensorPingManager() const { return m_sensorPingManager.get(); }

    // Abilities and multipliers

    /// The ability is granted and not taken away, and the ship has the equipment for it.
    bool canDoAbility(AbilityType ability) const;
    bool isDoingAbility(AbilityType ability) const;
    bool canDoCommand(OrderType order) const;
    void setAbilityActive(AbilityType ability, bool active) { m_abilityActive[ability] = active; }
    // For this step only. Taking away wins over granting.
    void setTempAbilityActive(AbilityType ability) {
        clearTemporaryAbilitiesBeforeEffect();
        m_tempAbilityActive[ability] = true;
    }
    void setTempAbilityDisabled(AbilityType ability) {
        clearTemporaryAbilitiesBeforeEffect();
        m_tempAbilityDisabled[ability] = true;
    }
    /// At the start of a step the universe opens a round, calls these two for each awake ship and closes the round.
    /// An effect may reach a ship whose turn is still to come: an awake ship's abilities for the step are cleared at
    /// the first of its turn and the first effect on it, so that every effect lasts the step whatever the order of the
    /// ships. Outside the round, and on a sleeping ship, they are only added to.
    static void openAbilityRound() {
        s_abilityRound = s_abilityRound == 255 ? 1 : s_abilityRound + 1;
        s_abilityRoundOpen = true;
    }
    static void closeAbilityRound() { s_abilityRoundOpen = false; }
    void clearTemporaryAbilities() {
        if (m_tempAbilitiesClearedIn != s_abilityRound) {
            m_tempAbilityActive = m_tempAbilityDisabled = {};
            m_tempAbilitiesClearedIn = s_abilityRound;
        }
    }
    void applyAbilityEffects();
    /// The loop over the awake ships that makes those two calls asks memory early, some ships ahead, for what they
    /// read and write of the ship, and a little later, once the ship has come, for its type's effects and the
    /// managers that it holds. Changes nothing.
    enum class AbilityFetch { Ship, Parts };
    void fetchAbilitiesEarly(AbilityFetch stage) const;

    MultiplierContainer& getMultipliers() { return m_multiplierContainer; }
    const MultiplierContainer& getMultipliers() const { return m_multiplierContainer; }
    float getMultiplier(MultiplierType type) const { return m_multiplierContainer.get(type); }
    void collectApplicableResearch(std::vector<const ResearchData*>& out) const;

    // Flying

    bool isMoving() const override;
    bool isRotating() const override;
    void onTransformChanged() override;
    void setVelocity(const vector3& velocity) override;
    void addAngularVelocity(const vector3& angularVelocity);
    bool isPointInBox(const vector3& point, float halfSize) const;

    // A `maxSpeed` of 0 means no limit. Offsets and axes are in the followed object's frame.
    void setGoal(const DynamicPoint& goal, float maxSpeed);
    void setGoal(const vector3& point, float maxSpeed);
    void setGoal(const Sob& sob, float maxSpeed);
    void setGoal(const Sob& sob, const vector3& offset, float maxSpeed);
    void setGoal(const Sob& sob, const vector3& offset, const vector3& forward, const vector3& up, float maxSpeed);
    void setControllerFlag(bool enabled);
    void setEnforceMaximumAngles(bool enforce);
    void setAvoidExtent(const vector3& halfExtents);
    void setPointMode(PointToBehaviour behaviour);
    void setPointTarget(const DynamicPoint& target, float angle);
    bool isFlyingManeuver() const;

    bool shouldAvoid(const Sob& other) const;
    /// shouldAvoid() but for its last question: it writes nothing, so that it may be asked on any thread.
    AvoidanceVerdict judgeAvoidance(const Sob& other) const;
    /// What shouldAvoid() answers, given judgeAvoidance().
    bool isAvoidanceDue(AvoidanceVerdict verdict) const;
    void avoid(const Sob& other);

    /// The main engine's top speed.
    float getMaxSpeed() const;
    /// The speed at which the ship flies in formation.
    float getScaledMaxSpeed() const;
    float getMainEngineAccel() const;
    float getMainEngineBrake() const;
    float getThrusterMaxSpeed() const;
    float getThrusterAccel() const;
    float getThrusterBrake() const;
    float getRotationMaxSpeed() const;
    float getRotationAccel() const;
    float getRotationBrake() const;

    // Health, shields and death

    float getMaxHealth() const override;
    float getHealthRegenerationMultiplier() const override;
    bool isDamageImmune() const override;
    void onHealthChanged(float delta) override;
    /// Scales the health of the ship and of its subsystems.
    void scaleHealth(float factor);
    TargetPoint getTargetPoint(const vector3& attackerPosition, float spread) const override;

    float getShield(ShieldType type) const { return m_shields[toIndex(type)]; }
    float getMaxShield(ShieldType type) const;
    void damageShield(ShieldType type, float amount);
    bool isShieldRecentlyHit(ShieldType type) const { return m_shieldDamageTimers[toIndex(type)] > 0.0f; }

    /// A disabled ship cannot steer, aim, sense or show lights.
    bool isDisabled() const { return m_disabledTime > 0.0f; }
    float getDisabledTime() const { return m_disabledTime; }
    void setDisabledTime(float seconds) { m_disabledTime = seconds; }
    float getDisabledSteeringTime() const { return m_disabledSteeringTime; }
    void setDisabledSteeringTime(float seconds) { m_disabledSteeringTime = seconds; }

    float getDieTime() const override;
    /// Stops the steering, picks the normal or the special death and sets the ship tumbling.
    void startDeathAnimation(std::string_view name) override;
    float getSalvageValue() const;

    // Weapons. Those of mounted weapon subsystems count too, except in getWeapons() and getWeaponByIndex().

    const std::vector<std::unique_ptr<Weapon>>& getWeapons() const { return m_weapons; }
    /// Visits getWeapons() in their order. Where there are few, reads them from a line that the ship keeps, not the
    /// list's own.
    void forEachOwnWeapon(auto visit) const {
        const std::size_t count = m_weapons.size();
        if (count > kWeaponsInLine) {
            for (const auto& weapon : m_weapons)
                visit(*weapon);
            return;
        }
        for (std::size_t i = 0; i < count; ++i)
            visit(*m_weaponsInLine[i]);
    }
    /// Whether any of the type's hardpoints takes a weapon subsystem. When none does, nothing that a hardpoint holds
    /// can fire, and the weapons' stage need not read the hardpoints.
    bool hasWeaponHardPoints() const { return m_weaponHardPoints; }
    Weapon* getWeaponByIndex(int weaponIndex) const;
    /// Called by the universe once a step.
    void updateWeapons(float dt);
    /// Prepares, on any thread, the aim of the weapons that updateWeapons() will track with (Weapon::prepareAim()).
    void prepareWeaponAim();
    /// What updateWeapons() reads lies along a chain of pointers. A loop over many ships asks memory for it early, a
    /// stage at a time, each stage some ships after the one before, as each reads only what the one before fetched.
    /// Changes nothing. The last stage asks for all of each weapon either where the ship has aimed them this step or,
    /// as WeaponsToAim, for a loop that aims them.
    enum class WeaponFetch { Lists, Parts, Weapons, WeaponsToAim };
    void fetchWeaponsEarly(WeaponFetch stage) const;
    /// More stages for a loop that updates the weapons, beside those of fetchWeaponsEarly(), for a ship that has aimed
    /// its weapons since their last step: what decides whether they may fire (its abilities and the way to its
    /// command), then its command, then what the command reads to tell which weapons count and the records that the
    /// handles of the targets that its weapons locked on to share, and last the targets. Changes nothing.
    enum class AimFetch { Orders, Command, WeaponUse, TargetLinks, Targets };
    void fetchAimEarly(AimFetch stage) const;
    /// Points the weapons at the target; those that cannot reach it pick from the candidates.
    void fireWeapons(const WeaponTargetInfo& target, const Selection& candidates);
    void stopWeapons();
    /// Fires each mine-laying weapon once and appends what it made.
    void dropMines(const vector3& launchPoint, std::vector<Sob*>& out);
    void setWeaponEnabledByName(std::string_view name, bool enabled);
    WeaponActivation getWeaponTargetMask() const;
    float getMaxWeaponRange() const;
    /// Of the weapons that it would use now; the shortest is the largest float, and the longest 0, for none.
    struct WeaponRanges {
        float shortest = 0.0f;
        float longest = 0.0f;
    };
    /// Both in one pass over the weapons.
    WeaponRanges getWeaponRanges() const;
    int countWeaponsOfActivation(WeaponActivation activation) const;
    float getTotalWeaponDamageRate() const;
    /// -1 without one.
    int getSpecialAttackIndex() const;
    const SpecialAttack* getSpecialAttack() const;

    bool haveWeaponsFiredLastTurn() const { return m_weaponsFiredLastTurn; }
    void addBlockedShot() { ++m_numberOfBlockedShots; }
    void clearBlockedShots() { m_numberOfBlockedShots = 0; }
    bool hasTooManyBlockedShots() const;

    // Who is fighting whom

    void onAttackedBy(Ship& attacker);
    /// The ships that have hit this one lately.
    const Selection& getAttackers() const { return m_shipsAttacking; }
    void forgetAttackers() { m_shipsAttacking.clear(); }
    void removeAlliedAttackers();
    bool isUnderAttack() const { return !m_shipsAttacking.empty(); }
    void setFiredAtPlayer(int playerIndex);
    bool hasFiredAtPlayerRecently(int playerIndex) const;
    bool hasFiredRecently() const { return m_recentlyFiredTime > 0.0f; }
    bool isInCombat() const { return hasFiredRecently() || isUnderAttack(); }
    /// This ship is among the targets of the other's attack command.
    bool isTargetOf(const Ship& attacker) const;
    /// A decaying sum of the damage that the ship has dealt.
    float getDamageDone() const { return m_damageDone; }
    /// The health gained or lost since the damage was last assessed.
    float getRecentHealthChanges() const { return m_recentHealthChanges; }
    void addDamageDone(float damage) { m_damageDone += damage; }
    /// Replaces `out` with what is in retaliation range; enemies only when the owner sees them.
    void findRetaliationNeighbours(Selection& out, Relation relations) const;

    // Sensors and surroundings

    float getVisualRange() const;
    float getPrimarySensorRange() const;
    /// Asks memory early for what the two read of the ship: whether it may use its sensors, and their factors.
    /// Changes nothing.
    void fetchSightEarly() const {
        __builtin_prefetch(&m_abilityActive[AB_Sensors]);
        __builtin_prefetch(&m_tempAbilityDisabled[AB_Sensors]);
        m_multiplierContainer.fetchFactorEarly(MultiplierType::VisualRange);
        m_multiplierContainer.fetchFactorEarly(MultiplierType::PrimarySensorsRange);
    }
    float getSecondarySensorRange() const;
    /// The greatest of the two and the radius of a running ping.
    float getEffectiveSensorRange() const;
    /// The same for ranges already asked for and the ship's ping manager, which may be null.
    static float effectiveSensorRange(float primaryRange, float secondaryRange, const SensorPingManager* ping);
    float getDetectionStrength() const;
    float getSensorPingCost() const;
    /// Scripts can have a ship shown through the fog of war.
    bool isFowVisible() const { return m_fowVisible; }
    void setFowVisible(bool visible) { m_fowVisible = visible; }
    void clearCloakLevels() override;
    /// What a sensor pass reads of the ship, asked of memory some objects ahead of a walk over many. Changes nothing.
    /// Cloaks: whether it has hard points and a cloak, as the owner's pass renews its cloak levels. Owner: whose it
    /// is and whom it has fired at. Sight: the rest of what decides whether a player sees or senses it, worth asking
    /// once the owner is known not to share its vision with the player. Sensors: what its ranges and detection read,
    /// for a lead whose sensors are about to look.
    enum class SightFetch { Cloaks, Owner, Sight, Sensors };
    void fetchSightEarly(SightFetch stage) const;
    /// No cloak hides the ship now: it has just fired, is capturing, or is latched to something uncloaked.
    bool givesItselfAway() const;

    // Clouds call these every step while the ship is inside; each state runs out shortly after.
    void hideFromSensors();
    void startRadiation();
    void startChargedDustCloud();
    bool isHiddenFromSensors() const { return m_sensorsHiddenTime > 0.0f; }
    bool isInRadiation() const { return m_radiationTime > 0.0f; }
    bool isInChargedDustCloud() const { return m_inChargedDustCloudTime > 0.0f; }

    // Cargo and docking

    FixedRU getResources() const { return m_resources; }
    int getResourceUnits() const { return toWholeRU(m_resources); }
    /// `kind` is what the resource says it holds; the ship only remembers it.
    void addResources(FixedRU amount, std::int32_t kind);
    void removeResources(FixedRU amount);
    /// In whole units.
    int getResourceCapacity() const;
    // In whole units per second.
    float getCollectionRate() const;
    float getDropOffRate() const;

    std::uint8_t getLatchPathID() const { return m_latchPathID; }
    void setLatchPathID(std::uint8_t path) { m_latchPathID = path; }
    bool getOverrideDock() const { return m_overrideDock; }
    void setOverrideDock(bool overrideDock) { m_overrideDock = overrideDock; }

    // Hyperspace

    float getHyperspaceCost(float distance) const;
    float getHyperspaceTime() const;
    float getHyperspaceRecoveryTime() const;
    float getGateHyperspaceTime() const;
    /// No hyperspace window is sweeping over the squadron.
    bool isFullyInHyperspace() const;
    void applyHyperspaceAbortDamage();

    // Building, hardpoints and subsystems

    bool canBuild(const SobStatic* type) const;
    float getBuildSpeedMultiplier() const { return getMultiplier(MultiplierType::BuildSpeed); }
    HardPointManager& getHardPointManager() const { return *m_hardPointManager; }
    int countHardPointsOfType(SubSystemType::Family family) const;
    int countFreeHardPointsOfType(SubSystemType::Family family) const;
    int countHardPointsFor(std::string_view subSystemName) const;
    int countFreeHardPointsFor(std::string_view subSystemName) const;
    bool hasFreeHardPointFor(std::string_view subSystemName) const;
    void collectFreeHardPoints(std::vector<HardPoint*>& out) const;
    std::vector<SubSystem*> getSubSystems() const;
    SubSystem* getSubSystemAtHardPoint(std::string_view hardPointName) const;
    int countSubSystemsWithStaticInfo(std::uint32_t staticInfoId) const;
    /// `typeKey` is the identifier of a subsystem's "typeString".
    int countSubSystemsOfType(std::uint32_t typeKey) const;
    bool hasSubSystemOfType(std::uint32_t typeKey) const;
    bool hasSubSystemOfType(std::string_view typeName) const;

    // What the ship tells the view. Nothing here may feed back into the simulation.

    /// The model plays the animation of effects of that name, or stops the oldest one playing.
    void startVisualEvent(std::string_view name);
    void stopVisualEvent(std::string_view name);
    /// Trails that are shown follow the engines; others fade away.
    void showEngineTrails(bool show);
    /// Stops drawing the ship at once, as it vanishes into a hold.
    void removeFromView();
    void deselect();
    /// For a ship that replaces a lost one of the other's squadron.
    void joinHotkeyGroupsOf(const Ship& other);
    std::int32_t getDisplayedHotkeyGroup() const { return m_displayedHotkeyGroup; }
    void setDisplayedHotkeyGroup(std::int32_t group) { m_displayedHotkeyGroup = group; }
    void setRestrictedHardpointCount(std::int32_t count) { m_nbRestrictedHardpoints = count; }

private:
    // Saved as the list they were held in.
    void saveFiredAtPlayerTimes(SaveGameData& data) const;
    void loadFiredAtPlayerTimes(SaveGameData& data);

    void createController();
    void createWeapons();
    /// Copies the list of weapons into the ship's line, after the list has changed.
    void listWeaponsInLine();
    void createGunAnimators();
    void createOptionalParts();
    /// Lets go of what the parts hold in the world: docked ships, the cloak, the defense field.
    void shutDownParts();
    /// Destroys all the parts. Harmless when repeated.
    void cleanUp();

    // The stages of update(), in order.
    void updateTimers(float dt);
    void updateCollectorIdleTime(float dt);
    void updateShields(float dt);
    void updateControllerState();
    void updateEngineSounds(float dt);
    void assessDamage();
    void updateControllerLimits();
    void updateManagers(float dt);

    // The engine sounds are the presentation's: these and updateEngineSounds() tell it when (GameEvent_EngineSounds).
    void startEngineSounds();
    void stopEngineSounds();
    /// The visual lets go of its effects at once.
    void releaseVisual();

    bool hasEquipmentFor(AbilityType ability) const;
    bool isExemptFromAvoidance(const Sob& other) const;

    void spawnSalvagePieces();
    void spawnDustClouds();
    /// Salvage and dust.
    void spawnSalvageOnDeath() override;
    /// The wreck ship.
    void spawnDustCloudOnDeath() override;

    // The members are laid out for the step, whose loops read the ship from memory at ten thousand ships: a ship
    // starts a cache line, and what one stage reads lies in as few lines as it can. Members that let go of something
    // as they are destroyed keep their order, since that order reaches the lists they leave.

    // First, beside the owner: a search over many ships reads the two together, and avoidance asks another ship
    // whether it is frozen and of which squadron it is. A frozen ship steers round nothing, and all others steer round
    // it.
    bool m_frozen = false;
    // Seldom read, in what would be a gap.
    std::uint8_t m_latchPathID = 0;
    bool m_overrideDock = false;
    std::uint8_t m_firedAtPlayerCount = 0;  // of the slots below in use
    std::unique_ptr<CaptureManager> m_captureManager;
    Squadron* m_pSquadron = nullptr;

    // What update() reads every step: the parts it asks, the timers, shields and abilities.
    Formation* m_pFormation = nullptr;
    std::unique_ptr<ShipController> m_shipController;
    std::unique_ptr<HardPointManager> m_hardPointManager;  // never null
    std::unique_ptr<BuildQueue> m_buildQueue;
    std::unique_ptr<ShipHold> m_shipHold;
    std::unique_ptr<RepairManager> m_repairManager;
    std::unique_ptr<SalvageManager> m_salvageManager;
    std::unique_ptr<CloakManager> m_cloakManager;
    std::unique_ptr<DefenseFieldManager> m_defenseFieldManager;
    std::unique_ptr<SensorPingManager> m_sensorPingManager;
    // Seconds left, by player index: in the ship, so that the step counting them down reads no line of their own.
    static constexpr std::size_t kFiredAtPlayerSlots = 6;  // the game's most players
    std::array<float, kFiredAtPlayerSlots> m_firedAtPlayerTime{};
    std::array<float, kShieldTypeCount> m_shields{};
    // Seconds left.
    std::array<float, kShieldTypeCount> m_shieldDamageTimers{};
    float m_recentlyFiredTime = 0.0f;
    float m_sensorsHiddenTime = 0.0f;
    float m_radiationTime = 0.0f;
    float m_inChargedDustCloudTime = 0.0f;
    float m_disabledSteeringTime = 0.0f;
    float m_disabledTime = 0.0f;
    float m_shipsAttackingUpdateTime = 0.0f;
    float m_damageDone = 0.0f;
    AbilityFlags m_abilityActive{};
    AbilityFlags m_tempAbilityActive{};
    AbilityFlags m_tempAbilityDisabled{};
    // The round in which the two above were last cleared, counted round 1 to 255; 0 for none. An awake ship is
    // cleared in every round, so that the count coming round again is never taken for this one; a ship that falls
    // asleep or wakes starts again from none. Not saved: a loaded ship's are cleared at its first touch in the next
    // round, as they would be at its turn. It shares the line of the flags.
    std::uint8_t m_tempAbilitiesClearedIn = 0;
    static inline std::uint8_t s_abilityRound = 0;
    static inline bool s_abilityRoundOpen = false;
    void clearTemporaryAbilitiesBeforeEffect() {
        if (s_abilityRoundOpen && !isSleeping())
            clearTemporaryAbilities();
    }
    // Whether the controller's limits have been worked out; the factors they were worked out from lie at the end.
    bool m_controllerLimitsSet : 1 = false;
    // Whether the type has hardpoints, set as they are made or loaded: most have none, and their step leaves the
    // hardpoint manager unread. True until then.
    bool m_hasHardPoints : 1 = true;
    // The top shield and shield recharge factors as the step last read them, kept while no factor is written: they
    // lie in a line that the step does not otherwise read. Not saved: a loaded ship reads them at its first step.
    float m_shieldFactor = 1.0f;
    float m_shieldRechargeFactor = 1.0f;
    std::int32_t m_numberOfBlockedShots = 0;

    // The weapons' stage reads these, and the hardpoints only where the type has some that take weapons.
    std::vector<std::unique_ptr<Weapon>> m_weapons;
    bool m_weaponsFiredLastTurn = false;
    bool m_doingSpecialDeath = false;
    // Set from the type as the hardpoints are made or loaded; true until then, which only costs a walk of the list.
    bool m_weaponHardPoints = true;
    bool m_fowVisible = false;
    // Whether fireWeapons() has run since the weapons' last step. Mostly only then is a weapon locked on and reads more
    // than the line of its timers (a loaded lock, a lock copied from a driver and a turret's turn home read more too),
    // so the weapons' stage asks memory for the rest of it only then. Not saved: it decides nothing but what is
    // fetched early.
    bool m_weaponsAimed = false;
    // The weapons, while they are no more than this line holds, so that the weapons' stage reads them from here and
    // not from the list's own line; null past the last, and all null where there are more.
    static constexpr std::size_t kWeaponsInLine = 3;
    std::array<Weapon*, kWeaponsInLine> m_weaponsInLine{};
    // Read by the modifier stage only where the type has effects, after the weapons so that these fill one line.
    std::unique_ptr<ModifierTargetCache> m_modifierTargets;  // never null

    // Seldom read: what fills the line up to where the factors lie in it, so that they and what follows share lines
    // as they would without the weapons above.
    float m_recentHealthChanges = 0.0f;  // since the damage was last assessed
    float m_collectorIdleTime = 0.0f;
    std::unique_ptr<ParadeFormation> m_paradeFormation;
    std::unique_ptr<ParadeFormation> m_rallyPointParadeFormation;
    FixedRU m_resources = 0;
    std::int32_t m_lastResourceTypeCollected = 0;

    // The step reads no factor while none is written: what it works out from them is kept above.
    MultiplierContainer m_multiplierContainer;

    // Its list's first and last lie in the line of the factors' marks, which the step reads anyway: a squadron's
    // retaliation search reads them for each of its ships.
    Selection m_shipsAttacking;

    // Seldom read.
    std::unique_ptr<HyperspaceInhibitorManager> m_hyperspaceInhibitorManager;
    std::int32_t m_displayedHotkeyGroup = 0;
    std::int32_t m_nbRestrictedHardpoints = 0;
    // The speed and top speed factors that the controller's limits were last worked out from: the limits follow from
    // these and the type alone, so while the factors stay, the step leaves the controller's lines unwritten. Read
    // only once some factor has been written. Not saved: a loaded ship works its limits out again.
    std::uint32_t m_limitsSpeedFactorBits = 0;
    std::uint32_t m_limitsTopSpeedFactorBits = 0;
};
