/*
 * Writes small definition scripts, loads them and compares the resulting types with what the
 * scripts said, for ships, missiles, nebulae and subsystems. A script sets variables and calls
 * functions on the type being defined; the loader converts the values, derives further ones and
 * looks up by name the models, weapons and other types it mentions. Mistakes fall into two groups:
 * some are fatal and leave no type behind, others are reported with their line and the load goes
 * on. The last tests change a file and load it again, where the existing type object must stay in
 * place because others hold references to it.
 */
#include "Command/Attack/AttackCommandStaticInfo.h"
#include "Command/Hyperspace/HyperSpaceCommand.h"
#include "Command/Latch/RepairByLatchingCommand.h"
#include "Command/Latch/ResourceCommand.h"
#include "Command/Move/MoveToSobCommand.h"
#include "Rules/Players/FamilyList.h"
#include "Rules/Production/BuildQueueStatic.h"
#include "Rules/Subsystems/HardPointStatic.h"
#include "Rules/Subsystems/SubSystemStatic.h"
#include "Script/ObjectDefinitions/DefinitionLoader.h"
#include "Ship/Abilities/AbilityStatics.h"
#include "Ship/Hold/ShipHoldStatic.h"
#include "Ship/MissileStatic.h"
#include "Sim/Tuning/ITweak.h"
#include "Sim/VkrIdentify.h"
#include "Sob/Environment/EnvironmentStatics.h"
#include "Support/Game/DefinitionTest.h"
#include "Support/MathMatchers.h"

using testing::ElementsAre;
using testing::Pair;
using testing::UnorderedElementsAre;

using ObjectDefinition = DefinitionTest;

// Numbers for whole fields are cut, not rounded: 12.9 becomes 12 and 7.9 becomes 7. The two flags
// given 0.5 differ in kind: one is true for anything but zero, the other is cut to 0 first and
// ends up false.
TEST_F(ObjectDefinition, VariablesAreConvertedByTheirKind) {
    const ShipStatic& ship = defineShip(R"(
        ship.buildCost = 12.9  ship.buildTime = 3.7  ship.selectionPriority = 7.9
        ship.militaryUnit = 0.5  ship.visibleInSecondary = 0.5  ship.canBlink = nil
        ship.dockFormation = ""  ship.AttackFamily = ""  ship.ArmourFamily = "heavy"
        ship.upLOD = 300  ship.upLOD = 100  ship.upLOD = 200
        ship.pixelColour = {1, 0.5, 0, 1}  ship.mirrorAngle = 60  ship.descendPitch = 90
        ship.thrusterMaxSpeed = 300  ship.displayedName = "$61000"  ship.SMRepresentation = "SoftDot"
        ship.mirrorAboveManeuver = "None,, None"
        ship.maxhealth = 1000  ship.nebulaDamageTime = 10  ship.regentime = 100  ship.dustCloudDamageTime = 10
        ship.noSuchVariable = 1
        if ship.buildCost then ship.buildCost = 0 end)");

    EXPECT_EQ(ship.buildCost, 12);
    EXPECT_EQ(ship.buildTime, 3);
    EXPECT_EQ(ship.selectionPriority, 7.0f);
    EXPECT_TRUE(ship.militaryUnit);
    EXPECT_FALSE(ship.visibleInSecondary || ship.canBlink);
    // An empty text leaves the default formation in place. For the attack family it means none,
    // which turns fatal only when the family is asked for.
    EXPECT_EQ(ship.dockFormation, "delta");
    EXPECT_FATAL(ship.getAttackFamily(), "Could not find an attack family for ship name TYPE1");
    EXPECT_EQ(ship.getArmourFamilyEntry().name, "HEAVY");
    // Assigning to this variable adds a value instead of replacing it, and the list is kept
    // sorted, so 300, 100, 200 reads 100, 200, 300.
    EXPECT_THAT(ship.upLOD, ElementsAre(100, 200, 300));
    EXPECT_EQ(ship.pixelColour, vector4(1, 0.5f, 0, 1));
    // This angle is stored as its cosine, 0.5 for 60 degrees, while the pitch on the next line is
    // stored in radians.
    EXPECT_FLOAT_EQ(ship.mirrorAngle, 0.5f);
    EXPECT_FLOAT_EQ(ship.descendPitch, kHalfPi);
    EXPECT_FLOAT_EQ(ship.thrusterMaxSpeed, 300 / ITweak::i()->formation.velocityMultiplier);
    EXPECT_EQ(ship.displayedName, u"Scout");
    EXPECT_EQ(ship.SMRepresentation, SMRepresentation::SoftDot);
    // The empty part between the two commas is skipped, so two entries remain, not three.
    EXPECT_THAT(ship.mirrorAboveManeuver, ElementsAre(kNoFlightManeuver, kNoFlightManeuver));
    // 1000 health over 10 gives 100. The dust rate also makes up for the ship's own repair, 1000
    // over 100, and so comes to 110.
    EXPECT_EQ(ship.nebulaDamageRate, 100.0f);
    EXPECT_EQ(ship.dustCloudDamageRate, 110.0f);
}

