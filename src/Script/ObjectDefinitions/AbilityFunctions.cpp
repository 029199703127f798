// The functions with which definition scripts give out commands, abilities, shields and modifiers.
#include "Command/Attack/AttackCommandStaticInfo.h"
#include "Command/Attack/LayMinesCommand.h"
#include "Command/Dock/DockCommand.h"
#include "Command/Dock/LaunchCommand.h"
#include "Command/Hyperspace/FormHyperspaceGateCommand.h"
#include "Command/Hyperspace/HyperSpaceCommand.h"
#include "Command/Hyperspace/HyperSpaceViaGateCommand.h"
#include "Command/Latch/CaptureCommand.h"
#include "Command/Latch/RepairByLatchingCommand.h"
#include "Command/Latch/ResourceCommand.h"
#include "Command/Latch/SalvageCommand.h"
#include "Command/Move/GuardCommand.h"
#include "Command/Move/MoveCommand.h"
#include "Command/Move/MoveToSobCommand.h"
#include "Command/Move/WaypointMoveCommand.h"
#include "Command/ParadeCommand.h"
#include "Command/RetireCommand.h"
#include "Command/SpecialAttackStore.h"
#include "Rules/Modifiers/MultiplierContainer.h"
#include "Rules/Players/FamilyList.h"
#include "Rules/Production/BuildQueueStatic.h"
#include "Rules/Subsystems/SubSystemStatic.h"
#include "Script/ObjectDefinitions/Vocabulary.h"
#include "Script/ScriptState.h"
#include "Ship/Abilities/AbilityStatics.h"
#include "Ship/Hold/ShipHoldStatic.h"
#include "Ship/ShipStatic.h"
#include "Sob/Environment/EnvironmentStatics.h"
#include "Util/NameLists.h"

