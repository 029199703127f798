/*
 * Builds a ship from the data of its type, runs its step, saves and loads it, and takes it apart.
 * Parts that depend on the type are made in one place and stay null on other ships, so the code
 * tests them before use. A step runs timers, shields and controller first, then the managers, then
 * the base class. Orders come from the squadron, and a ship without one has no command. Most rates
 * and costs are a value of the type times a factor of this ship. Taking apart must shut down the
 * parts before it destroys them.
 */
#include "Ship/Ship.h"

#include "Command/Command.h"
#include "Command/Hyperspace/HyperSpaceCommand.h"
#include "Command/Hyperspace/HyperSpaceViaGateCommand.h"
#include "Command/Hyperspace/HyperspaceManager.h"
#include "Command/Latch/ResourceCommand.h"
#include "Command/RetireCommand.h"
#include "Memory/Prefetch.h"
#include "Rules/Modifiers/ModifierTargetCache.h"
#include "Rules/Players/Player.h"
#include "Rules/Production/BuildQueue.h"
#include "Rules/Production/ResearchManager.h"
#include "Rules/Subsystems/HardPointManager.h"
#include "Rules/Subsystems/SubSystem.h"
#include "Ship/Abilities/CaptureManager.h"
#include "Ship/Abilities/CloakManager.h"
#include "Ship/Abilities/DefenseFieldManager.h"
#include "Ship/Abilities/HyperspaceInhibitorManager.h"
#include "Ship/Abilities/RepairManager.h"
#include "Ship/Abilities/SalvageManager.h"
#include "Ship/Abilities/SensorPingManager.h"
#include "Ship/Hold/ShipHold.h"
#include "Ship/Hold/ShipHoldStatic.h"
#include "Ship/Motion/ShipController.h"
#include "Ship/ShipStatic.h"
#include "Ship/Weapon/Weapon.h"
#include "Ship/Weapon/WeaponStaticInfo.h"
#include "Sim/GameEvents.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Save/SaveValue.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/Tuning/ITweak.h"
#include "Sim/Universe.h"
#include "Sim/ViewEvents.h"
#include "Sob/Animation/MADState.h"
#include "Sob/Animation/MeshAnimatorList.h"
#include "Sob/Physics/RigidBody.h"
#include "Squadron/Formation.h"
#include "Squadron/ParadeFormation.h"
#include "Squadron/Squadron.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

/// The share of its capacity from which a collector looks full.
constexpr float kLooksFullShare = 0.8f;

/// Runs a timer down. True in the step in which it runs out.
bool countDown(float& seconds, float dt) {
    // A timer already at zero gives false, so its end is reported once: 0.05 left and a step of
    // 0.1 gives zero and true, and the next step gives false.
    if (seconds <= 0.0f)
        return false;
    seconds = std::max(seconds - dt, 0.0f);
    return seconds == 0.0f;
}

// The answer depends on the type alone, so the constructor and postLoad() keep it in a flag
// instead of searching again.
bool hasHardPointsForWeapons(const ShipStatic& type) {
    return std::ranges::any_of(type.hardpoints,
                               [](const auto& hardPoint) { return hardPoint->type == SubSystemType::Type::Weapon; });
}

bool looksFull(const ShipStatic& type, FixedRU cargo) {
    // A type without resource command data never looks full. The comparison is strict: of a
    // capacity of 100, a cargo of 80 does not look full and 81 does.
    const auto* info = type.getCommandInfo<ResourceCommandStaticInfo>();
    return info && static_cast<float>(toWholeRU(cargo)) > kLooksFullShare * static_cast<float>(info->capacity);
}

}  // namespace

