/*
 * Checks the border between Lua and the computer player from both sides: the functions its own
 * script may call, the globals it reads back as tuning, and the CPU_ functions with which a
 * mission script steers it. Most checks put an expression through ask() and compare the number
 * that comes back. Several answers are often added into one expression, with the expected sum
 * chosen to match the answers wanted from each.
 */
#include "CPUPlayer/CpuDebugText.h"
#include "CpuTest.h"
#include "Orvask/FilePath.h"

using CpuScript = CpuTest;

TEST_F(CpuScript, WithoutOninitTheGameDoesNotStart) {
    game.writeData("ai/default.lua", "x = 1");
    game.setup.humans = 1;
    // Announced before the start, since the report comes while start() runs.
    game.expectReport("oninit() function was not found");
    EXPECT_ANY_THROW(game.start());
}

TEST_F(CpuScript, AsksAboutClassesAndPlayers) {
    startPassive();
    spawnMany(2, "Drk_Fighter", kCpu, {20000, 0, 0});
    game.spawn("Drk_Collector", kCpu, {20000, 0, 2000});
    game.spawn("Kor_Corvette", kHuman, {-20000, 0, 0});
    game.run(3s);

    // The spawned squadrons give the totals: two fighters, a collector and a corvette make a
    // population of 4, of which the 2 fighters are the computer's military. Odd arguments such as
    // class 99, type 999 or player 5 must give a plain answer and not a script error.
    const std::pair<const char*, double> cases[] = {
        {"isOfClass(DRK_MOTHERSHIP, eMotherShip)", 1},
        {"isOfClass(DRK_FIGHTER, 99) + classSize(99) + classAt(eScout, 99)", 0},
        {"numActiveOfClass(1, eFighter)", 2},
        {"numActiveOfClass(77, eFighter)", 0},
        {"PlayersAlive(player_all)", 2},
        {"PlayersPopulation(player_all, player_total)", 4},
        {"PlayersPopulation(player_all, 7)", 1},
        {"PlayersPopulation(5, player_total)", 0},
        {"PlayersMilitaryPopulation(player_ally, player_max)", 2},
        {"PlayersUnitTypeCount(player_enemy, player_total, eCorvette)", 1},
        {"PlayersMilitary_Fighter(1, player_max)", 20},
        {"PlayersMilitary_Threat(player_enemy, player_min)", (20 - 15) + 4 - 12},
        {"Player_IsEnemy(0) - Player_IsEnemy(Player_Self()) - Player_IsEnemy(9)", 1},
        {"GetChosenEnemy()", -1},
        {"Rand(0)", 0},
        {"BuildShipAt(3) + CarrierAt(0) + BuildShipType(999) + CollectorsAtBlob(999)", 0},
    };
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(ask(expression), expected) << expression;

    // Level 3 is refused and leaves the 0 set before it. The traced text holds a %s to show that
    // it is written as it stands and not taken as a format.
    run("setLevelOfDifficulty(0) setLevelOfDifficulty(3) aitrace('100%s')");
    EXPECT_EQ(ask("getLevelOfDifficulty() + g_LOD"), 0);
    EXPECT_THAT(FilePath::ReadTextFile("log:AILog1.txt").value_or(""), testing::HasSubstr(" 0: 0: 2(1): 100%s"));
}

