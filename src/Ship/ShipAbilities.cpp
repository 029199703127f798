// Ship: what it may do, and what it senses.
#include "Command/Command.h"
#include "Command/FormationCommands/FormationCommand.h"
#include "Rules/Modifiers/ModifierTargetCache.h"
#include "Rules/Players/Player.h"
#include "Rules/Production/ResearchManager.h"
#include "Ship/Abilities/AbilityStatics.h"
#include "Ship/Abilities/CaptureManager.h"
#include "Ship/Abilities/CloakManager.h"
#include "Ship/Abilities/DefenseFieldManager.h"
#include "Ship/Abilities/RepairManager.h"
#include "Ship/Abilities/SensorPingManager.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/Tuning/ITweak.h"
#include "Squadron/Formation.h"

#include <algorithm>
#include <optional>

namespace {

/// The range of a ship that has no sensors.
constexpr float kBlindRange = 0.01f;

/// The command that uses an ability, for the abilities that are used through one.
std::optional<CommandType> commandFor(AbilityType ability) {
    // An ability with no command of its own gives nullopt. hasEquipmentFor reads that as "no
    // command needed", and isDoingAbility as "not being done", since an empty optional equals no
    // CommandType.
    switch (ability) {
    case AB_Move: return CommandType::Move;
    case AB_Attack: return CommandType::Attack;
    case AB_Guard: return CommandType::Guard;
    case AB_Repair: return CommandType::RepairByLatching;
    case AB_Harvest: return CommandType::Resource;
    case AB_Mine: return CommandType::LayMines;
    case AB_Capture: return CommandType::Capture;
    case AB_Dock: return CommandType::Dock;
    case AB_Hyperspace: return CommandType::HyperSpace;
    case AB_Parade: return CommandType::Parade;
    case AB_FormHyperspaceGate: return CommandType::FormHyperspaceGate;
    case AB_HyperspaceViaGate: return CommandType::HyperSpaceViaGate;
    case AB_Retire: return CommandType::Retire;
    case AB_Salvage: return CommandType::Salvage;
    default: return std::nullopt;
    }
}

/// AB_None for the orders that no ability gates.
AbilityType abilityFor(OrderType order) {
    // Move and MoveToSob share one ability, so losing AB_Move blocks both. An order that falls to
    // AB_None is judged by canDoCommand through commandFor(OrderType) instead.
    switch (order) {
    case OrderType::Move:
    case OrderType::MoveToSob: return AB_Move;
    case OrderType::Attack: return AB_Attack;
    case OrderType::Build: return AB_Builder;
    case OrderType::Dock: return AB_Dock;
    case OrderType::Resource: return AB_Harvest;
    case OrderType::Parade: return AB_Parade;
    case OrderType::Guard: return AB_Guard;
    case OrderType::Capture: return AB_Capture;
    case OrderType::Hyperspace: return AB_Hyperspace;
    case OrderType::Scuttle: return AB_Scuttle;
    case OrderType::FormHyperspaceGate: return AB_FormHyperspaceGate;
    case OrderType::HyperspaceViaGate: return AB_HyperspaceViaGate;
    case OrderType::Repair: return AB_Repair;
    case OrderType::Cloak: return AB_Cloak;
    case OrderType::Retire: return AB_Retire;
    case OrderType::LayMines: return AB_Mine;
    case OrderType::DefenseField: return AB_DefenseField;
    case OrderType::Salvage: return AB_Salvage;
    default: return AB_None;
    }
}

/// The command that a type must have for an order that no ability gates.
CommandType commandFor(OrderType order) {
    // An order that is not listed falls back to Idle, so canDoCommand then allows it only for a
    // type that has static info for the Idle command.
    switch (order) {
    case OrderType::WaypointMove:
    case OrderType::TempWaypointMove: return CommandType::WaypointMove;
    case OrderType::Launch: return CommandType::Launch;
    // Leaving the map needs the HyperSpace command in the ship's type but not AB_Hyperspace, so a
    // ship whose ability is switched off can still be given this order.
    case OrderType::HyperspaceOffMap: return CommandType::HyperSpace;
    case OrderType::AttackMove: return CommandType::AttackMove;
    default: return CommandType::Idle;
    }
}

// The multiplier counts only while AB_Sensors can be used: a range of 5000 with a multiplier of
// 1.2 gives 6000, and the same ship without sensors gives 0.01, whatever its multiplier.
float sensorRange(const Ship& ship, float range, MultiplierType multiplier) {
    return ship.canDoAbility(AB_Sensors) ? range * ship.getMultiplier(multiplier) : kBlindRange;
}

}  // namespace