// m_weapons is saved under a name other than the member's own. Values that can be worked out
// again, such as m_hasHardPoints and m_weaponHardPoints, are not listed; postLoad() sets them from
// the type.
const SaveTable Ship::s_fields{
    "Ship",
    SobWithMesh::s_fields,
    {
        saveField<&Ship::m_shipsAttacking>("m_shipsAttacking", Deterministic),
        saveField<&Ship::m_shipsAttackingUpdateTime>("m_shipsAttackingUpdateTime", Deterministic),
        saveField<&Ship::m_buildQueue>("m_buildQueue", Deterministic),
        saveField<&Ship::m_shipHold>("m_shipHold", Deterministic),
        saveField<&Ship::m_weapons>("m_weaponInfo.m_weapons", Deterministic | NotNull),
        saveField<&Ship::m_latchPathID>("m_latchPathID", Deterministic),
        saveField<&Ship::m_resources>("m_resources", Deterministic),
        saveField<&Ship::m_lastResourceTypeCollected>("m_lastResourceTypeCollected", Deterministic),
        saveField<&Ship::m_shipController>("m_shipController", Deterministic),
        saveField<&Ship::m_pFormation>("m_pFormation", Deterministic),
        saveField<&Ship::m_pSquadron>("m_pSquadron", Deterministic),
        saveField<&Ship::m_paradeFormation>("m_paradeFormation", Deterministic),
        saveField<&Ship::m_rallyPointParadeFormation>("m_rallyPointParadeFormation", Deterministic),
        saveEmbedded<&Ship::m_hardPointManager>("m_hardPointManager", Deterministic | PostLoad),
        saveField<&Ship::m_disabledSteeringTime>("m_disabledSteeringTime", Deterministic),
        saveField<&Ship::m_shields>("m_shields", Deterministic),
        saveField<&Ship::m_shieldDamageTimers>("m_shieldDamageTimers", Deterministic),
        saveField<&Ship::m_fowVisible>("m_fowVisible", Deterministic),
        saveField<&Ship::m_captureManager>("m_captureManager", Deterministic),
        saveField<&Ship::m_repairManager>("m_repairManager", Deterministic),
        saveField<&Ship::m_cloakManager>("m_cloakManager", Deterministic),
        saveField<&Ship::m_defenseFieldManager>("m_defenseFieldManager", Deterministic),
        saveField<&Ship::m_hyperspaceInhibitorManager>("m_hyperspaceInhibitorManager", Deterministic),
        saveField<&Ship::m_sensorPingManager>("m_sensorPingManager", Deterministic),
        saveField<&Ship::m_frozen>("m_frozen", Deterministic),
        saveField<&Ship::m_doingSpecialDeath>("m_doingSpecialDeath", Deterministic),
        saveField<&Ship::m_abilityActive>("m_abilityActive", Deterministic),
        saveField<&Ship::m_tempAbilityActive>("m_tempAbilityActive", Deterministic),
        saveField<&Ship::m_tempAbilityDisabled>("m_tempAbilityDisabled", Deterministic),
        saveField<&Ship::m_recentHealthChanges>("m_recentHealthChanges", Deterministic),
        saveField<&Ship::m_damageDone>("m_damageDone", Deterministic),
        saveEmbedded<&Ship::m_modifierTargets>("m_modifierTargets", Deterministic | PostLoad),
        saveField<&Ship::m_weaponsFiredLastTurn>("m_weaponsFiredLastTurn", Deterministic),
        saveField<&Ship::m_salvageManager>("m_salvageManager", Deterministic),
        saveField<&Ship::m_sensorsHiddenTime>("m_sensorsHiddenTime", Deterministic),
        saveField<&Ship::m_radiationTime>("m_radiationTime", Deterministic),
        saveField<&Ship::m_inChargedDustCloudTime>("m_inChargedDustCloudTime", Deterministic),
        saveField<&Ship::m_multiplierContainer>("m_multiplierContainer", Deterministic | PostLoad),
        saveCustom<&Ship::saveFiredAtPlayerTimes, &Ship::loadFiredAtPlayerTimes>("m_firedAtPlayerTime", Deterministic),
        saveField<&Ship::m_disabledTime>("m_disabledTime", Deterministic),
        saveField<&Ship::m_displayedHotkeyGroup>("m_displayedHotkeyGroup"),
        saveField<&Ship::m_nbRestrictedHardpoints>("m_nbRestrictedHardpoints"),
        saveField<&Ship::m_numberOfBlockedShots>("m_numberOfBlockedShots", Deterministic),
        saveField<&Ship::m_overrideDock>("m_overrideDock", Deterministic),
        saveField<&Ship::m_recentlyFiredTime>("m_recentlyFiredTime", Deterministic),
        saveField<&Ship::m_collectorIdleTime>("m_collectorIdleTime", Deterministic),
    }};