// The list comes in groups of number, path and text. Entries 0 and 3 lie in the data folder; entry
// 1 names another root and entry 2 climbs out with "..", so both are left out while the rest still
// load.
TEST_F(ObjectDefinition, AShipNamesOnlySoundsOfTheData) {
    const ShipStatic& ship = defineShip(R"(
        loadShipPatchList(ship, "", 0, "sfx/engine_loop", "", 1, "player:secret", "", 2, "data:../secret", "",
                          3, "data:sound/sfx/hit", ""))");
    EXPECT_THAT(ship.shipPatchList, ElementsAre(testing::Key(0), testing::Key(3)));
}

// Base and derived class both have a variable under the script name accelerationAngle. The value
// must reach the missile's own, as the cosine of 60 degrees, and leave the base's at 0.
TEST_F(ObjectDefinition, ADerivedClassHidesTheVariableOfItsBase) {
    write(SobType::Missile, "Dart", "miss",
          "m = StartMissileConfig() m.accelerationAngle = 60 m.targetAngle = 45 m.spiralsPerSecondMax = 2");
    const MissileStatic* dart = MissileStatic::find("Dart");
    ASSERT_TRUE(dart);
    EXPECT_FLOAT_EQ(dart->missileAccelerationAngle, 0.5f);
    EXPECT_EQ(dart->accelerationAngle, 0.0f);
    // Stored as a tangent, which is 1 at 45 degrees. The spirals below turn into radians, 2 * 2 pi
    // per second.
    EXPECT_FLOAT_EQ(dart->targetAngle, 1.0f);
    EXPECT_FLOAT_EQ(dart->spiralsPerSecondMax, 2 * kTwoPi);
}

TEST_F(ObjectDefinition, MistakesAreFatalAndLeaveNoType) {
    // Each statement runs alone in a ship's script and must stop the load with its message. The
    // 1e40 near the end is a valid number to the script but too large for a float.
    const std::pair<const char*, const char*> cases[] = {
        {"ship.buildCost = '12'", "Invalid type - must be udword"},
        {"ship.maxhealth = nil", "Invalid type - must be real number"},
        {"ship.AttackFamily = 5", "Invalid type - must be string"},
        {"ship.AttackFamily = 'Whale'", "could not find family Whale"},
        {"ship.pixelColour = 'red'", "Invalid type - must be colour"},
        {"ship.SMRepresentation = 'mesh'", "Invalid SMRepresentation 'mesh'"},
        {"LoadModel({})", "solLoadModel: Invalid type for class pointer"},
        {"StartPebbleConfig()", "another kind of definition file"},
        {"setMiscValues(nil, 1, 1)", "another kind of definition file"},
        {"StartSubSystemWeaponConfig(ship, 'Autogun', 'Gun1')", "Invalid type for class pointer"},
        {"StartShipWeaponConfig(ship, 'Autogun', 'Gun1', '')", "Cannot find the Gun1_Position joint in weapon Autogun"},
        {"StartShipWeaponConfig(ship, 'Nothing', 'Gun1', '')", "WeaponStatic file 'Nothing' not loaded"},
        {"StartShipHardPointConfig(ship, 'A', 'Keel')", "Cannot find the Keel_Position joint in the hardpoint"},
        {"addAbility(ship, 'Harvest', 1, 200, 'fast', 0)", "addAbility Harvest - incorrect parameter list"},
        {"addAbility(ship, 'RepairCommand', 1, 0, 5, 7)", "Argument 6 must be a table"},
        {"AddShipAbility(ship, 'Fly', 1, 'ThisShipOnly', 0)", "Unidentified Ability Type 'Fly'"},
        {"AddShipMultiplier(ship, 'Speed', 'Near', 'None', 1, 1, 0)", "Unidentified Influence Type 'Near'"},
        {"SpawnSalvageOnDeath(ship, 'Salvage_Small', 1, 1, 0, 'up')", "Invalid type for the position Y"},
        {"addAbility(ship, 'GuardCommand', 1, 1e40, 0)", "1e+40 is no number that the game can hold"},
        {"addAbility(ship, 'GuardCommand', 1, 'inf', 0)", "inf is no number that the game can hold"},
    };
    for (const auto& [statement, message] : cases)
        EXPECT_FATAL(defineShip(statement), message) << statement;

    // After all the failures above, no half-built ship may remain among the known types.
    EXPECT_THAT(SobStatic::getAll(), testing::Each(testing::Field(&SobStatic::type, testing::Ne(SobType::Ship))));
    EXPECT_FATAL(defineShip("\nship.mass = 'heavy'"), ".ship:3");
    // A weapon that does not load is told with the line of the ship's file that names it.
    EXPECT_FATAL(defineShip("\nStartShipWeaponConfig(ship, 'Nothing', 'Gun1', '')"), "not loaded!\n    at data:Ship");
    EXPECT_FATAL(defineShip("\nStartShipWeaponConfig(ship, 'Nothing', 'Gun1', '')"), ".ship:3");
}