// The script keeps how it spells each name it has asked for, never what the name stands for: a global set anew, or
// a race's prefix changed by a mission, is read as it is now.
TEST_F(CpuScript, FindsTypesByNameAndRaceAsTheyStandNow) {
    startPassive();
    // Names that are not found are asked for twice in one expression, so that the second answer,
    // which may come from what was kept, is a miss too. 0/0 is not a number and equals nothing,
    // itself included, so nothing kept under it could be found again.
    const std::pair<const char*, double> cases[] = {
        {"idOf('drk_Fighter') - DRK_FIGHTER", 0},
        {"idOf('Drk_Fighter') - idOf('DRK_FIGHTER')", 0},
        {"ownShip('Fighter') - DRK_FIGHTER", 0},
        {"ownShip('Fighter') - ownShip('fighter')", 0},
        {"(idOf('NoSuchThing') and 1 or 0) + (idOf('NoSuchThing') and 1 or 0)", 0},
        {"(ownShip('NoSuchThing') and 1 or 0) + (ownShip('NoSuchThing') and 1 or 0)", 0},
        {"(idOf(0/0) and 1 or 0) + (ownShip(0/0) and 1 or 0) + (idOf(0/0) and 1 or 0)", 0},
    };
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(ask(expression), expected) << expression;

    // What it keeps is no state of the game: the save is the same whether or not it has asked.
    const std::string saved = cpu().common().lua.SaveGlobals();
    run("idOf('Kor_Scout') ownShip('Carrier') ownShip('NoSuchThing')");
    EXPECT_EQ(cpu().common().lua.SaveGlobals(), saved);

    run("NEWTYPE = 5");
    EXPECT_EQ(ask("idOf('NewType')"), 5);
    run("NEWTYPE = 6");
    EXPECT_EQ(ask("idOf('NewType')"), 6);
    run("NEWTYPE = nil");
    // A miss is nil, which ask() cannot read as a number, so the expression turns it into 0.
    EXPECT_EQ(ask("idOf('NewType') and 1 or 0"), 0);

    run("RacePrefixes[getRace()] = 'KOR_'");
    EXPECT_EQ(ask("ownShip('Fighter') - KOR_FIGHTER"), 0);
    // With no prefix for the race a name is looked up just as given: the full 'Drk_Fighter' is
    // found, the bare 'Fighter' is not.
    run("RacePrefixes[getRace()] = nil");
    EXPECT_EQ(ask("ownShip('Drk_Fighter') - DRK_FIGHTER"), 0);
    EXPECT_EQ(ask("ownShip('Fighter') and 1 or 0"), 0);

    // A mission may give it a lookup of its own, which the race's names then go through.
    run("function idOf(name) return strlen(name) end");
    // The prefix is still gone, so the new idOf gets 'Fighter' alone, 7 letters.
    EXPECT_EQ(ask("ownShip('Fighter')"), 7);
}

TEST_F(CpuScript, ChoosesAmongTheMostWantedThatCanBeBuilt) {
    startPassive();
    game.spawn("Drk_Mothership", kCpu);
    game.run(2s);
    // The destroyer has the highest demand but cannot be built here, so the fighter's 5 leads. The
    // scout is 0.5 behind, too far for the default range, and comes in only when the range is
    // widened; the refinery's negative demand keeps it out even then.
    run("ShipDemandSet(DRK_FIGHTER, 5) ShipDemandAdd(DRK_SCOUT, 4.5) ShipDemandSet(DRK_DESTROYER, 9) "
        "ShipDemandSet(DRK_REFINERY, -1)");
    // The pick is drawn at random among the candidates, so forty draws are gathered to see all of
    // them.
    const auto choices = [&] {
        std::set<double> seen;
        for (int i = 0; i < 40; ++i)
            seen.insert(ask("FindHighDemandShip()"));
        return seen;
    };

    EXPECT_THAT(choices(), testing::ElementsAre(ask("DRK_FIGHTER")));
    EXPECT_EQ(ask("HighestPriorityShip()"), 5);
    run("cp_shipDemandRange = 100");
    EXPECT_THAT(choices(), testing::UnorderedElementsAre(ask("DRK_FIGHTER"), ask("DRK_SCOUT")));
    run("ShipDemandClear()");
    EXPECT_EQ(ask("FindHighDemandShip() + HighestPriorityShip()"), -1000);
}

TEST_F(CpuScript, ReadsEachTuningGlobalByItsOwnName) {
    startPassive();
    // A copy, so that the refresh below cannot change the values the untouched fields are compared
    // with.
    const CpuTuning before = cpu().common().refreshTuning();
    run("cp_processMilitary = nil cp_researchDemandRange = 3.5 cpNumCollectorsPerLatchPoint = 2 "
        "cp_maxGroupSize = 21.9 cp_overrideChooseEnemy = 2 cp_attackPercent = 'all of them'");
    const CpuTuning& tuning = cpu().common().refreshTuning();
    EXPECT_FALSE(tuning.processMilitary);  // nil is off
    // This field and subSystemDemandRange were not set, so they show that a neighbour's global is
    // not read by mistake.
    EXPECT_EQ(tuning.processResource, before.processResource);
    EXPECT_EQ(tuning.researchDemandRange, 3.5f);
    EXPECT_EQ(tuning.subSystemDemandRange, before.subSystemDemandRange);
    EXPECT_EQ(tuning.collectorsPerLatchPoint, 2.0f);
    // The fraction is cut off, not rounded: 21.9 gives 21.
    EXPECT_EQ(tuning.maxGroupSize, 21u);
    EXPECT_EQ(tuning.overrideChooseEnemy, 2);
    EXPECT_EQ(tuning.attackPercent, before.attackPercent);  // a text keeps the last number

    run("cp_processMilitary = 1 cp_researchDemandRange = 0.25");
    EXPECT_TRUE(cpu().common().refreshTuning().processMilitary);
    EXPECT_EQ(cpu().common().refreshTuning().researchDemandRange, 0.25f);
}