// Writes the slots in use and no more, so the length of the list also tells the load how many
// there are.
void Ship::saveFiredAtPlayerTimes(SaveGameData& data) const {
    static_assert(GameSettings::kMaxPlayers <= kFiredAtPlayerSlots, "a slot for every player");
    data.write(std::vector<float>(m_firedAtPlayerTime.begin(), m_firedAtPlayerTime.begin() + m_firedAtPlayerCount));
}

void Ship::loadFiredAtPlayerTimes(SaveGameData& data) {
    std::vector<float> times;
    data.read(times);
    // Must come before the copy below: the slots are a fixed array, and a longer list would be
    // written past its end.
    saveCheck(times.size() <= kFiredAtPlayerSlots, "times since a ship fired at players");
    // Slots beyond the loaded ones go back to zero, whatever the ship held before.
    m_firedAtPlayerTime = {};
    std::ranges::copy(times, m_firedAtPlayerTime.begin());
    m_firedAtPlayerCount = static_cast<std::uint8_t>(times.size());
}

// Life cycle

Ship::Ship(std::string_view typeName, Player* owner)
    : SobWithMesh(SobType::Ship, typeName, true, owner), m_hardPointManager(std::make_unique<HardPointManager>(*this)),
      m_abilityActive(getShipStatic().abilities),
      m_modifierTargets(std::make_unique<ModifierTargetCache>(getShipStatic().modifierEffects.size())),
      m_nbRestrictedHardpoints(getShipStatic().nbRestrictedHardpoints) {
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winvalid-offsetof"
    // The attackers' list, its first and last after the table of functions, and the factors' marks at the end of
    // their container share a line.
    constexpr std::size_t kLine = 64;
    constexpr std::size_t kAttackers = offsetof(Ship, m_shipsAttacking);
    static_assert((kAttackers + 3 * sizeof(void*) - 1) / kLine == (kAttackers - 1) / kLine,
                  "the attackers' list shares the line of the factors' marks");
#pragma clang diagnostic pop
    getRigidBody()->setDamping(true, true);
    createController();
    createWeapons();
    m_hardPointManager->createHardPoints();
    m_hasHardPoints = !getShipStatic().hardpoints.empty();
    m_weaponHardPoints = hasHardPointsForWeapons(getShipStatic());
    createOptionalParts();
    // A new ship starts with full shields. The maximum comes from getMaxShield(), so this waits
    // until the parts above exist.
    for (ShieldType type : {ShieldType::Bullet, ShieldType::EMP})
        m_shields[toIndex(type)] = getMaxShield(type);
    startEngineSounds();
}

// Makes just the two parts that s_fields lists with saveEmbedded. The other parts are left to the
// loaded fields, and what is not saved to postLoad().
Ship::Ship()
    : SobWithMesh(SobType::Ship, true), m_hardPointManager(std::make_unique<HardPointManager>(*this)),
      m_modifierTargets(std::make_unique<ModifierTargetCache>()) {}

// The qualified call runs the base version and not Ship::removeFromWorld(). The parts are then
// released here, whether or not the ship had left the world before.
Ship::~Ship() {
    Sob::removeFromWorld();  // while it is still a Ship to the squadrons and formations that are told of it
    cleanUp();
}

// A part exists only if the type has data for it, which is why its pointer is tested wherever the
// step or the clean-up uses it.
void Ship::createOptionalParts() {
    const ShipStatic& type = getShipStatic();
    if (type.builderStatic)
        m_buildQueue = std::make_unique<BuildQueue>(*this);
    // Data for a hold is not enough: the type must also have it active. postLoad() in turn accepts
    // a loaded hold only if the type has such data.
    if (type.shipHoldStatic && type.shipHoldActive)
        m_shipHold = std::make_unique<ShipHold>(*this);
    if (type.paradeData) {
        m_paradeFormation = std::make_unique<ParadeFormation>(*this);
        m_rallyPointParadeFormation = std::make_unique<ParadeFormation>(*this);
    }
    if (type.captureStatic)
        m_captureManager = std::make_unique<CaptureManager>(*this);
    if (type.salvageStatic)
        m_salvageManager = std::make_unique<SalvageManager>(*this);
    if (type.repairStatic)
        m_repairManager = std::make_unique<RepairManager>(*this);
    if (type.cloakStatic)
        m_cloakManager = std::make_unique<CloakManager>(*this);
    if (type.defenseFieldStatic)
        m_defenseFieldManager = std::make_unique<DefenseFieldManager>(*this);
    // This part is also made known outside the ship: the hyperspace manager is given the ship's
    // ID, not a pointer to it.
    if (type.hyperspaceInhibitorStatic) {
        Universe::instance().getHyperspaceManager().addInhibitor(getSobID());
        m_hyperspaceInhibitorManager = std::make_unique<HyperspaceInhibitorManager>(*this);
    }
    if (type.sensorPingStatic)
        m_sensorPingManager = std::make_unique<SensorPingManager>(*this);
}