// Unlike the mistakes above, an error raised by the script itself is not fatal: the type is
// missing and the report names file and line.
TEST_F(ObjectDefinition, AScriptErrorIsReportedWithItsLine) {
    writeShip("Broken", "\nnoSuchFunction()");
    EXPECT_FALSE(ShipStatic::find("Broken"));
    EXPECT_TRUE(game.reports.contains("data:Ship/Broken/Broken.ship:3"));
}

TEST_F(ObjectDefinition, AMisspeltVariableIsToldWithItsLineAndChangesNothing) {
    writeShip("Typo", "ship.buildCost = 300\nship.buildCots = 650\nship.buildTime = 20");
    const ShipStatic* ship = ShipStatic::find("Typo");
    ASSERT_TRUE(ship);
    // The line after the misspelt one still took effect, so the mistake costs just its own line.
    EXPECT_EQ(std::pair(ship->buildCost, ship->buildTime), std::pair(300, 20));
    ASSERT_EQ(game.reports.warnings.size(), 1u);
    EXPECT_THAT(game.reports.warnings[0], testing::HasSubstr("'buildCots' is no variable of ShipStatic"));
    EXPECT_THAT(game.reports.warnings[0], testing::HasSubstr("at data:Ship/Typo/Typo.ship:3"));
}

// Hull asks for a model that exists and must stay silent, which is why exactly two warnings are
// expected. The other two types load all the same, just without a mesh.
TEST_F(ObjectDefinition, AModelThatIsAskedForAndMissingIsToldWithItsPath) {
    writeShip("Hull", "LoadSharedModel(ship, 'Kor_Scout')");
    writeShip("Misnamed", "\nLoadSharedModel(ship, 'Kor_Scot')");
    writeShip("Unmodelled", "LoadModel(ship)");
    for (const char* name : {"Hull", "Misnamed", "Unmodelled"})
        ASSERT_TRUE(ShipStatic::find(name)) << name;
    EXPECT_TRUE(ShipStatic::find("Hull")->getMesh());
    EXPECT_FALSE(ShipStatic::find("Misnamed")->getMesh());
    ASSERT_EQ(game.reports.warnings.size(), 2u);
    EXPECT_THAT(game.reports.warnings[0],
                testing::HasSubstr("MISNAMED has no model: there is no data:Ship\\KOR_SCOT\\KOR_SCOT.vkm"));
    EXPECT_THAT(game.reports.warnings[0], testing::HasSubstr("at data:Ship/Misnamed/Misnamed.ship:3"));
    // LoadModel() is given no model name, so the path is built from the ship's own.
    EXPECT_THAT(game.reports.warnings[1], testing::HasSubstr("UNMODELLED.vkm"));
}