bool Ship::canDoAbility(AbilityType ability) const {
    // isAbilityType has to come first, because the value indexes the flag arrays after it. A
    // temporary disable beats both the permanent and the temporary grant, and the equipment is
    // looked at last, once the flags allow the ability.
    return isAbilityType(ability) && !m_tempAbilityDisabled[ability] &&
           (m_abilityActive[ability] || m_tempAbilityActive[ability]) && hasEquipmentFor(ability);
}

// A flag alone is not enough: the part that does the work must exist too. Callers rely on this for
// null checks, so a case that stands for a manager must keep testing its pointer.
bool Ship::hasEquipmentFor(AbilityType ability) const {
    switch (ability) {
    case AB_None: return false;
    case AB_Cloak: return m_cloakManager != nullptr;
    case AB_AcceptDocking: return m_shipHold && canDoPassiveActions();
    case AB_Builder: return m_buildQueue != nullptr;
    // A running ping makes the ability unavailable, so a second one cannot be started until the
    // first is over.
    case AB_SensorPing: return m_sensorPingManager && !m_sensorPingManager->isPinging();
    // The count includes weapons on knocked-out subsystems, so losing the subsystem's activity
    // does not take the ability away.
    case AB_SpecialAttack: return countWeaponsOfActivation(WeaponActivation::SpecialAttack) > 0;
    case AB_DefenseField:
    case AB_DefenseFieldShield: return m_defenseFieldManager != nullptr;
    case AB_HyperspaceInhibitor: return m_hyperspaceInhibitorManager != nullptr;
    default:
        // Abilities without a command pass here on their flags alone. The others need static info
        // for their command in the ship's type, so AB_Guard fails for a type with no Guard entry.
        const std::optional<CommandType> command = commandFor(ability);
        return !command || getCommandStaticInfo(*command);
    }
}

bool Ship::isDoingAbility(AbilityType ability) const {
    const Command* command = getActiveCommand();
    // With no active command the answer is false for every ability, even for those that the switch
    // below answers without looking at the command.
    if (!command)
        return false;
    const CommandType type = command->getType();
    switch (ability) {
    case AB_Move:
        // commandFor knows only Move for this ability, so the two other ways of moving are listed
        // here.
        return type == CommandType::Move || type == CommandType::WaypointMove || type == CommandType::MoveToSob;
    case AB_Cloak: return m_cloakManager && m_cloakManager->isCloaked();
    case AB_Stop: return type == CommandType::Idle;
    case AB_SpecialAttack:
        // The mask must equal SpecialAttack exactly; an attack that mixes it with other
        // activations does not count.
        return type == CommandType::Attack && command->getWeaponUseMask() == WeaponActivation::SpecialAttack;
    case AB_DefenseField:
    // canDoAbility must come first: through hasEquipmentFor it proves that m_defenseFieldManager
    // is not null before it is used.
    case AB_DefenseFieldShield: return canDoAbility(ability) && m_defenseFieldManager->isOn();
    case AB_HyperspaceInhibitor: return canDoAbility(ability);
    // These four run in the background, so they count as being done beside whatever command is
    // active. Whether they are disabled is not asked here; canDoAbility answers that.
    case AB_Steering:
    case AB_Targeting:
    case AB_Sensors:
    case AB_Lights: return true;
    default: return commandFor(ability) == type;
    }
}

bool Ship::canDoCommand(OrderType order) const {
    // These three skip every check, so a ship with all its abilities disabled can still be stopped
    // or removed.
    if (order == OrderType::Idle || order == OrderType::Halt || order == OrderType::Despawn)
        return true;
    // An order with an ability is decided by that ability alone, temporary disables included. Only
    // the orders that map to AB_None go on to the check of the type's commands.
    if (const AbilityType ability = abilityFor(order); ability != AB_None)
        return canDoAbility(ability);
    return getCommandStaticInfo(commandFor(order)) != nullptr;
}