void Ship::postLoad() {
    SobWithMesh::postLoad();
    // Comes before the early return, so that the list of weapons matches m_weapons for a retired
    // ship as well.
    listWeaponsInLine();
    // The checks below describe a ship with its parts. One whose weapons cleanUp() has cleared
    // would fail the count of weapon slots.
    if (isRetired())
        return;
    // A ship has one weapon for each slot of its type; a save made with another number of slots is
    // refused here, before the weapons are bound.
    saveCheck(m_weapons.size() == getShipStatic().weaponSlots->slots.size(), "number of weapons");
    m_hasHardPoints = !getShipStatic().hardpoints.empty();
    m_weaponHardPoints = hasHardPointsForWeapons(getShipStatic());
    // Having no hold is accepted. A hold must fit the type and refer back to this very ship, or it
    // would act for another one.
    saveCheck(!m_shipHold || (getShipStatic().shipHoldStatic && m_shipHold->getShip() == this), "ship hold");
    // A formation or a squadron lets go only of the ships that it lists: one that does not list this ship would leave
    // it pointing at nothing once deleted.
    saveCheck(!m_pFormation || m_pFormation->getShips().contains(this), "the formation of a ship");
    saveCheck(!m_pSquadron || m_pSquadron->getShips().contains(this), "the squadron of a ship");
    createGunAnimators();
    for (const auto& weapon : m_weapons)
        weapon->bind();
}

// The order matters: animation state goes while the weapons exist, the parts are shut down while
// they can still be called, and the base class comes last.
void Ship::removeFromWorld() {
    getMadState()->clear();  // while the guns that it tracks still have their weapons
    shutDownParts();
    cleanUp();
    // The gun animators refer to the weapons, which are gone.
    getMeshAnimation().bind(getSobStatic().getJointTree());
    SobWithMesh::removeFromWorld();
}

// These calls go through the managers, so they must come before cleanUp(), which destroys them.
// The destructor does not call this; it goes straight to cleanUp().
void Ship::shutDownParts() {
    if (m_shipHold)
        m_shipHold->abandon();
    if (m_cloakManager)
        m_cloakManager->deactivate();
    if (m_defenseFieldManager)
        m_defenseFieldManager->removeField();
}

// Can run twice for one ship, from removeFromWorld() and again from the destructor, so what is
// added here must bear a second call. Resetting an empty pointer does nothing.
void Ship::cleanUp() {
    m_weapons.clear();
    // Follows the clearing at once, so that the list made from m_weapons does not go on naming
    // weapons that are gone.
    listWeaponsInLine();
    // Lets go of the subsystems but keeps the manager itself, which setSleeping() uses without
    // testing the pointer.
    m_hardPointManager->releaseSubSystems();
    m_shipController.reset();
    m_buildQueue.reset();
    m_paradeFormation.reset();
    m_rallyPointParadeFormation.reset();
    m_shipHold.reset();
    m_captureManager.reset();
    m_salvageManager.reset();
    m_repairManager.reset();
    m_cloakManager.reset();
    m_defenseFieldManager.reset();
    m_hyperspaceInhibitorManager.reset();
    m_sensorPingManager.reset();
    stopEngineSounds();
    releaseVisual();
}

void Ship::setSleeping(bool sleeping) {
    // The controller's flag is the opposite of sleeping: it is set when the ship wakes and cleared
    // when it falls asleep.
    setControllerFlag(!sleeping);
    SobWithMesh::setSleeping(sleeping);
    m_tempAbilitiesClearedIn = 0;
    m_hardPointManager->setSleeping(sleeping);
}