// Each line fills one record, and lines with an unknown ability or shield do not stop the others.
// The nil in the last call stands for the ship being defined.
TEST_F(ObjectDefinition, AbilitiesFillTheirRecords) {
    const ShipStatic& ship = defineShip(R"(
        addAbility(ship, "harvest", 0, 200.7, 8, 0)
        addAbility(ship, "Juggle", 1)
        addAbility(ship, "MoveCommand", 1, 1)
        addAbility(ship, "CanAttack", 1, 3, 1, 0, 0.5, 0.9, "Frigate, Fighter", "JustShoot", {Corvette = "DogFight"})
        addAbility(ship, "HyperSpaceCommand", 1, 1, 2, 3, 4, 5)
        addAbility(ship, "RepairCommand", 1, 99, 40, {Corvette = 15})
        addAbility(ship, "ShipHold", 1, 60, 4, "Bay", "Fighter, Corvette", 25, {Corvette = 70})
        addAbility(ship, "CanBuildShips", 1, "Frigate")
        addAbility(ship, "CloakAbility", 1, 1, 2, 3, 4, 5, 6, 7)
        addAbility(ship, "DefenseFieldShieldAbility", 1, 500, 1, 0.25)
        addAbility(ship, "CanBeCaptured", 40, 0.3)
        addShield(ship, "emp", 30, 20)
        addShield(ship, "Laser", 99, 99)
        AddShipMultiplier(nil, "speed", "OwnShipsWithinRadius", "Linear", 1.5, 0.5, 800))");
    const FamilyList& families = FamilyList::instance();
    // Each kind of family has a list and indices of its own, so the hold and repair checks use
    // dock indices while the attack checks look theirs up among the attack families.
    const std::int32_t fighter = families.dock.getIndex("Fighter"), corvette = families.dock.getIndex("Corvette");

    // The 0 after the name switches harvesting off, yet its record is still filled, with 200.7 cut
    // to 200.
    EXPECT_FALSE(ship.abilities[AB_Harvest]);
    EXPECT_TRUE(ship.abilities[AB_Move] && ship.abilities[AB_AcceptDocking] && ship.shipHoldActive);
    EXPECT_EQ(ship.getCommandInfo<ResourceCommandStaticInfo>()->capacity, 200);
    EXPECT_TRUE(ship.getCommandInfo<MoveToSobCommandStaticInfo>()->moveDeactivatesAbilities);
    EXPECT_TRUE(ship.getCommandStaticInfo(CommandType::AttackMove));

    const auto& attack = *ship.getCommandInfo<AttackCommandStaticInfo>();
    // The priority is the place in the list, so Frigate, named first, gets 0 and Fighter gets 1.
    EXPECT_THAT(attack.familyPriority, UnorderedElementsAre(Pair(families.attack.getIndex("Frigate"), 0),
                                                            Pair(families.attack.getIndex("Fighter"), 1)));
    EXPECT_THAT(attack.attackStyleByFamily, ElementsAre(testing::Key(families.attack.getIndex("Corvette"))));
    EXPECT_EQ(ship.getCommandInfo<HyperSpaceCommandStaticInfo>()->maxCost, 3.0f);
    // The plain number is the rate for families that the table does not name: 40 for fighters, but
    // 15 for corvettes. The hold's rates further down work the same way.
    EXPECT_EQ(ship.getCommandInfo<RepairByLatchingCommandStaticInfo>()->getRepairRate(fighter), 40.0f);
    EXPECT_EQ(ship.getCommandInfo<RepairByLatchingCommandStaticInfo>()->getRepairRate(corvette), 15.0f);
    EXPECT_THAT(ship.shipHoldStatic->acceptedDockFamilies, UnorderedElementsAre(fighter, corvette));
    EXPECT_EQ(ship.shipHoldStatic->repairRateFor(corvette), 70.0f);
    EXPECT_THAT(ship.builderStatic->buildFamilies, ElementsAre(families.build.getIndex("Frigate")));
    EXPECT_TRUE(game.reports.contains("does not specify which display families"));
    EXPECT_EQ(ship.cloakStatic->reserve, 7.0f);
    EXPECT_EQ(ship.defenseFieldShieldStatic->modifierEffects.size(), 1u);

    // This ship loads no model and so has no capture points, hence the capture record is removed
    // again and the loss is reported.
    EXPECT_FALSE(ship.captureStatic);
    EXPECT_TRUE(game.reports.contains("is marked as captureable in the shiptuning but has no capture points!"));
    EXPECT_THAT(ship.shieldMax, ElementsAre(0, 30));
    EXPECT_TRUE(game.reports.contains("Unknown shield type 'Laser'"));

    // The cast to a reference throws if the effect is of another kind, so the test fails there
    // instead of reading wrong fields.
    const auto& effect = dynamic_cast<const ModifierMultiplier&>(*ship.modifierEffects.at(0));
    EXPECT_EQ(std::tuple(effect.type, effect.relation, effect.multLow, effect.radius),
              std::tuple(MultiplierType::Speed, ActivityRelation::Linear, 0.5f, 800.0f));
}