void Ship::fetchAbilitiesEarly(AbilityFetch stage) const {
    // The stages go in order: Ship asks for the links and pointers held in the ship itself, and
    // Parts then reads through them. Called the other way round, Parts would wait for the memory
    // that Ship was meant to bring in. Prefetches are hints, so leaving one out changes the speed
    // and not the result.
    switch (stage) {
    case AbilityFetch::Ship:
        prefetchStaticLink();
        __builtin_prefetch(&m_captureManager);
        __builtin_prefetch(&m_repairManager);
        __builtin_prefetch(&m_defenseFieldManager);
        // The second argument asks for the line in order to write to it; the two lines above that
        // only get read leave it out.
        __builtin_prefetch(&m_abilityActive, 1);
        __builtin_prefetch(&m_tempAbilityDisabled, 1);
        __builtin_prefetch(&m_disabledTime);
        __builtin_prefetch(&m_disabledSteeringTime);
        m_multiplierContainer.fetchFactorsEarly();
        break;
    case AbilityFetch::Parts: {
        const ShipStatic& type = getShipStatic();
        __builtin_prefetch(&type.modifierEffects);
        __builtin_prefetch(&type.defenseFieldShieldStatic);
        if (m_captureManager)
            m_captureManager->fetchCaptureEarly();
        if (m_repairManager)
            m_repairManager->fetchRegisteredEarly();
        break;
    }
    }
}

void Ship::applyAbilityEffects() {
    const ShipStatic& type = getShipStatic();
    // The ship is the source of its own modifiers, at its own position and at full strength.
    if (!type.modifierEffects.empty())
        applyEffects(type.modifierEffects, *this, getPosition(), 1.0f, m_modifierTargets.get());
    if (m_captureManager)
        m_captureManager->applyRestrictions();
    if (m_repairManager)
        m_repairManager->applySlowDown();
    // The ability test guards the pointer: it is false without a defense field manager, so isOn is
    // reached only when there is one. The shield's effects apply only while the field is on.
    if (type.defenseFieldShieldStatic && canDoAbility(AB_DefenseFieldShield) && m_defenseFieldManager->isOn())
        applyEffects(type.defenseFieldShieldStatic->modifierEffects, *this, getPosition(), 1.0f, nullptr);

    // This comes after the shield test above. A disabled ship loses steering, targeting, sensors
    // and lights, but no other ability is touched. Without AB_Targeting fireWeapons returns at
    // once, and without AB_Sensors the ranges drop to kBlindRange.
    if (isDisabled())
        for (AbilityType ability : {AB_Steering, AB_Targeting, AB_Sensors, AB_Lights})
            setTempAbilityDisabled(ability);
    // A shorter daze, such as the 0.3 or 1 second that a collision gives, takes the steering only;
    // the ship can still see and shoot.
    if (m_disabledSteeringTime > 0.0f)
        setTempAbilityDisabled(AB_Steering);
}

void Ship::collectApplicableResearch(std::vector<const ResearchData*>& out) const {
    // A ship without an owner has no research to ask, and leaves the list as it was.
    if (const Player* owner = getOwner())
        owner->getResearchManager().collectUpgradesFor(*this, out);
}

// Sensors and surroundings

float Ship::getVisualRange() const {
    return sensorRange(*this, getShipStatic().visualRange, MultiplierType::VisualRange);
}

float Ship::getPrimarySensorRange() const {
    return sensorRange(*this, getShipStatic().prmSensorRange, MultiplierType::PrimarySensorsRange);
}

float Ship::getSecondarySensorRange() const {
    return sensorRange(*this, getShipStatic().secSensorRange, MultiplierType::SecondarySensorsRange);
}

float Ship::getEffectiveSensorRange() const {
    // The ping is handed over even when AB_Sensors is lost, so a blind ship with a running ping
    // still senses as far as the ping reaches.
    return effectiveSensorRange(getPrimarySensorRange(), getSecondarySensorRange(), m_sensorPingManager.get());
}