void Ship::setInHyperspace(bool inHyperspace) {
    // On entering hyperspace the ship itself becomes the rally object of its hold. Leaving does
    // not change it back.
    if (inHyperspace && m_shipHold)
        m_shipHold->setRallyObject(getSobID());
    SobWithMesh::setInHyperspace(inHyperspace);
}

void Ship::setOwner(Player* owner) {
    // Read before the base class takes the new owner; afterwards getOwner() would no longer give
    // the old one, which the race test and the build queue need.
    Player* previous = getOwner();
    const auto* retire = getShipStatic().getCommandInfo<RetireCommandStaticInfo>();
    // Needs both owners, two different races and a type that limits retiring to its own race.
    // Retiring is switched off here and not switched on again when the ship returns to its first
    // race.
    if (previous && owner && previous->getRaceID() != owner->getRaceID() && retire && retire->ownRaceOnly)
        m_abilityActive[AB_Retire] = false;
    // Brings the ship up to the research that the new owner has already finished. Without an owner
    // there is none to apply.
    if (owner)
        owner->getResearchManager().applyDoneResearch(*this);
    deselect();

    SobWithMesh::setOwner(owner);
    // A ship can be given an owner while no universe exists; then there is no one to tell.
    if (Universe::exists())
        Universe::instance().onShipOwnerChanged(*this);
    // Subsystems hold an owner of their own, which would stay the old one without this.
    for (SubSystem* subSystem : getSubSystems())
        subSystem->setOwner(owner);
    if (m_buildQueue)
        m_buildQueue->clearOnOwnerChange(previous);
    if (m_shipHold)
        m_shipHold->launchAllOnOwnerChange();
}

// The step

bool Ship::update(float dt) {
    // Timers run first, so the later stages of the step see the time that is left after it. The
    // death countdown comes last and gives the result.
    updateTimers(dt);
    updateShields(dt);
    updateControllerState();
    updateEngineSounds(dt);
    assessDamage();
    // Fades once a step, whatever dt is: with a fraction of 0.5, a damage of 100 becomes 50 and
    // then 25.
    m_damageDone *= ITweak::i()->combatInfo.battleTrackerReductionFraction;
    updateManagers(dt);
    SobWithMesh::update(dt);
    return updateDeathCountdown(dt);
}

// Changes nothing in the ship. The Parts stage follows pointers and flags that lie in the ship
// itself, so it pays off only after the Ship stage has brought those lines in; asked for too soon,
// it waits on memory itself.
void Ship::fetchUpdateEarly(UpdateFetch stage) const {
    constexpr std::size_t CacheLine = 64;
    // From the line that holds the first byte to the one that holds the last: an object need not start a line.
    const auto fetch = [](const void* place, std::size_t bytes) {
        const auto start = reinterpret_cast<std::uintptr_t>(place);
        // Rounding the start down catches the partly covered first line: 100 bytes from address
        // 1000 take the lines at 960, 1024 and 1088, though 100 bytes would fit in two.
        for (std::uintptr_t line = start & ~std::uintptr_t{CacheLine - 1}; line < start + bytes; line += CacheLine)
            __builtin_prefetch(reinterpret_cast<const void*>(line));
    };
    switch (stage) {
    case UpdateFetch::Ship: {
        // The lines that the step of the ship and of its formation read: not its name and visibility, its weapons,
        // the factors, which it reads only after one has been written, or the seldom read members at its end.
        const auto* first = reinterpret_cast<const char*>(this);
        // This span and the next rest on the order of the members: from the start of the object to
        // the ID, then from the world box to m_shieldRechargeFactor. A member moved out of them is
        // no longer fetched here.
        fetch(first, reinterpret_cast<const char*>(&getSobID() + 1) - first);
        const auto* geometry = reinterpret_cast<const char*>(&getWorldBox());
        fetch(geometry, reinterpret_cast<const char*>(&m_shieldRechargeFactor + 1) - geometry);
        break;
    }
    case UpdateFetch::Parts:
        if (m_shipController)
            m_shipController->fetchStateEarly();
        prefetchSpan<CacheLine>(getMadState());
        if (m_hasHardPoints)
            prefetchSpan<CacheLine>(m_hardPointManager.get());
        // Most ships can be repaired or captured: each step asks the manager whether anyone is latched on.
        if (m_repairManager)
            m_repairManager->fetchRegisteredEarly();
        if (m_captureManager)
            m_captureManager->fetchCaptureEarly();
        if (mayStepMeshAnimation())
            prefetchSpan<2 * CacheLine>(&getMeshAnimation());
        if (const RigidBody* body = getRigidBody())
            body->fetchMotionEarly();
        fetchSpatialEntriesEarly();
        if (Universe::exists())
            Universe::instance().fetchShipMoveEarly(*this);
        fetchLatchesEarly();
        // The shields and the controller ask whether a factor changed, which lies beside the factors, not with the
        // ship's other lines.
        m_multiplierContainer.fetchSeenEarly();
        // The timers are what the update reads first. Their line was asked for with the ship, among many, and is
        // asked for again here, which costs nothing where it has come.
        __builtin_prefetch(&m_recentlyFiredTime);
        break;
    }
}