TEST_F(ObjectDefinition, ANebulaReachesOnlyTheShipsInsideIt) {
    write(SobType::Nebula, "Wide", "nebula", "AddNebulaAbility(nil, 'Move', 0, 'OwnShipsWithinRadius', 9)");
    // The mistake surfaces here, when the type is loaded, and not when its file is written.
    EXPECT_FATAL(SobStatic::findOrLoad(SobType::Nebula, "Wide"), "Abilities: Nebula's only support");
}

TEST_F(ObjectDefinition, AHardpointTakesTheTypeOfItsDefaultSubsystem) {
    write(SobType::SubSystem, "Lab", "subs",
          "lab = StartSubSystemConfig() lab.type = 'system' lab.typeString = 'Science' lab.maxhealth = 5");
    // The script declares the hardpoint as a Weapon, but its default subsystem Lab is a system and
    // decides the type. The empty name ends the list of fitting subsystems, so "Late" behind it is
    // not taken.
    const ShipStatic& ship = defineShip(R"(
        LoadSharedModel(ship, "Kor_Carrier")
        StartShipHardPointConfig(ship, "Left", "Module1", "Weapon", "Generic", "Destroyable", "Lab", "Forge", "", "Late"))");

    const HardPointStatic& hardpoint = *ship.hardpoints.at(0);
    EXPECT_EQ(hardpoint.type, SubSystemType::Type::System);
    EXPECT_EQ(hardpoint.hardpointType, HardpointType::Destroyable);
    EXPECT_THAT(hardpoint.fittingSubSystemIds, ElementsAre(VkrIdentify::hash("Lab"), VkrIdentify::hash("Forge")));
    // A determinant of 1 means that the orientation only turns and neither scales nor mirrors.
    EXPECT_NEAR(hardpoint.orientation.determinant(), 1.0f, 1e-4f);
    EXPECT_EQ(SubSystemStatic::find("lab")->typeStringId, VkrIdentify::hash("Science"));
    EXPECT_EQ(SobStatic::findOrLoadById(SobType::SubSystem, hardpoint.defaultSubSystemId)->maxhealth, 5.0f);
    // The same id must not find anything when a ship is asked for, since the kind is part of the
    // lookup.
    EXPECT_FALSE(SobStatic::findOrLoadById(SobType::Ship, hardpoint.defaultSubSystemId));
}

TEST_F(ObjectDefinition, ATypeThatFailedToLoadIsTriedAgainByAnyOfItsNames) {
    writeShip("Late", "oops()");
    // A failed load must not be remembered as final, or the corrected file below would never be
    // read.
    EXPECT_FALSE(ShipStatic::find("Late"));
    EXPECT_FALSE(SobStatic::findInTypes("LATE", sobTypeMask(SobType::Ship)));

    writeShip("Late", "ship.buildCost = 3");
    const ShipStatic* late = ShipStatic::find("late");
    ASSERT_TRUE(late);
    EXPECT_EQ(late->buildCost, 3);
    EXPECT_EQ(ShipStatic::find("LATE"), late);
    // This lookup takes a mask of kinds and finds the ship if its kind is among them. It compares
    // the name exactly, whereas find() accepts any case.
    EXPECT_EQ(SobStatic::findInTypes("LATE", sobTypeMask(SobType::Missile) | sobTypeMask(SobType::Ship)), late);
    EXPECT_FALSE(SobStatic::findInTypes("LATE", sobTypeMask(SobType::Missile)));
    EXPECT_FALSE(SobStatic::findInTypes("Late", sobTypeMask(SobType::Ship))) << "kept in capitals";
}