TEST_F(CpuScript, BuildsResearchesAndGivesThingsUpByOrders) {
    startPassive();
    game.spawn("Drk_Mothership", kCpu);
    fund(kCpu, 9000);
    game.run(2s);

    run("Build(DRK_FIGHTER) BuildSubSystem(RESEARCH)");
    EXPECT_EQ(ask("numQueueOfClass(eFighter)"), 1);
    // The research can start only once the subsystem ordered above stands, so this waits for the
    // building to finish.
    ASSERT_TRUE(game.runUntil([&] { return ask("CanResearch(PLASMABOMBS)") == 1; }, 90s));
    EXPECT_EQ(ask("NumSquadrons(DRK_FIGHTER) + BuildShipHasSubSystem(BuildShipAt(0), RESEARCH)"), 2);

    run("Research(PLASMABOMBS) Build(DRK_SCOUT)");
    game.run(2s);
    EXPECT_EQ(ask("IsResearchBusy() + NumShipsBuildingShips()"), 2);
    // Refused while the other research is still running.
    EXPECT_EQ(ask("Research(DEEPHOLDS)"), 0);

    // Nothing is compared here: each debug page is switched on for six steps while both a ship and
    // a research are under way, and the game must simply go on.
    for (const auto mode : {VKRCpuPlayer::Debug::Overview, VKRCpuPlayer::Debug::Classifier, VKRCpuPlayer::Debug::Build,
                            VKRCpuPlayer::Debug::Research}) {
        cpu().debug() = {.player = kCpu, .mode = mode};
        game.step(6);
    }

    run("RemoveLeastNeededItem()");
    game.run(1s);
    // The research goes first and the scout stays: 10 * 0 + 1. The other way round would give 10.
    EXPECT_EQ(ask("10 * IsResearchBusy() + NumShipsBuildingShips()"), 1);
    run("RemoveLeastNeededItem()");
    game.run(1s);
    EXPECT_EQ(ask("NumShipsBuildingShips() + NumSquadronsQ(DRK_SCOUT)"), 0);
}

TEST_F(CpuScript, AMissionScriptSteersIt) {
    game.writeScript(R"(
        function OnInit()
            CPU_DoString(1, "number = 7 text = 'seven'")
            CPU_SetDebugFlag(1, 6)
            local id = CPU_AddDefendTarget(1, "Keep", 3)
            CPU_SetDefendTargetRadius(1, id, 1234)
            CPU_SetDefendTargetPriority(1, 3, 30)
            CPU_SetDefendTargetCapturePriority(1, id)
            CPU_RemoveResourceBlob(1, "Keep")
            CPU_AddSobGroup(0, "Nobody")
            SobGroup_Create("Empty")
            CPU_EnableAll(0)
            CPU_DoString(1, format("seen = '%d %d %d %d %s %s %d %d %d'", CPU_Exist(0), CPU_Exist(1),
                CPU_GetVar(1, "number"), CPU_GetVar(1, "text"), CPU_GetVarString(1, "text"),
                tostring(CPU_GetVarString(1, "number")), CPU_IsDebugFlagSet(1, 3), CPU_AddDefendSobGroup(1, "Nobody", 1),
                CPU_AddDefendSobGroup(1, "Empty", 1)))
        end)");
    // Two fields give two blobs, and the sphere 'Keep' lies on the second, the one the mission
    // removes.
    startPassive(field(0, 0) + field(0, 9000) + "addSphere('Keep', {0, 0, 9000}, 500)");
    game.step();

    // In order: player 0 is no computer player, player 1 is; the number reads as 7, the text read
    // as a number as 0; the text reads as itself, the number read as a text as nil; flag 3 is not
    // set, only 6 was; and neither the missing nor the empty group gives a target.
    EXPECT_EQ(cpu().common().lua.GetOr("seen", ""), "0 1 7 0 seven nil 0 0 0");
    EXPECT_FALSE(cpu().isEnabled());
    EXPECT_EQ(resources().getBlobs().size(), 1u);
    const FleetTarget* keep = fleet().targets().defend.find(fleet().targets().capture);
    ASSERT_TRUE(keep);
    // The radius is the one set by the script, not the sphere's own 500, while the place is still
    // the sphere's centre.
    EXPECT_EQ(std::tuple(keep->priority, keep->area.radius, keep->getPosition().z), std::tuple(30, 1234.0f, 9000.0f));
    EXPECT_TRUE(game.reports.contains("CPU_AddSobGroup: could not find sobgroup (Nobody)"));
    EXPECT_TRUE(game.reports.contains("CPU_AddDefendSobGroup: sobgroup (Empty) is empty"));
}