// Each stage reads what an earlier one asked for: the squadron leads to the command, the command
// to its weapon mask, and a weapon's link to its target. Calling them in another order gives the
// same game but loses the gain.
void Ship::fetchAimEarly(AimFetch stage) const {
    if (!m_weaponsAimed)
        return;
    switch (stage) {
    case AimFetch::Orders:
        __builtin_prefetch(&m_abilityActive);
        __builtin_prefetch(&m_tempAbilityActive);
        __builtin_prefetch(&m_tempAbilityDisabled);
        if (m_pSquadron)
            m_pSquadron->fetchActiveCommandEarly();
        break;
    // May be null for a ship without orders. A prefetch of a null address does not fault, so no
    // test is needed here, unlike in the next stage, which calls the command.
    case AimFetch::Command: __builtin_prefetch(getActiveCommand()); break;
    case AimFetch::WeaponUse:
        if (const Command* command = getActiveCommand())
            command->fetchWeaponUseMaskEarly();
        break;
    case AimFetch::TargetLinks: forEachOwnWeapon([](const Weapon& weapon) { weapon.fetchTargetLinkEarly(); }); break;
    case AimFetch::Targets: forEachOwnWeapon([](const Weapon& weapon) { weapon.fetchTargetEarly(); }); break;
    }
}

void Ship::updateTimers(float dt) {
    // countDown() stands first in the condition, so the timer runs whatever the animation state;
    // the other way round it would stand still outside CodeRed.
    if (countDown(m_recentlyFiredTime, dt) && isInAnimationState(MadStateID::CodeRed))
        setAnimationState(MadStateID::CodeGreen);
    countDown(m_sensorsHiddenTime, dt);
    if (countDown(m_radiationTime, dt))
        stopVisualEvent("Radiation");
    if (countDown(m_inChargedDustCloudTime, dt))
        stopVisualEvent("ChargedDustCloud");
    countDown(m_disabledSteeringTime, dt);
    // The trails come back in the single step in which the disabling ends.
    if (countDown(m_disabledTime, dt))
        showEngineTrails(true);
    // The attackers are forgotten all together when the timer runs out, not one by one.
    if (countDown(m_shipsAttackingUpdateTime, dt))
        m_shipsAttacking.clear();
    updateCollectorIdleTime(dt);
    // Slots past the count belong to no player and are left alone.
    for (float& seconds : std::span(m_firedAtPlayerTime.data(), m_firedAtPlayerCount))
        countDown(seconds, dt);
}

void Ship::updateCollectorIdleTime(float dt) {
    // Only a collector reads its command here: the command lies in the squadron, which other ships need not read.
    if (!canDoAbility(AB_Harvest))
        return;
    const Command* command = getActiveCommand();
    // Without a command the idle time is neither raised nor cleared; it goes on from the same
    // value once there is one.
    if (!command)
        return;
    const CommandType type = command->getType();
    // Parading counts as idle, since a collector in formation gathers nothing. Any other command
    // sets the time back to zero.
    const bool idle = type == CommandType::Idle || type == CommandType::Parade || type == CommandType::RallyParade;
    m_collectorIdleTime = idle ? m_collectorIdleTime + dt : 0.0f;
    // Starting again from zero makes the event repeat while the collector stays idle. With a wait
    // of 10 seconds and steps of 0.5, it comes in the 21st step, at 10.5, and again 21 steps
    // later.
    if (m_collectorIdleTime > ITweak::i()->resource.speechIdleWaitTime) {
        m_collectorIdleTime = 0.0f;
        raiseGameEvent(GameEvent_ResourceCollection{getOwner(), this, GameEvent_ResourceCollection::Idle});
    }
}

