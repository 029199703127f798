// The variables that definition scripts assign: one script class for each kind of static, one line for each variable.
#include "Localizer/Localizer.h"
#include "Rules/Players/FamilyList.h"
#include "Rules/Subsystems/SubSystemStatic.h"
#include "Script/ObjectDefinitions/Vocabulary.h"
#include "Script/ScriptState.h"
#include "Script/ScriptVectors.h"
#include "Scriptory/LuaStack.h"
#include "Ship/FlightManeuverManager.h"
#include "Ship/MissileStatic.h"
#include "Ship/ShipStatic.h"
#include "Ship/Weapon/WeaponStatic.h"
#include "Sim/PresentationReaders.h"
#include "Sim/Tuning/ITweak.h"
#include "Sim/VkrIdentify.h"
#include "Sob/Environment/EnvironmentStatics.h"
#include "Sob/Resource/ResourceStatic.h"
#include "Squadron/ParadeManager.h"
#include "Util/NameLists.h"

#include <algorithm>

// A variable that bears the name of its member.
#define FIELD(member) #member, &Static::member

namespace {

// These complaints are shared by the value kinds below. A variable can replace its kind's
// complaint through saying(), but the range complaint stays the same for all of them.
constexpr const char* kMustBeReal = "Invalid type - must be real number";
constexpr const char* kMustBeHoldable = "Invalid value - must be a finite number of at most a billion either way";
constexpr const char* kMustBeInteger = "Invalid type - must be udword";
constexpr const char* kMustBeString = "Invalid type - must be string";
constexpr const char* kMustBeBool = "Invalid type - must be bool";

/// What a variable accepts, and what it makes of it.
template <class Value>
struct ValueKind {
    // Tests the Lua value at a stack index before anything is converted.
    bool (*accepts)(int index);
    // Printed through "%s", so a percent sign in the text is harmless.
    const char* complaint;
    // Runs only on a value that accepts has let through, so a conversion need not check the type
    // again.
    Value (*convert)(int index);

    // Returns a copy with another message. The check and the conversion stay the same, so Real and
    // Real.saying(...) store the same number.
    constexpr ValueKind saying(const char* message) const { return {accepts, message, convert}; }