// Each ship names the other, so loading must not go round in circles. Hen's ability is given to
// nil, the type being defined, and must land on Hen and not on Egg, which is loaded along with it.
TEST_F(ObjectDefinition, ShipsMayBeEachOthersWrecks) {
    writeShip("Hen",
              "ship.spawnShipOnDeath = 'Egg' ship.buildCost = 7 AddShipAbility(nil, 'Move', 0, 'ThisShipOnly', 0)");
    writeShip("Egg", "ship.spawnShipOnDeath = 'Hen'");

    const ShipStatic* hen = ShipStatic::find("Hen");
    const auto* egg = static_cast<ShipStatic*>(SobStatic::findInTypes("EGG", sobTypeMask(SobType::Ship)));
    ASSERT_TRUE(hen && egg);
    EXPECT_EQ(hen->buildCost, 7);
    EXPECT_EQ(hen->modifierEffects.size(), 1u);
    EXPECT_TRUE(egg->modifierEffects.empty());
    EXPECT_TRUE(hen->sameRaceForDocking(*egg));
}

TEST_F(ObjectDefinition, AReloadReplacesListsKeepsTheRestAndSurvivesAMistake) {
    const std::string armed =
        "LoadSharedModel(ship, 'Kor_Scout') ship.upLOD = 5 StartShipWeaponConfig(ship, 'Autogun', 'Gun1', 'Fire') ";
    writeShip("Tuned", armed + "ship.buildCost = 5 ship.buildTime = 6");
    const ShipStatic& ship = *ShipStatic::find("Tuned");
    // Held across the reloads, as a ship in play would hold it: the slot must be updated in place,
    // not replaced.
    const WeaponSlotStatic& mountInUse = *ship.weaponSlots->slots.at(0);

    writeShip("Tuned", armed + "ship.buildCost = 50");
    solReloadChangedDefinitions();
    // The new file does not mention the build time, so the earlier 6 stays.
    EXPECT_EQ(std::pair(ship.buildCost, ship.buildTime), std::pair(50, 6));
    EXPECT_EQ(mountInUse.fireEvent, "Fire");

    // The cost is set before the error, yet 500 must not show: a script that fails its trial run
    // never touches the type.
    writeShip("Tuned", "ship.buildCost = 500 oops()");
    solReloadChangedDefinitions();
    EXPECT_EQ(ShipStatic::find("Tuned"), &ship);
    EXPECT_EQ(ship.buildCost, 50);
    // Each run adds one value to this list, so without clearing it on a reload it would hold more
    // than one.
    EXPECT_EQ(ship.upLOD.size(), 1u);
    EXPECT_EQ(ship.weaponSlots->slots.size(), 1u);
}

// The run on the type itself may fail where its trial passed: this script counts its runs in the globals that ship
// scripts share, and the reload's own run, its second, stops. The type keeps what ran, finished as a whole run is, so
// that an ability that its model cannot offer is taken away again.
TEST_F(ObjectDefinition, AReloadThatFailsAfterItsTrialKeepsWhatRanFinished) {
    writeShip("Flaky", "LoadSharedModel(ship, 'Kor_Scout') ship.buildCost = 5");
    const ShipStatic& ship = *ShipStatic::find("Flaky");
    // The count starts at the trial, because the file loaded first does not touch it. The trial is
    // run 1 and passes; the run on the type is run 2 and stops after cost and ability were set.
    writeShip("Flaky", R"(
        flakyRuns = (flakyRuns or 0) + 1
        LoadSharedModel(ship, 'Kor_Scout') ship.buildCost = 50 addAbility(ship, 'CanBeCaptured', 40, 0.3)
        if flakyRuns == 2 then oops() end)");
    solReloadChangedDefinitions();
    EXPECT_EQ(ShipStatic::find("Flaky"), &ship);
    EXPECT_EQ(ship.buildCost, 50);
    // The scout's model has no capture points, so the finishing work must have run even though the
    // script broke off.
    EXPECT_FALSE(ship.captureStatic);
}