void Ship::updateShields(float dt) {
    // The two factors are kept in the ship and read again only after a change. The mark belongs to
    // the shields as a reader, so other readers notice the same change for themselves.
    if (m_multiplierContainer.changedSinceSeen(MultiplierContainer::Reader::Shields)) {
        m_multiplierContainer.markSeen(MultiplierContainer::Reader::Shields);
        m_shieldFactor = getMultiplier(MultiplierType::MaxShield);
        m_shieldRechargeFactor = getMultiplier(MultiplierType::ShieldRegenerationRate);
    }
    const ShipStatic& shipType = getShipStatic();
    for (ShieldType type : {ShieldType::Bullet, ShieldType::EMP}) {
        float& shield = m_shields[toIndex(type)];
        const float maximum = shipType.shieldMax[toIndex(type)] * m_shieldFactor;  // as getMaxShield() gives it
        const float rechargeTime = shipType.shieldRechargeTime[toIndex(type)];
        // Keeps the division below from a recharge time of zero. A type with no recharge time does
        // not regain its shield.
        if (rechargeTime > 0.0f && maximum > 0.0f) {
            // A full recharge takes rechargeTime seconds at a factor of 1. With a maximum of 200,
            // 20 seconds, a step of 0.1 and a factor of 1.5, the gain is 1.5.
            const float gain = maximum * dt / rechargeTime * m_shieldRechargeFactor;
            // The upper bound also brings a shield down when its maximum has dropped below what it
            // holds.
            shield = clampRef(shield + gain, 0.0f, maximum);
        }
        // The damage timer waits while the shield is below its maximum and runs down only once it
        // is full.
        if (shield >= maximum)
            countDown(m_shieldDamageTimers[toIndex(type)], dt);
    }
}

void Ship::updateManagers(float dt) {
    updateControllerLimits();
    if (m_buildQueue)
        m_buildQueue->update(dt);
    if (m_shipHold)
        m_shipHold->update(dt);
    if (m_repairManager)
        m_repairManager->update(dt);
    if (m_captureManager)
        m_captureManager->update(dt);
    if (m_salvageManager)
        m_salvageManager->update(dt);
    if (m_cloakManager)
        m_cloakManager->update();
    if (m_defenseFieldManager)
        m_defenseFieldManager->update();
    if (m_sensorPingManager)
        m_sensorPingManager->update(dt);
    // Tests the flag, not the pointer: the manager exists for ships without hard points too, and
    // the flag spares them reading it.
    if (m_hasHardPoints)
        m_hardPointManager->update(dt);
}

bool Ship::isInAnimationState(MadStateID state) const {
    return getMadState() && getMadState()->isStateSet(state);
}

void Ship::setAnimationState(MadStateID state) {
    if (getMadState())
        getMadState()->setState(state);
}

// Squadron and command

const ShipStatic& Ship::getShipStatic() const {
    // Holds because a Ship is built on the data of a ship type; the cast itself checks nothing.
    return static_cast<const ShipStatic&>(getSobStatic());
}

// Zero stands for a ship without a squadron.
std::uint32_t Ship::getSquadronTypeKey() const {
    return m_pSquadron ? m_pSquadron->getTypeKey() : 0;
}

// Null both without a squadron and when the squadron has no active command, so callers must test
// it, as the fetches and the idle time above do.
Command* Ship::getActiveCommand() const {
    return m_pSquadron ? m_pSquadron->getActiveCommand() : nullptr;
}

Command* Ship::getCommandOfType(CommandType type) const {
    return m_pSquadron ? m_pSquadron->getCommandOfType(type) : nullptr;
}

const BaseCommandStaticInfo* Ship::getCommandStaticInfo(CommandType type) const {
    return getShipStatic().getCommandStaticInfo(type);
}

bool Ship::canDoPassiveActions() const {
    return !isDead() && m_pSquadron && m_pSquadron->canDoPassiveActions();
}

// Cargo