    // With no argument it reads the value that the script is assigning, which is how the setters
    // below fetch theirs by writing Real() or String(). The order matters: first the type, then
    // the size, then the conversion, which may narrow the number to an int or a float.
    Value operator()(int index = kScriptValue) const {
        if (!accepts(index))
            definitionError("%s", complaint);
        // Only numbers are measured. Nil, where a kind allows it, text and colours go straight on
        // to the conversion.
        if (sctIsNumber(index) && !sctIsHoldableNumber(index))
            definitionError("%s, not %g", kMustBeHoldable, lua_tonumber(sctLua(), index));
        return convert(index);
    }
};

/// A number of things, which must lie between the bounds.
template <std::int32_t Fewest, std::int32_t Most>
struct CountKind {
    // Like ValueKind it reads the assigned value by default, but its bounds are part of the type,
    // so a count outside them fails with a message that shows the limits.
    std::int32_t operator()(int index = kScriptValue) const {
        if (!sctIsNumber(index))
            definitionError("%s", kMustBeInteger);
        const double count = lua_tonumber(sctLua(), index);
        // The test is made on the double, before narrowing, so 3e9 is refused instead of
        // overflowing an int. It is written as a negation because every comparison with NaN is
        // false: NaN fails the inner test and ends up here as an error too.
        if (!(count >= Fewest && count <= Most))
            definitionError("Invalid value - must be a count from %d to %d, not %g", Fewest, Most, count);
        return sctToInt(index);
    }
};

/// A squadron flies as one formation, and its ships are built and launched one by one: the starter game's largest has
/// five. Fifty still makes a formation that a player can follow; a million would build ships until memory ran out.
constexpr std::int32_t kMostShipsInSquadron = 50;
// Zero is refused as well as 51, so code that reads SquadronSize after a script has set it can
// count on at least one ship.
constexpr CountKind<1, kMostShipsInSquadron> kSquadronCount;
/// Costs, times and values that are whole numbers; none is negative.
constexpr CountKind<0, static_cast<std::int32_t>(kLargestDefinitionNumber)> Amount;

// Builds a kind that takes a number and stores a float, so that the kinds below differ only in
// their conversion. The lambdas passed in must capture nothing, or they would not turn into a
// plain function pointer.
constexpr ValueKind<float> real(float (*convert)(int index)) {
    return {sctIsNumber, kMustBeReal, convert};
}

// Scripts write angles in degrees, while the statics hold radians: 180 becomes about 3.14.
float toRadians(int index) {
    return degToRad(sctToFloat(index));
}

// The test for flags: 1 and 0.5 are true, 0 and -1 are false. kWholeOrNil and kOneOrZero test for
// "not zero" instead, so there -1 counts as true.
bool isPositive(int index) {
    return sctToFloat(index) > 0.0f;
}

// One text may name several maneuvers. Each name that splitNameList yields adds one entry, in the
// same order, and is looked up while the script runs rather than when the ship flies the maneuver.
ManeuverList toManeuvers(int index) {
    ManeuverList maneuvers;
    for (const std::string& name : splitNameList(sctToString(index)))
        maneuvers.push_back(FlightManeuverManager::instance().getManeuver(name));
    return maneuvers;
}

// The static stores only the name; preloading is a side effect on the way. The hook may be unset,
// and then the name is stored without it.
std::string prepareEffect(int index) {
    if (const auto preload = presentationReaders().preloadEffect)
        preload(sctToString(index));
    return sctToString(index);
}

// Turns an icon's name into an index. When no look-up has been set, each icon becomes 0, so
// definitions can still be loaded without the presentation.
std::int32_t toIconIndex(int index) {
    const auto lookUp = presentationReaders().tacticalIconIndex;
    return lookUp ? lookUp(sctToString(index)) : 0;
}

// Stores the number as the script wrote it; the kinds that follow change it on the way in.
constexpr auto Real = real(sctToFloat);
// Goes through an int and back, so the member is a float that holds a whole number.
constexpr auto kWholeReal = real([](int i) { return static_cast<float>(sctToInt(i)); });
constexpr auto kAngle = real(toRadians);
// Stores the cosine of an angle given in degrees: 60 becomes 0.5. Between 0 and 180 a wider angle
// has a smaller cosine, so code that compares with such a member must turn its comparison round.
constexpr auto kCosine = real([](int i) { return Math::cos(toRadians(i)); });
// Stores the tangent of an angle given in degrees: 45 becomes 1. The value climbs steeply as the
// angle nears 90.
constexpr auto Tangent = real([](int i) { return Math::tan(toRadians(i)); });
// Turns per second become radians per second: 2 is stored as about 12.57.
constexpr auto Turns = real([](int i) { return sctToFloat(i) * kTwoPi; });
// Divides by the tuning multiplier in force at the moment of assignment: with a multiplier of 2, a
// script's 300 is stored as 150. A later change of the multiplier does not reach statics that are
// already filled, and the multiplier must not be zero.
constexpr auto Speed = real([](int i) { return sctToFloat(i) / ITweak::i()->formation.velocityMultiplier; });
// Degrees per second, turned into radians and then divided by the multiplier for turning: 90 with
// a multiplier of 2 is stored as about 0.785.
constexpr auto kTurnSpeed = real([](int i) { return toRadians(i) / ITweak::i()->formation.turnVelocityMultiplier; });
// Has no lower bound of its own, so negative numbers pass, unlike with Amount.
constexpr ValueKind<std::int32_t> kInteger{sctIsNumber, kMustBeInteger, sctToInt};
// The same check and result as kInteger; only the complaint differs.
constexpr auto kWholeNumber = kInteger.saying(kMustBeReal);
constexpr ValueKind<bool> Flag{sctIsNumber, kMustBeInteger, isPositive};
constexpr ValueKind<bool> kFlagOrNil{sctIsNumberOrNil, kMustBeBool, isPositive};
// Tests the whole number after conversion, so 2 and -1 both give true and 0 gives false.
constexpr ValueKind<bool> kWholeOrNil{sctIsNumberOrNil, kMustBeReal, [](int i) { return sctToInt(i) != 0; }};
// A switch that is kept as a factor: 2.5, 0.3 and -1 all become 1, and only zero becomes 0.
constexpr ValueKind<float> kOneOrZero{sctIsNumberOrNil, kMustBeBool,
                                      [](int i) { return sctToFloat(i) != 0.0f ? 1.0f : 0.0f; }};
// Makes a std::string of its own, so the static does not depend on text held by the script state.
// The empty text is stored like any other; named() is the way to leave a member alone.
constexpr ValueKind<std::string> String{sctIsString, kMustBeString, [](int i) { return std::string(sctToString(i)); }};
// The localized text is looked up at assignment, and the static keeps that text rather than the
// ID.
constexpr ValueKind<std::u16string> Text{sctIsString, kMustBeString,
                                         [](int i) { return Localizer::ConvertLocIDToLocalized(sctToString(i)); }};
// The script writes the name of an icon, but the member holds its index.
constexpr ValueKind<std::int32_t> Icon{sctIsString, "solSetTOIcon: Invalid type for tacticalIcon", toIconIndex};
constexpr ValueKind<std::string> Effect{sctIsString, kMustBeString, prepareEffect};
constexpr ValueKind<ManeuverList> kManeuvers{sctIsString, kMustBeString, toManeuvers};
constexpr ValueKind<vector4> Colour{sctIsColour, "Invalid type - must be colour", sctGetColour};

/// A variable that takes the name of something; the empty text leaves it as it is.
template <class Static, class Member, class LookUp>
void named(const ScriptClass<Static>& type, std::string_view field, Member member, LookUp lookUp) {
    // The lambda is kept and runs later, each time a script assigns, so it must capture member and
    // lookUp by copy: both are gone once named() returns.
    type.setter(field, [=](Static& object) {
        // String() still refuses a value that is not text. With "Fighter" the look-up runs and its
        // result is stored; with "" neither happens, and the member keeps its earlier value.
        if (const std::string name = String(); !name.empty())
            object.*member = lookUp(name);
    });
}

// Makes a look-up from a pointer to one of FamilyList's members, so one function serves every kind
// of family. The list is fetched at each assignment, not at registration, so the families need to
// be there only by the time a definition runs.
auto familyOf(FamilyList::FamilyKind FamilyList::*kind) {
    return [=](const std::string& name) { return (FamilyList::instance().*kind).getIndex(name); };
}

// For variables that keep the name itself but must not be wiped by an empty text, as they would be
// with String.
constexpr std::identity kAsItIs;

SMRepresentation representationFromName(const std::string& name) {
    static constexpr NamedValue<SMRepresentation> kNames[] = {
        {"Invisible", SMRepresentation::Invisible},
        {"Mesh", SMRepresentation::Mesh},
        {"SoftDot", SMRepresentation::SoftDot},
        {"HardDot", SMRepresentation::HardDot},
    };
    // The empty text does not get this far, because named() drops it first. Any other text must
    // match one of the names above.
    if (const auto representation = findByName(kNames, name))
        return *representation;
    // No return follows, so this function relies on definitionError not coming back.
    definitionError("Invalid SMRepresentation '%s'", name.c_str());
}

// The static keeps the pointer and not a copy, so the manager's parade data must stay in place for
// as long as the static is used.
const ParadeStaticData* findParade(const std::string& name) {
    return ParadeManager::instance().getParadeData(name);
}

// Needs a list that is already in ascending order and keeps it so: 200 put into 100, 300 lands
// between them. An equal value goes in after the one already there, so duplicates stay.
void insertSorted(std::vector<float>& list, float value) {
    list.insert(std::ranges::upper_bound(list, value), value);
}

/// The damage per second that kills a ship in that time, although it heals.
float damageRate(const ShipStatic& ship, float seconds) {
    // A time of zero or less means no damage at all, and it also keeps the division below from a
    // zero divisor.
    if (seconds <= 0.0f)
        return 0.0f;
    // The healing is added on top, so that the net loss empties the ship in time. With 1000
    // health, 10 seconds and a regentime of 100, the rate is 100 + 10 = 110 per second, of which
    // 10 are healed. A regentime of zero or less counts as no healing.
    return ship.maxhealth / seconds + (ship.regentime > 0.0f ? ship.maxhealth / ship.regentime : 0.0f);
}

// Registers the variables common to the classes that have SobStatic as their base, directly or
// through another class. What is added here can therefore be assigned in ship, missile, resource
// and cloud scripts alike.
void addSobClass() {
    using Static = SobStatic;
    const auto type = sctCreateClass<Static>("SobStatic");

    type.variable(FIELD(displayedName), Text.saying("solSetDisplayedName: Invalid type for displayedName"));
    type.variable(FIELD(sobDescription), Text);
    type.variable(FIELD(maxhealth), Real);
    type.variable(FIELD(regentime), Real);
    type.variable(FIELD(minRegenTime), Real);
    type.variable(FIELD(sobDieTime), Real);
    type.variable(FIELD(deadSobFadeTime), Real);

    // The script gives a family's name, and the member receives its index in the list of that
    // kind. The kind passed to familyOf must fit the member, since an index means nothing in
    // another list.
    named(type, FIELD(AttackFamily), familyOf(&FamilyList::attack));
    named(type, FIELD(BuildFamily), familyOf(&FamilyList::build));
    named(type, FIELD(DockFamily), familyOf(&FamilyList::dock));
    named(type, FIELD(AvoidanceFamily), familyOf(&FamilyList::avoidance));
    named(type, FIELD(CollisionFamily), familyOf(&FamilyList::collision));
    named(type, FIELD(DisplayFamily), familyOf(&FamilyList::display));
    named(type, FIELD(AutoFormationFamily), familyOf(&FamilyList::autoFormation));
    named(type, FIELD(ArmourFamily), familyOf(&FamilyList::armour));
    named(type, FIELD(UnitCapsFamily), familyOf(&FamilyList::unitCaps));
    named(type, FIELD(UnitCapsShipType), familyOf(&FamilyList::unitCapsShipType));

    type.variable(
        FIELD(alternativeHyperspaceV),
        String.saying("solSetAlternativeHyperspaceEffectV: Invalid type for alternative hyperspace effect visual"));
    type.variable(
        FIELD(alternativeHyperspaceA),
        String.saying("solSetAlternativeHyperspaceEffectA: Invalid type for alternative hyperspace effect audio"));
    type.variable(
        FIELD(alternativeHyperspaceTime),
        Real.saying("solSetAlternativeHyperspaceEffectTime: Invalid type for alternative hyperspace effect time"));

    type.variable(FIELD(nlips), Real);
    type.variable(FIELD(nlipsRange), Real);
    type.variable(FIELD(nlipsFar), Real);
    type.variable(FIELD(nlipsFarRange), Real);
    type.variable(FIELD(minLOD), Real);
    type.variable(FIELD(detailLevel), Real);
    type.variable(FIELD(goblinsStartFade), Real);
    type.variable(FIELD(goblinsOff), Real);
    type.variable(FIELD(meshRenderLimit), Real);
    type.variable(FIELD(dotRenderLimit), Real);
    // Assigning adds a distance instead of replacing the last one: upLOD = 300 followed by upLOD =
    // 100 leaves 100, 300. This is why it is a setter and not a variable.
    type.setter("upLOD", [](Static& sob) {
        // The last pair of parentheses does the reading; saying() only makes a kind with another
        // complaint.
        insertSorted(sob.upLOD, Real.saying("solSetUpLOD: Invalid type for add LOD up")());
    });
    type.setter("downLOD", [](Static& sob) { insertSorted(sob.downLOD, Real()); });
    type.variable(FIELD(battleScarMaxTriBase), kWholeNumber);
    type.variable(FIELD(battleScarMaxTriInc), kWholeNumber);
    // Unlike the flags below, this one is true for negative whole numbers too.
    type.variable(FIELD(visibleInSecondary), kWholeOrNil);
    type.variable(FIELD(alwaysInRenderList), kFlagOrNil.saying("solSetAlwaysInRenderList: Invalid type for bool"));
    type.variable(FIELD(canHaveFog), kFlagOrNil.saying("solSetCanHaveFog: Invalid type for set canHaveFog"));
    type.variable(FIELD(canHaveShadows), kFlagOrNil.saying("solSetCanHaveShadows: Invalid type for canHaveShadows"));
    type.variable(FIELD(canBlink), kFlagOrNil.saying("solSetCanBlink: Invalid type for canBlink"));

    type.variable(FIELD(TOIcon), Icon);
    type.variable(FIELD(TOScale), Real);
    type.variable(FIELD(TODistanceFade0), Real);
    type.variable(FIELD(TODistanceDisappear0), Real);
    type.variable(FIELD(TODistanceFade1), Real);
    type.variable(FIELD(TODistanceDisappear1), Real);
    type.variable(FIELD(TODistanceFade2), Real);
    type.variable(FIELD(TODistanceDisappear2), Real);
    type.variable(FIELD(TOGroupScale), Real);
    type.variable(FIELD(TOGroupMergeSize), Real);

    // Held as a float, but a whole number after its conversion.
    type.variable(FIELD(selectionPriority), kWholeReal);
    type.variable(FIELD(selectionLimit), Real);
    type.variable(FIELD(preciseSelectionLimit), Real);
    type.variable(FIELD(preciseATILimit), Real);
    type.variable(FIELD(selectionSizeMin), Real);
    type.variable(FIELD(selectionSizeMax), Real);
    type.variable(FIELD(mouseOverMinFadeSize), Real);
    type.variable(FIELD(mouseOverMaxFadeSize), Real);
    type.variable(FIELD(relativeMoveFactor), Real);
    type.variable(FIELD(minimumZoomFactor), Real);
    type.variable(FIELD(healthBarStyle), kWholeNumber);

    // An unknown name is a fatal error here, while the empty text leaves the representation as it
    // was.
    named(type, FIELD(SMRepresentation), representationFromName);
    type.variable(FIELD(SMHighlightDistMin), Real);
    type.variable(FIELD(SMHighlightDistMax), Real);
    type.variable(FIELD(blobName), Text.saying("solSetBlobName: Invalid type for blobName"));
    type.variable(FIELD(blobNamePriority), Real.saying("solSetBlobNamePriority: Invalid type for blobNamePriority"));
}

// Serves the body classes that have mass as their only variable of their own; all the others come
// from SobStatic.
template <class Static>
void addBodyClass(std::string_view name) {
    sctCreateClass<Static, SobStatic>(name).variable(FIELD(mass), Real);
}

// The moving parts of an object with a mesh. Times are stored as written, while speeds and angles
// are converted, so a value read back from the static need not equal the one in the script.
void addMeshClass() {
    using Static = SobWithMeshStatic;
    const auto type = sctCreateClass<Static, SobRigidBodyStatic>("SobWithMeshStatic");

    type.variable(FIELD(thrusterAccelTime), Real);
    type.variable(FIELD(mainEngineAccelTime), Real);
    type.variable(FIELD(rotationAccelTime), Real);
    type.variable(FIELD(thrusterBrakeTime), Real);
    type.variable(FIELD(mainEngineBrakeTime), Real);
    type.variable(FIELD(rotationBrakeTime), Real);
    type.variable(FIELD(thrusterMaxSpeed), Speed);
    type.variable(FIELD(mainEngineMaxSpeed), Speed);
    type.variable(FIELD(rotationMaxSpeed), kTurnSpeed);
    // Holds a cosine, not an angle, despite its name.
    type.variable(FIELD(accelerationAngle), kCosine.saying("solSetaccelerationAngle: Invalid type for Turn speed"));
    type.variable(FIELD(pixelColour), Colour);
    // The tumble values are written in degrees and held in radians.
    type.variable(FIELD(tumbleStaticX), kAngle);
    type.variable(FIELD(tumbleStaticY), kAngle);
    type.variable(FIELD(tumbleStaticZ), kAngle);
    type.variable(FIELD(tumbleDynamicX), kAngle);
    type.variable(FIELD(tumbleDynamicY), kAngle);
    type.variable(FIELD(tumbleDynamicZ), kAngle);
    type.variable(FIELD(tumbleSpecialDynamicX), kAngle);
    type.variable(FIELD(tumbleSpecialDynamicY), kAngle);
    type.variable(FIELD(tumbleSpecialDynamicZ), kAngle);
}

// A missile also takes the variables of SobWithMeshStatic, so its speeds and turning come from
// there; here are the ones for its flight, its target and its sub munitions.
void addMissileClass() {
    using Static = MissileStatic;
    const auto type = sctCreateClass<Static, SobWithMeshStatic>("MissileStatic");

    type.variable(FIELD(weaponName), String.saying("solSetMissileWeaponName: Invalid type for weapon name"));
    type.variable(FIELD(lifeTime), Real);
    type.variable(FIELD(launchTime), Real);
    type.variable(FIELD(detectionDistance), Real);
    type.variable(FIELD(proximityDetonationDist), Real);
    type.variable(FIELD(trackingSpeedMultiplier), Real);
    // Stored without conversion, unlike the tumble angles of the base class.
    type.variable(FIELD(tumbleSpeed), Real);
    type.variable(FIELD(slowdownFactor), Real);
    type.variable(FIELD(targetAngle), Tangent);
    type.variable(FIELD(spiralsPerSecondMin), Turns);
    type.variable(FIELD(spiralsPerSecondMax), Turns);
    // The base class binds the same script name to its own accelerationAngle. The missile's value
    // goes to a member with a different name, so FIELD, which takes both from one word, does not
    // fit here.
    type.variable("accelerationAngle", &Static::missileAccelerationAngle,
                  kCosine.saying("Cannot read the acceleration angle! Must be a real number"));
    type.variable(FIELD(subMunitionName), String.saying("solSetSubMunitionName: Invalid type for sub munition name"));
    // Zero is allowed; a negative count is refused.
    type.variable(FIELD(numberSubMunitions), Amount);
    type.variable(FIELD(clusterDistance), Real);
    type.variable(FIELD(clusterAngle), kAngle);
}

// Adds what only ships have. The kinds differ on purpose from line to line: some members hold
// names, others hold indices, pointers, cosines or rates worked out from what the script wrote.
void addShipClass() {
    using Static = ShipStatic;
    const auto type = sctCreateClass<Static, SobWithMeshStatic>("ShipStatic");

    type.variable(FIELD(SquadronSize), kSquadronCount);
    type.variable(FIELD(cohesiveSquad), Flag);
    type.variable(FIELD(buildCost), Amount);
    type.variable(FIELD(buildTime), Amount);
    // May be negative, unlike the cost and the time above.
    type.variable(FIELD(buildPriorityOrder),
                  kInteger.saying("solSetBuildPriorityOrder: Invalid type for priority order"));
    type.variable(FIELD(militaryUnit), Flag);
    type.variable(FIELD(isTransferable), Flag);
    type.variable(FIELD(shipHoldActive), Flag);
    type.variable(FIELD(nbRestrictedHardpoints), kInteger);
    type.variable(FIELD(fighterValue), kInteger);
    type.variable(FIELD(corvetteValue), kInteger);
    type.variable(FIELD(frigateValue), kInteger);
    type.variable(FIELD(neutralValue), kInteger);
    type.variable(FIELD(antiFighterValue), kInteger);
    type.variable(FIELD(antiCorvetteValue), kInteger);
    type.variable(FIELD(antiFrigateValue), kInteger);

    type.variable(FIELD(controllerType), String.saying("solSetControllerType: Invalid type for controller type"));
    type.variable(FIELD(thrusterUsage), Real);
    type.variable(FIELD(goalReachEpsilon), Real);
    type.variable(FIELD(slideMoveRange), Real);
    type.variable(FIELD(descendPitch), kAngle);
    type.variable(FIELD(maxBankingAmount), kAngle);
    // Shares the avoidance list with AvoidanceFamily, so the two indices can be compared with each
    // other.
    named(type, FIELD(MinimalFamilyToFindPathAround), familyOf(&FamilyList::avoidance));
    type.variable(FIELD(mirrorAngle), kCosine.saying("solSetmirrorAngle: Invalid type for Turn angle"));
    type.variable(FIELD(secondaryTurnAngle), kCosine.saying("solSetSecondaryTurnAngle: Invalid type for Turn angle"));
    // Each of these takes one text that may list several maneuvers.
    type.variable(FIELD(mirrorAboveManeuver), kManeuvers);
    type.variable(FIELD(mirrorBelowManeuver), kManeuvers);
    type.variable(FIELD(specialTurnLeftManeuver), kManeuvers);
    type.variable(FIELD(specialTurnRightManeuver), kManeuvers);
    type.variable(FIELD(specialTurnUpManeuver), kManeuvers);
    type.variable(FIELD(specialTurnDownManeuver), kManeuvers);

    // Formations are kept by name and are not looked up here, so a misspelt one is not noticed
    // while the script runs.
    named(type, FIELD(aggressiveFormation), kAsItIs);
    named(type, FIELD(defensiveFormation), kAsItIs);
    named(type, FIELD(passiveFormation), kAsItIs);
    // Unlike the formations, the parade is looked up at once and held as a pointer.
    named(type, FIELD(paradeData), findParade);
    type.variable(FIELD(formationSpacing), Real);
    type.variable(FIELD(swayUpdateTime), Real);
    type.variable(FIELD(swayOffsetRandomX), Real);
    type.variable(FIELD(swayOffsetRandomY), Real);
    type.variable(FIELD(swayOffsetRandomZ), Real);
    type.variable(FIELD(swayBobbingFactor), Real);
    type.variable(FIELD(swayRotateFactor), Real);

    named(type, FIELD(dockFormation), kAsItIs);
    named(type, FIELD(queueFormation), kAsItIs);
    named(type, FIELD(launchFormation), kAsItIs);
    type.variable(FIELD(dockTimeBetweenTwoFormations), Real);
    type.variable(FIELD(dockTimeBeforeStart), Real);
    type.variable(FIELD(launchTimeBetweenTwoFormations), Real);
    type.variable(FIELD(launchTimeBeforeStart), Real);
    type.variable(FIELD(dockQueueSelectionQueueMultiplier), Real);
    type.variable(FIELD(dockQueueSelectionOccupiedMultiplier), Real);
    type.variable(FIELD(dockNrOfShipsInDockFormation), kInteger);
    type.variable(FIELD(launchNrOfShipsInDockFormation), kInteger);
    type.variable(FIELD(dontDockWithOtherRaceShips), Flag);
    type.variable(FIELD(ignoreRaceWhenDocking), Flag);

    type.variable(FIELD(visualRange), Real);
    type.variable(FIELD(prmSensorRange), Real);
    type.variable(FIELD(secSensorRange), Real);
    type.variable(FIELD(detectionStrength), Real);
    type.variable(FIELD(retaliationRange), Real);
    type.variable(FIELD(retaliationDistanceFromGoal), Real);
    type.variable(FIELD(sideArmourDamage), Real);
    type.variable(FIELD(rearArmourDamage), Real);
    type.variable(FIELD(collisionMultiplier), Real);
    // Only the rate is kept, worked out from maxhealth and regentime as they are at this moment. A
    // script must assign those two first; changing them afterwards does not alter the rate. The
    // same holds for nebulaDamageTime.
    type.setter("dustCloudDamageTime", [](Static& ship) { ship.dustCloudDamageRate = damageRate(ship, Real()); });
    type.setter("nebulaDamageTime", [](Static& ship) { ship.nebulaDamageRate = damageRate(ship, Real()); });
    type.variable(FIELD(useTargetRandom), Flag);
    type.variable(FIELD(targetRandomPointXMin), Real);
    type.variable(FIELD(targetRandomPointXMax), Real);
    type.variable(FIELD(targetRandomPointYMin), Real);
    type.variable(FIELD(targetRandomPointYMax), Real);
    type.variable(FIELD(targetRandomPointZMin), Real);
    type.variable(FIELD(targetRandomPointZMax), Real);

    type.variable(FIELD(sobSpecialDieTime), Real);
    type.variable(FIELD(specialDeathSpeed), Real);
    type.variable(FIELD(chanceOfSpecialDeath), Real);
    // Holds just the name. solLoadShipDefinition loads the named ship once this script has ended,
    // and an empty text means that there is none.
    type.variable(FIELD(spawnShipOnDeath), String);
}

void addSubSystemClass() {
    using Static = SubSystemStatic;
    const auto type = sctCreateClass<Static, SobRigidBodyStatic>("SubSystemStatic");

    type.variable(FIELD(collateralDamage), Real);
    type.variable(FIELD(inactiveTimeAfterDamage), Real);
    type.variable(FIELD(activateHealthPercentage), Real);
    type.variable(FIELD(timeToBuild), Amount);
    type.variable(FIELD(costToBuild), Amount);
    type.variable(FIELD(isResearch), Flag);
    type.variable(FIELD(visible), Flag);
    type.variable(FIELD(innate), Flag);
    // The look-up also receives the module's own name, which is set before the script runs because
    // the path of the script is built from it.
    type.setter("type",
                [](Static& module) { module.subSystemType = SubSystemType::typeFromName(String(), module.name); });
    // A setter, so that the text and its identifier change together; assigning the text alone
    // would leave an old typeStringId behind.
    type.setter("typeString", [](Static& module) {
        module.typeString = String();
        module.typeStringId = VkrIdentify::getSobId(module.typeString);
    });
}

void addResourceClasses() {
    using Static = ResourceStatic;
    const auto type = sctCreateClass<Static, SobRigidBodyStatic>("ResourceStatic");

    type.variable(FIELD(resourceValue), kWholeNumber);
    type.variable(FIELD(blobRadius), Real);
    type.variable(FIELD(pixelSize), Real);
    type.variable(FIELD(pixelColour), Colour);
    type.variable(FIELD(pixelColourDepleted), Colour);
    type.variable(FIELD(maxVelocity), Real);
    type.variable(FIELD(maxAngularVelocity), Real);
    type.variable(FIELD(linearFriction), Real);
    type.variable(FIELD(angularFriction), Real);

    // Has no variables of its own; an asteroid script uses those of ResourceStatic and its bases.
    sctCreateClass<AsteroidStatic, Static>("AsteroidStatic");
    sctCreateClass<SalvageStatic, Static>("SalvageStatic")
        .variable("salvageSpeedFraction", &SalvageStatic::salvageSpeedFraction, Real);
}

void addDustCloudClass() {
    using Static = DustCloudStatic;
    const auto type = sctCreateClass<Static, SobStatic>("DustCloudStatic");

    type.variable(FIELD(chargeable), kFlagOrNil);
    // Assigning the name also preloads the effect if the hook is set, so the cost falls in
    // loading.
    type.variable(FIELD(lightningEffectName), Effect);
    type.variable(FIELD(chargedLightningEffectName), Effect);
    // Only a switch here: a script's 0.5 is stored as 1. The variable of the same name in
    // NebulaStatic keeps the number as written.
    type.variable(FIELD(damageMultiplier), kOneOrZero);
}

void addPebbleClass() {
    using Static = PebbleStatic;
    const auto type = sctCreateClass<Static, SobStatic>("PebbleStatic");

    type.variable(FIELD(pixelColour), Colour);
    type.variable(FIELD(pixelSize), Real);
    type.variable(FIELD(SMFadeDistance), Real);
    type.variable(FIELD(SMFadeMinAlpha), Real);
    type.variable(FIELD(SMPixelSize), Real);
}

}  // namespace

// Each base class is registered before the classes that name it as their base. Keep that order
// when adding one: a class derived from SobWithMeshStatic belongs after addMeshClass().
void solRegisterClasses() {
    addSobClass();
    addBodyClass<SobRigidBodyStatic>("SobRigidBodyStatic");
    addBodyClass<SobPointMassStatic>("SobPointMassStatic");
    addMeshClass();
    addMissileClass();
    addShipClass();
    addSubSystemClass();
    addResourceClasses();
    addDustCloudClass();
    sctCreateClass<CloudStatic, SobStatic>("CloudStatic");
    addPebbleClass();
    sctCreateClass<NebulaStatic, SobWithMeshStatic>("NebulaStatic")
        .variable("damageMultiplier", &NebulaStatic::damageMultiplier, Real);
    // Has neither a base nor variables: a weapon is no SobStatic, and a script cannot assign to
    // its members through this class.
    sctCreateClass<WeaponStatic>("WeaponStatic");
}