namespace {

// Puts a new record into one of the ship's slots and returns it for the caller to fill in. A
// keyword given twice therefore starts again from a fresh record and keeps nothing of the first.
template <class Slot, class Record>
Record& install(ShipStatic& ship, std::unique_ptr<Slot>& slot, Record record) {
    // The old record is handed to the ship instead of being destroyed here.
    if (slot)
        ship.retire(std::move(slot));
    slot = std::make_unique<Record>(std::move(record));
    // The cast is right because the slot has just been given a Record.
    return static_cast<Record&>(*slot);
}

// The slot follows from the record's own Type unless the caller names another command, as addMove
// does to use one kind of record for two commands.
template <class Info>
Info& addCommand(ShipStatic& ship, Info info = {}, CommandType command = Info::Type) {
    return install(ship, ship.commandStaticInfos[toIndex(command)], std::move(info));
}

// Keeps the order of the list, and repeated names as well; addAttack relies on the order for its
// priorities.
std::vector<std::int32_t> familyIndices(const FamilyList::FamilyKind& kind, std::string_view list) {
    std::vector<std::int32_t> indices;
    for (const std::string& name : splitNameList(list))
        indices.push_back(kind.getIndex(name));
    return indices;
}

// Takes everything that is left, so it must be the last read of a keyword. If a family is named
// twice, the later rate wins.
std::map<std::int32_t, float> readDockFamilyRates(Arguments& arguments) {
    std::map<std::int32_t, float> rates;
    for (const NamedEntry& entry : arguments.remainingEntries())
        rates[FamilyList::instance().dock.getIndex(entry.name)] = entry.number;
    return rates;
}

// The keywords of addAbility. Each gets the arguments after the keyword and, if it has one, its start flag.

template <class Info>
void addPlainCommand(ShipStatic& ship, Arguments&) {
    addCommand<Info>(ship);
}

// The flag read here is the second one after the keyword, since addAbility has already taken the
// start flag. It goes to three separate records: move, attack-move and move to an object.
void addMove(ShipStatic& ship, Arguments& arguments) {
    const bool deploys = arguments.flag();
    addCommand(ship, MoveCommandStaticInfo(deploys));
    addCommand(ship, MoveCommandStaticInfo(deploys), CommandType::AttackMove);
    addCommand<MoveToSobCommandStaticInfo>(ship).moveDeactivatesAbilities = deploys;
}

// Hands the script to the attack record, for one family or for kAllFamilies, and returns the style
// it gets. There is no return after definitionError, so this relies on that call not coming back.
std::int32_t loadAttackStyle(const ShipStatic& ship, AttackCommandStaticInfo& attack, const std::string& script,
                             std::int32_t family) {
    if (const auto style = attack.loadAttackStyle(script, family))
        return *style;
    definitionError("CanAttack : Default Attack AI \"%s\" of ship \"%s\" is not registered!", script.c_str(),
                    ship.name.c_str());
}

// The reads follow the order of the script's arguments: five plain values, the priority list, the
// default style, then pairs of family and style up to the end. Moving one read shifts the meaning
// of all those after it.
void addAttack(ShipStatic& ship, Arguments& arguments) {
    const FamilyList::FamilyKind& families = FamilyList::instance().attack;
    // The record is given the number of attack families, as priorities and styles are stored by
    // family index.
    auto& attack = addCommand(ship, AttackCommandStaticInfo(families.size()));
    attack.numberOfShipsInMicroFormations = arguments.integer();
    attack.canKamikaze = arguments.flag();
    attack.allowTargetInterpolation = arguments.flag();
    attack.peelOffInterval = arguments.number();
    attack.attackRangeMultiplier = arguments.number();

    const char* name = ship.name.c_str();
    const std::string priorities = arguments.text(strFormat(
        "\n%s - addAbility CanAttack - incorrect parameter list. \nParam 5 must be the attack priority string", name));
    // The place in the list is the priority: for three names the values are 0, 1 and 2. A family
    // named twice keeps its later place, and one not named keeps what the new record gave it.
    float priority = 0.0f;
    for (const std::int32_t family : familyIndices(families, priorities))
        attack.familyPriority[family] = priority++;

    const std::string defaultStyle =
        arguments.text(strFormat("CanAttack : Default attackAI for ship \"%s\" is not a string", name));
    attack.defaultAttackStyle = loadAttackStyle(ship, attack, defaultStyle, AttackCommandStaticInfo::kAllFamilies);
    // Each remaining entry has a family as its name and a script as its text. These styles are
    // stored beside the default one and do not replace it.
    for (const NamedEntry& entry : arguments.remainingEntries()) {
        const std::int32_t family = families.getIndex(entry.name);
        attack.attackStyleByFamily[family] = loadAttackStyle(ship, attack, entry.text, family);
    }
}

// Adds to the record that addAttack installed, so CanAttack must come earlier in the script;
// without it, or without a further argument, nothing happens. A later CanAttack installs a new
// record and the special attack is lost with the old one.
void addSpecialAttack(ShipStatic& ship, Arguments& arguments) {
    auto* attack = static_cast<AttackCommandStaticInfo*>(ship.commandStaticInfos[toIndex(CommandType::Attack)].get());
    if (attack && !arguments.atEnd())
        attack->specialAttack = SpecialAttackStore::findAttack(arguments.text());
}

void addGuard(ShipStatic& ship, Arguments& arguments) {
    auto& guard = addCommand<GuardCommandStaticInfo>(ship);
    guard.guardRadius = arguments.number();
    guard.trailPadding = arguments.number();
}

void addHarvest(ShipStatic& ship, Arguments& arguments) {
    // One message serves all three reads, whichever of them fails.
    const std::string complaint = strFormat("\n%s - addAbility Harvest - incorrect parameter list. \nMust be "
                                            "addAbility(StaticInfo,AbilityStr,real32,real32,real32); ",
                                            ship.name.c_str());
    auto& harvest = addCommand<ResourceCommandStaticInfo>(ship);
    harvest.capacity = arguments.integer(complaint);
    harvest.harvestRate = arguments.number(complaint);
    arguments.number(complaint);  // required, but without effect
}

void addRepair(ShipStatic& ship, Arguments& arguments) {
    auto& repair = addCommand<RepairByLatchingCommandStaticInfo>(ship);
    // Passes over one argument that the script supplies but nothing here uses; without this the
    // default rate would be read from it.
    arguments.skip();
    repair.defaultRate = arguments.number();
    repair.rateByDockFamily = readDockFamilyRates(arguments);
}

void addCapture(ShipStatic& ship, Arguments& arguments) {
    addCommand<CaptureCommandStaticInfo>(ship).latchPointOffset = arguments.number();
}

void addRetire(ShipStatic& ship, Arguments& arguments) {
    addCommand<RetireCommandStaticInfo>(ship).ownRaceOnly = arguments.flag();
}

void addMinelayer(ShipStatic& ship, Arguments& arguments) {
    addCommand<LayMinesCommandStaticInfo>(ship).dropTime = arguments.number();
}

void addHyperspace(ShipStatic& ship, Arguments& arguments) {
    auto& jump = addCommand<HyperSpaceCommandStaticInfo>(ship);
    // The order of this list is the order of the script's arguments: cost factor, minimum,
    // maximum, recovery time, hyperspace time. Swapping two entries would swap their values
    // without an error.
    for (float* value : {&jump.costFactor, &jump.minCost, &jump.maxCost, &jump.recoveryTime, &jump.hyperspaceTime})
        *value = arguments.number();
}

void addGate(ShipStatic& ship, Arguments& arguments) {
    auto& gate = addCommand<FormHyperspaceGateCommandStaticInfo>(ship);
    gate.gateRadius = arguments.number();
    gate.exitDistance = arguments.number();
    gate.setUpCost = arguments.integer();
    gate.passageCost = arguments.integer();
}

void addGateTravel(ShipStatic& ship, Arguments& arguments) {
    auto& travel = addCommand<HyperSpaceViaGateCommandStaticInfo>(ship);
    travel.gateHyperspaceTime = arguments.number();
    travel.passageCostFactor = arguments.number();
    travel.abortDamageFraction = arguments.number();
}

// Does not use install: a hold that the ship already has is kept and its values are overwritten.
// The families and rates are assigned whole, so those of an earlier call do not mix with the new
// ones.
void addHold(ShipStatic& ship, Arguments& arguments) {
    if (!ship.shipHoldStatic)
        ship.setShipHoldStatic(std::make_shared<ShipHoldStatic>());
    ShipHoldStatic& hold = *ship.shipHoldStatic;
    hold.dropOffRate = arguments.number();
    hold.stayDockedLimit = arguments.integer();
    hold.holdName = arguments.text();
    const std::vector<std::int32_t> families = familyIndices(FamilyList::instance().dock, arguments.text());
    hold.acceptedDockFamilies = {families.begin(), families.end()};
    hold.defaultRepairRate = arguments.number();
    // Comes last because it reads to the end of the arguments.
    hold.repairRateByFamily = readDockFamilyRates(arguments);
}

void addBuilder(ShipStatic& ship, Arguments& arguments) {
    auto& builder = install(ship, ship.builderStatic, BuildQueueStatic());
    builder.buildFamilies = familyIndices(FamilyList::instance().build, arguments.text());
    // The display families are optional. When the next argument is not text, the record keeps its
    // initial ones and only a trace message is written.
    if (arguments.nextIsText())
        builder.displayFamilies = familyIndices(FamilyList::instance().display, arguments.text());
    else
        dbTracef(".ship file does not specify which display families the ship can build! please change it");
}

// Braces take their elements from left to right.

void addCapturable(ShipStatic& ship, Arguments& arguments) {
    // The first number goes to the first member of CaptureStatic and the second to the next, so
    // reordering the members would change what scripts mean.
    install(ship, ship.captureStatic, CaptureStatic{arguments.number(), arguments.number()});
}

void addRepairable(ShipStatic& ship, Arguments&) {
    install(ship, ship.repairStatic, RepairManagerStatic());
}

void addSalvageable(ShipStatic& ship, Arguments&) {
    install(ship, ship.salvageStatic, SalvageManagerStatic());
}

void addSensorPing(ShipStatic& ship, Arguments& arguments) {
    install(ship, ship.sensorPingStatic,
            SensorPingStatic{.global = arguments.number() == 1.0f,
                             .duration = arguments.number(),
                             .expandTime = arguments.number()});
}

void addCloak(ShipStatic& ship, Arguments& arguments) {
    auto& cloak = install(ship, ship.cloakStatic, CloakStatic());
    // Seven numbers in the script's order, from strength to reserve. A new value belongs where the
    // scripts pass it, not simply at the end.
    for (float* value : {&cloak.strength, &cloak.radius, &cloak.capacity, &cloak.drain, &cloak.activationCost,
                         &cloak.recharge, &cloak.reserve})
        *value = arguments.number();
}

void addDefenseField(ShipStatic& ship, Arguments& arguments) {
    auto& field = install(ship, ship.defenseFieldStatic, DefenseFieldStatic());
    // A flag of the ability's own, read after the start flag that addAbility has already consumed.
    field.startActive = arguments.flag();
    for (float* value :
         {&field.radius, &field.capacity, &field.minimumUse, &field.drain, &field.recharge, &field.reactivationLimit})
        *value = arguments.number();
    // The effect name follows the six numbers, so it can be read only after the loop.
    field.effectName = arguments.text();
}

void addFieldShield(ShipStatic& ship, Arguments& arguments) {
    install(ship, ship.defenseFieldShieldStatic,
            DefenseFieldShieldStatic{arguments.number(), arguments.number(), arguments.number()});
}

void addInhibitor(ShipStatic& ship, Arguments& arguments) {
    install(ship, ship.hyperspaceInhibitorStatic, HyperspaceInhibitorStatic{arguments.number()});
}

// Ties a keyword to the ability that its start flag switches and to the function that reads the
// rest. The two must agree: addAbility consumes an argument for the flag exactly when startFlag is
// not AB_None, and a wrong entry would shift each later argument by one.
struct AbilityKeyword {
    AbilityType startFlag;  // AB_None for a keyword that takes none
    void (*add)(ShipStatic&, Arguments&);
};

// Names are matched without regard to case. CanLaunch, for one, has AB_None, so nothing is read
// between the keyword and its function, while CanDock takes a flag first.
constexpr NamedValue<AbilityKeyword> kKeywords[] = {
    {"MoveCommand", {AB_Move, addMove}},
    {"WaypointMove", {AB_None, addPlainCommand<WaypointMoveCommandStaticInfo>}},
    {"ParadeCommand", {AB_Parade, addPlainCommand<ParadeCommandStaticInfo>}},
    {"GuardCommand", {AB_Guard, addGuard}},
    {"CanAttack", {AB_Attack, addAttack}},
    {"SpecialAttack", {AB_SpecialAttack, addSpecialAttack}},
    {"MinelayerAbility", {AB_Mine, addMinelayer}},
    {"CanDock", {AB_Dock, addPlainCommand<DockCommandStaticInfo>}},
    {"CanLaunch", {AB_None, addPlainCommand<LaunchCommandStaticInfo>}},
    {"RetireAbility", {AB_Retire, addRetire}},
    {"ShipHold", {AB_AcceptDocking, addHold}},
    {"CanBuildShips", {AB_Builder, addBuilder}},
    {"Harvest", {AB_Harvest, addHarvest}},
    {"RepairCommand", {AB_Repair, addRepair}},
    {"CaptureCommand", {AB_Capture, addCapture}},
    {"SalvageCommand", {AB_Salvage, addPlainCommand<SalvageCommandStaticInfo>}},
    {"CanBeRepaired", {AB_None, addRepairable}},
    {"CanBeCaptured", {AB_None, addCapturable}},
    {"CanBeSalvaged", {AB_None, addSalvageable}},
    {"HyperSpaceCommand", {AB_Hyperspace, addHyperspace}},
    {"FormHyperspaceGateCommand", {AB_FormHyperspaceGate, addGate}},
    {"HyperSpaceViaGateCommand", {AB_HyperspaceViaGate, addGateTravel}},
    {"HyperspaceInhibitorAbility", {AB_HyperspaceInhibitor, addInhibitor}},
    {"SensorPing", {AB_SensorPing, addSensorPing}},
    {"CloakAbility", {AB_Cloak, addCloak}},
    {"DefenseFieldAbility", {AB_DefenseField, addDefenseField}},
    {"DefenseFieldShieldAbility", {AB_DefenseFieldShield, addFieldShield}},
};

// Arguments are the ship, the keyword, a start flag for most keywords, then the keyword's own
// values. For MoveCommand the first value after the keyword sets abilities[AB_Move] and the second
// goes to addMove.
int addAbility(lua_State*) {
    Arguments arguments(1);
    auto& ship = arguments.definition<ShipStatic>("\naddAbility - First parm should be the shipStatic class");
    const auto keyword = findByNameNoCase(
        kKeywords, arguments.text("\n" + ship.name + " - addAbility - Second parm should be the ability keyword"));
    // An unknown keyword is passed over without a message, and its remaining arguments are not
    // read.
    if (!keyword)
        return 0;

    if (keyword->startFlag != AB_None)
        ship.abilities[keyword->startFlag] = arguments.flag();
    keyword->add(ship, arguments);
    return 0;
}

// All four arguments are read before the shield type is looked up, so they are checked even when
// the type is unknown. In that case there is a warning and the ship stays as it was.
int addShield(lua_State*) {
    static constexpr NamedValue<ShieldType> kShieldTypes[] = {{"Bullet", ShieldType::Bullet}, {"EMP", ShieldType::EMP}};
    Arguments arguments(1, "solAddShield: Invalid type for ");
    auto& ship = arguments.definition<ShipStatic>("class pointer");
    const std::string name = arguments.text("shieldType");
    const float maximum = arguments.number("shield max");
    const float rechargeTime = arguments.number("shield recharge time");

    if (const auto type = findByNameNoCase(kShieldTypes, name)) {
        ship.shieldMax[toIndex(*type)] = maximum;
        ship.shieldRechargeTime[toIndex(*type)] = rechargeTime;
    } else {
        dbWarningf("solAddShield: Unknown shield type '%s' on ship %s", name.c_str(), ship.name.c_str());
    }
    return 0;
}

/// For the parsers that answer 0 to a name that they do not know.
template <class Value>
Value identify(Value (*parse)(std::string_view), const std::string& name, const char* function, const char* what,
               const SobStatic& owner) {
    const Value value = parse(name);
    // Value{} is the zero value, so a name that really stands for zero is refused too. The parser
    // must keep 0 for unknown names.
    if (value == Value{})
        definitionError("%s: Unidentified %s '%s' in ship/subsystem/nebula %s", function, what, name.c_str(),
                        owner.name.c_str());
    return value;
}

// Called for all kinds of owner, but it restricts only nebulae; ships and subsystems may use any
// known influence. Both callers run it before they store the modifier.
void checkNebulaInfluence(const SobStatic& owner, InfluenceType influence, const char* kind) {
    if (owner.type == SobType::Nebula && influence != InfluenceType::ThisShipOnly)
        definitionError("%s: Nebula's only support the Influence type 'ThisShipOnly'. Fix this in the .nebula file! "
                        "(in the nebula xls file)",
                        kind);
}

// The owner comes from currentDefinition, not from the script's first argument, which is why
// reading starts at 2. The template argument must be the type of the definition being loaded.
template <class Static>
int addAbilityModifier(lua_State*) {
    constexpr const char* kFunction = "AddAbility";
    auto& owner = currentDefinition<Static>();
    Arguments arguments(2);
    const auto ability = identify(abilityFromName, arguments.text("AddAbility : Invalid type for the MultiplierType"),
                                  kFunction, "Ability Type", owner);
    const bool enable = arguments.onOff("AddAbility: Invalid type for enable");
    const auto influence =
        identify(influenceFromName, arguments.text("AddSubSystemAbility : Invalid type for the InfluenceType"),
                 kFunction, "Influence Type", owner);
    const float radius = arguments.number("AddAbility : Invalid type for sphereRadius");

    checkNebulaInfluence(owner, influence, "Abilities");
    // Appended, not installed in a slot, so repeated calls add up. The constructor takes enable
    // last, whereas the script gives it second, after the ability.
    owner.modifierEffects.push_back(std::make_unique<ModifierAbility>(ability, influence, radius, enable));
    return 0;
}

template <class Static>
int addMultiplierModifier(lua_State*) {
    constexpr const char* kFunction = "AddMultiplier";
    auto& owner = currentDefinition<Static>();
    // Two readers share one argument list, because their messages begin differently. This one
    // takes arguments 2 to 4.
    Arguments names(2, "AddSubSystemMultiplier : Invalid type for the ");
    const auto type =
        identify(MultiplierContainer::typeFromName, names.text("MultiplierType"), kFunction, "Multiplier Type", owner);
    const auto influence = identify(influenceFromName, names.text("InfluenceType"), kFunction, "Influence Type", owner);
    const auto relation =
        identify(activityRelationFromName, names.text("ActivityRelation"), kFunction, "activity Relation", owner);

    // Starts at 5, just behind the three names. Another name read above would have to move this
    // start as well.
    Arguments numbers(5, "AddMultiplier : Invalid type for ");
    const float high = numbers.number("multHigh");
    const float low = numbers.number("multLow");
    const float radius = numbers.number("sphereRadius");

    checkNebulaInfluence(owner, influence, "Multipliers");
    owner.modifierEffects.push_back(std::make_unique<ModifierMultiplier>(type, influence, relation, high, low, radius));
    return 0;
}

}  // namespace

// Makes the functions known to scripts by name. The modifier templates are registered once each
// for ships, subsystems and nebulae, so the name that a script calls decides which type of current
// definition receives the modifier.
void solRegisterAbilityFunctions() {
    sctRegisterFunction("addAbility", addAbility);
    sctRegisterFunction("addShield", addShield);
    sctRegisterFunction("AddShipAbility", addAbilityModifier<ShipStatic>);
    sctRegisterFunction("AddShipMultiplier", addMultiplierModifier<ShipStatic>);
    sctRegisterFunction("AddSubSystemAbility", addAbilityModifier<SubSystemStatic>);
    sctRegisterFunction("AddSubSystemMultiplier", addMultiplierModifier<SubSystemStatic>);
    sctRegisterFunction("AddNebulaAbility", addAbilityModifier<NebulaStatic>);
    sctRegisterFunction("AddNebulaMultiplier", addMultiplierModifier<NebulaStatic>);
}