void Ship::addResources(FixedRU amount, std::int32_t kind) {
    // Compares before and after, so the effect starts when the cargo crosses the mark and not with
    // each load. Of a capacity of 100, going from 75 to 85 starts it, and from 85 to 95 does not.
    // The test must come before m_resources changes.
    if (looksFull(getShipStatic(), m_resources) != looksFull(getShipStatic(), m_resources + amount))
        startVisualEvent("ResourcingFull");
    m_resources += amount;
    m_lastResourceTypeCollected = kind;
}

void Ship::removeResources(FixedRU amount) {
    // The mirror of addResources(): going from 85 to 75 of 100 stops the effect, from 95 to 85
    // leaves it on.
    if (looksFull(getShipStatic(), m_resources) != looksFull(getShipStatic(), m_resources - amount))
        stopVisualEvent("ResourcingFull");
    m_resources -= amount;
}

// Zero for a ship that cannot collect. The factor is applied before rounding to a whole number.
int Ship::getResourceCapacity() const {
    const auto* info = getShipStatic().getCommandInfo<ResourceCommandStaticInfo>();
    return info ? toInt(static_cast<float>(info->capacity) * getMultiplier(MultiplierType::ResourceCapacity)) : 0;
}

float Ship::getCollectionRate() const {
    const auto* info = getShipStatic().getCommandInfo<ResourceCommandStaticInfo>();
    return info ? info->harvestRate * getMultiplier(MultiplierType::ResourceCollectionRate) : 0.0f;
}

float Ship::getDropOffRate() const {
    // This rate comes from the data of the hold and not from the resource command: it belongs to
    // the ship that is delivered to.
    const auto& hold = getShipStatic().shipHoldStatic;
    return hold ? hold->dropOffRate * getMultiplier(MultiplierType::ResourceDropOffRate) : 0.0f;
}

// Hyperspace

float Ship::getHyperspaceCost(float distance) const {
    const auto* info = getShipStatic().getCommandInfo<HyperSpaceCommandStaticInfo>();
    if (!info)
        return 0.0f;
    const float cost = getMultiplier(MultiplierType::HyperspaceCost) * info->costFactor *
                       (ITweak::i()->hyperSpace.costPerMetre * distance);
    // The lower bound is applied last. At a cost factor of 2 and 0.01 a metre, 10000 metres cost
    // 200; limits of 50 and 150 make that 150, and a jump of 1000 metres, at 20, costs 50.
    return std::max(std::min(cost, info->maxCost), info->minCost);
}

float Ship::getHyperspaceTime() const {
    const auto* info = getShipStatic().getCommandInfo<HyperSpaceCommandStaticInfo>();
    return info ? info->hyperspaceTime * getMultiplier(MultiplierType::HyperspaceTime) : 0.0f;
}

float Ship::getHyperspaceRecoveryTime() const {
    const auto* info = getShipStatic().getCommandInfo<HyperSpaceCommandStaticInfo>();
    return info ? info->recoveryTime * getMultiplier(MultiplierType::HyperspaceRecoveryTime) : 0.0f;
}

float Ship::getGateHyperspaceTime() const {
    // The time comes from the gate command's data, but the factor is the one that
    // getHyperspaceTime() uses, so a change to it affects both ways of jumping.
    const auto* info = getShipStatic().getCommandInfo<HyperSpaceViaGateCommandStaticInfo>();
    return info ? info->gateHyperspaceTime * getMultiplier(MultiplierType::HyperspaceTime) : 0.0f;
}

bool Ship::isFullyInHyperspace() const {
    // The progress belongs to the squadron, so its ships all answer alike. The test is for exactly
    // 1: at 0.99 the ship does not yet count as fully in.
    return m_pSquadron && m_pSquadron->getHyperspaceProgress() == 1.0f;
}

// A share of the maximum health, not of what is left: 1000 health, a factor of 1 and a fraction of
// 0.25 give 250, which a damaged ship may not survive. Types without gate data take none.
void Ship::applyHyperspaceAbortDamage() {
    if (const auto* info = getShipStatic().getCommandInfo<HyperSpaceViaGateCommandStaticInfo>())
        applyDamage(getMaxHealth() * getMultiplier(MultiplierType::HyperspaceAbortDamage) * info->abortDamageFraction);
}

// Raises the event and leaves the ship as it is; taking it out of the world is the work of
// removeFromWorld().
void Ship::removeFromView() {
    raiseGameEvent(GameEvent_SobLeftView{*this});
}