float Ship::effectiveSensorRange(float primaryRange, float secondaryRange, const SensorPingManager* ping) {
    // A null manager and one that is not pinging both count as radius 0. With ranges of 3000 and
    // 5000 and a ping radius of 20000 the result is 20000 during the ping and 5000 after it.
    const bool pinging = ping && ping->isPinging();
    return std::max({primaryRange, secondaryRange, pinging ? ping->getPingRadius() : 0.0f});
}

float Ship::getDetectionStrength() const {
    // Unlike the ranges, the strength does not depend on AB_Sensors.
    return getShipStatic().detectionStrength * getMultiplier(MultiplierType::CloakDetection);
}

float Ship::getSensorPingCost() const {
    return ITweak::i()->sensorPing.cost;
}

void Ship::fetchSightEarly(SightFetch stage) const {
    switch (stage) {
    case SightFetch::Cloaks:
        __builtin_prefetch(&m_tempAbilitiesClearedIn);  // and the hardpoints' mark beside it
        __builtin_prefetch(&m_cloakManager);
        break;
    case SightFetch::Owner: fetchOwnerEarly(); break;
    case SightFetch::Sight:
        __builtin_prefetch(&m_fowVisible);
        fetchRenderListMarkEarly();
        // The times of the players fired at are read only for a ship that has fired at some.
        if (m_firedAtPlayerCount > 0)
            __builtin_prefetch(m_firedAtPlayerTime.data());
        __builtin_prefetch(&m_sensorsHiddenTime);
        m_multiplierContainer.fetchFactorEarly(MultiplierType::SensorDistortion);
        break;
    case SightFetch::Sensors:
        // These are the flags that canDoAbility reads for AB_Sensors, so only that one entry of
        // each array is asked for.
        for (const AbilityFlags* flags : {&m_abilityActive, &m_tempAbilityActive, &m_tempAbilityDisabled})
            __builtin_prefetch(&(*flags)[AB_Sensors]);
        // One factor for each of the three range getters and one for getDetectionStrength. A
        // getter that starts to use another multiplier needs it added here to keep its fetch
        // early.
        for (const MultiplierType range : {MultiplierType::VisualRange, MultiplierType::PrimarySensorsRange,
                                           MultiplierType::SecondarySensorsRange, MultiplierType::CloakDetection})
            m_multiplierContainer.fetchFactorEarly(range);
        __builtin_prefetch(&m_sensorPingManager);
        break;
    }
}

bool Ship::givesItselfAway() const {
    // Progress must be above zero, so a ship that has a capture manager but has captured nothing
    // yet is not exposed by it.
    if (hasFiredRecently() || (m_captureManager && m_captureManager->getProgress() > 0.0f))
        return true;
    // An attack order to the formation is enough, even before a shot is fired.
    const FormationCommand* command = m_pFormation ? m_pFormation->getCommand() : nullptr;
    if (command && command->getKind() == FormationCommandKind::Attack)
        return true;
    // A latched ship is exposed by what it sits on: a cloaked carrier keeps it hidden, an
    // uncloaked one gives it away.
    const Sob* carrier = isLatched() ? getLatchedObject() : nullptr;
    return carrier && !carrier->getVisibility().isCloaked();
}

void Ship::hideFromSensors() {
    // The timer is set and not added to, so repeated calls keep the ship hidden for one full
    // period from the last call.
    m_sensorsHiddenTime = ITweak::i()->ship.sensorsHiddenTimeOutTime;
}

void Ship::startRadiation() {
    // The visual event starts only on entry, while each call sets the timer back to its full
    // length. A ship that stays inside therefore keeps one effect running instead of restarting it
    // on each call.
    if (!isInRadiation())
        startVisualEvent("Radiation");
    m_radiationTime = ITweak::i()->ship.radiationTimeOutTime;
}

void Ship::startChargedDustCloud() {
    if (!isInChargedDustCloud())
        startVisualEvent("ChargedDustCloud");
    m_inChargedDustCloudTime = ITweak::i()->ship.chargedDustCloudTimeOutTime;
}
