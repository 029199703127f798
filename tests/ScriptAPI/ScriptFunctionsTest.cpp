/*
 * Drives the script functions inside a running game and checks their answers, traces and effects
 * on the simulation. The first tests walk the libraries' binding tables: a function's usage text
 * gives its parameter names, makeCall turns these into a line of script, and the line is run with
 * wrong types, missing groups or bad players. The later tests play short scenes with the fixture's
 * ships, mixing script calls with game steps. Values come back through one script global, so a
 * call and the question about it must go through the mission state.
 */
#include "App/AppObj.h"
#include "Command/Hyperspace/HyperspaceManager.h"
#include "Rules/Players/Player.h"
#include "ScriptAPI/ScriptLibraries.h"
#include "ScriptAPI/Vorn.h"
#include "Ship/GodFlag.h"
#include "Ship/Ship.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/Universe.h"
#include "Squadron/Squadron.h"
#include "Support/Game/TestGame.h"
#include "Util/NameLists.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <map>

namespace {

using Function = LuaBinding::Function;
using Kind = LuaBinding::Kind;

/// Player 0 has the groups "carrier", "scouts" and "fighters"; player 1 has "enemy", far away.
class ScriptFunctions : public testing::Test {
protected:
    void SetUp() override {
        game.start(R"lua(
            addPoint("home", {0, 0, 0}, {0, 0, 0})
            addPoint("east", {2000, 0, 0}, {0, 0, 0})
            addPoint("west", {-2000, 0, 0}, {0, 0, 0})
            addPoint("far", {0, 0, 15000}, {0, 0, 0})
            addSphere("goal", {2000, 0, 3000}, 600))lua");
        // The helper passes one word both as the squadron's name and as the group's, so "carrier"
        // works in SobGroup calls and in game.squadron() alike.
        run(R"lua(
            function spawn(player, type, group, at)
                SobGroup_Create(group)
                SobGroup_SpawnNewShipInSobGroup(player, type, group, group, at)
            end
            spawn(0, "Kor_Carrier", "carrier", "home")
            spawn(0, "Kor_Scout", "scouts", "east")
            spawn(0, "Kor_Fighter", "fighters", "west")
            spawn(1, "Drk_Collector", "enemy", "far")
            SobGroup_Create("out"))lua");
        game.step();
    }

    // Looked up on each use and not kept, because saveAndLoad() makes new states and a stored
    // reference would outlive its own.
    static Scriptory& mission() { return Vorn::i()->getState(); }
    static Scriptory& console() { return AppObj::i()->getScriptory(); }
    // A failed script is reported with its text, but the test carries on; use ASSERT on a later
    // condition if the rest depends on it.
    static void run(const std::string& lua) { EXPECT_TRUE(mission().RunString(lua)) << lua; }
    /// Some libraries are the game's alone, and missions do not get them.
    static void call(const Function& function, const std::string& lua) {
        Scriptory& state = mission().GetType(function.name) == LuaType::Function ? mission() : console();
        EXPECT_TRUE(state.RunString(lua)) << lua;
    }

    // Goes through the script global `answer`. An expression that yields nil clears the global,
    // and -999 comes back, which no test expects. If the expression raises an error, the
    // assignment never happens and an older answer may be read, but run() has by then failed the
    // test.
    static double ask(const std::string& expression) {
        run("answer = " + expression);
        return mission().GetOr("answer", -999.0);
    }

    // Evaluates the expression again until it equals exactly 1 or the limit passes. Conditions
    // must therefore be arithmetic: a * b for "both", 1 - a for "not".
    bool becomesTrue(const std::string& expression, TestGame::Seconds limit) {
        return game.runUntil([&] { return ask(expression) == 1; }, limit);
    }

    // Older traces are cleared first, so a match can only come from this script. The script must
    // also succeed: what is tested is a trace, not a script error.
    bool traces(const std::string& lua, std::string_view text) {
        game.reports.traces.clear();
        run(lua);
        return game.reports.contains(text);
    }
    bool traces(const Function& function, const std::string& lua, std::string_view text) {
        game.reports.traces.clear();
        call(function, lua);
        return game.reports.contains(text);
    }

    // The test framework builds a new fixture for each test, so changes to groups, owners or
    // health do not carry over to the next.
    TestGame game;
};

// Takes what lies between the first '(' and the last ')', then fits the list to the bound
// parameters so that both share an index. With "f(group, speed)" and three parameters the result
// is "group", "speed" and an empty name; surplus names are cut off.
std::vector<std::string> parameterNames(const Function& function) {
    const std::size_t open = function.usage.find('(');
    std::vector<std::string> names;
    if (open != std::string::npos)
        names = splitNameList(function.usage.substr(open + 1, function.usage.rfind(')') - open - 1));
    names.resize(function.parameters.size());
    return names;
}

// Case matters: "targetGroup" counts as a group, "subgroup" does not.
bool isGroup(const std::string& parameter) {
    return parameter == "group" || (parameter.ends_with("Group"));
}

/// A call that is sound but for its groups and players.
std::string makeCall(const Function& function, const std::string& group, int player) {
    // Names whose text must mean something for the call to get past its first checks; other texts
    // become "nothing".
    static const std::map<std::string, std::string> texts{
        {"shipType", "Kor_Scout"}, {"volume", "goal"}, {"formation", "Screen"}};
    const std::vector<std::string> names = parameterNames(function);
    std::string arguments;
    for (std::size_t i = 0; i < names.size(); ++i) {
        arguments += i > 0 ? ", " : "";
        switch (function.parameters[i].kind) {
        case Kind::Text:
            arguments += '"' +
                         (isGroup(names[i])          ? group
                          : texts.contains(names[i]) ? texts.at(names[i])
                                                     : "nothing") +
                         '"';
            break;
        case Kind::Vector3: arguments += "{1, 1, 1}"; break;
        case Kind::Vector4: arguments += "{1, 1, 1, 1}"; break;
        // Numbers that are not players are 1. For parameters (group, player, speed), the group
        // "out" and player -2, the call ends in ("out", -2, 1). Wide text has no case and would
        // land here as a number, so gameFunctions() leaves out functions that take it.
        default: arguments += std::to_string(names[i] == "player" || names[i] == "otherPlayer" ? player : 1); break;
        }
    }
    return function.name + '(' + arguments + ')';
}

/// Those that take groups and players, and name their parameters. Wide texts come only from native functions.
std::vector<const Function*> gameFunctions() {
    // The pointers are borrowed: the libraries go on owning the functions.
    std::vector<const Function*> functions;
    const auto takesWideText = [](const Function& function) {
        return std::ranges::any_of(function.parameters, [](auto p) { return p.kind == Kind::WideText; });
    };
    for (const char* library :
         {"luaplayer", "luauniverse", "luahyperspace", "luateamquery", "luateamactions", "luafx", "luaping", "luasound",
          "luasubtitle", "luasensor", "luarender", "luaATI", "luasywatcher"})
        for (const auto& function : LuaLibMan::FindLibrary(library)->functions())
            if (!takesWideText(*function))
                functions.push_back(function.get());
    return functions;
}

}  // namespace

TEST_F(ScriptFunctions, EveryFunctionRefusesArgumentsOfTheWrongType) {
    // A state of its own is enough, since a refusal comes before the function needs a game. A
    // script function is passed because it is neither text, number nor vector.
    Scriptory lua;
    for (const LuaLibrary* library : LuaLibMan::Libraries()) {
        lua.RegisterLibrary(library->name());
        for (const auto& function : library->functions())
            if (!function->raw)
                EXPECT_FALSE(lua.RunString(function->name + "(function() end)")) << function->name;
    }
    game.reports.clear();
}

TEST_F(ScriptFunctions, EveryFunctionTracesAMissingGroup) {
    for (const Function* function : gameFunctions())
        if (std::ranges::any_of(parameterNames(*function), isGroup))
            EXPECT_TRUE(traces(*function, makeCall(*function, "nobody", 0), "could not find")) << function->name;
    // These pin the whole message: the function's name, then the value that was not found. In the
    // second, 'scouts' exists, so the trace has to name the other group.
    EXPECT_TRUE(traces("SobGroup_Empty('nobody')", "SobGroup_Empty: could not find sobgroup (nobody)"));
    EXPECT_TRUE(traces("SobGroup_Attack(0, 'scouts', 'nobody')", "SobGroup_Attack: could not find sobgroup (nobody)"));
    EXPECT_TRUE(traces("Player_GetRU(7)", "Player_GetRU: could not find player (7)"));
}

TEST_F(ScriptFunctions, NoFunctionIsUpsetByBadPlayersOrByGroupsThatAreEmptyOrAPlayersOwn) {
    // Players 0 and 1 exist, so 2 is the first number past the end.
    for (const int player : {-2, 2, 99999, -1})
        for (const char* group : {"out", "Player_Ships1"})
            for (const Function* function : gameFunctions())
                if (function->name != "Universe_Pause")
                    call(*function, makeCall(*function, group, player));
    // Damage done by a call may show only when the game simulates on, or when its state is written
    // and read back.
    EXPECT_TRUE(game.step(20));
    game.saveAndLoad();
}

// These do not name their parameters, so every number is a bad one and every text an unknown name.
TEST_F(ScriptFunctions, NorAreTheFunctionsForComputerPlayersStatisticsAndTheCamera) {
    for (const char* library : {"luacpu", "statlogging", "luacamera"}) {
        for (const auto& function : LuaLibMan::FindLibrary(library)->functions()) {
            // Works on a copy, so the library's own usage text stays as it is. The made-up one
            // names four players: a function of a number and a text is called as (-2, "nothing"),
            // and the group passed to makeCall is never used.
            Function unnamed = *function;
            unnamed.usage = "(player, player, player, player)";
            for (const int player : {-2, 99999})
                mission().RunString(makeCall(unnamed, "nobody", player));  // a script error is a fair answer
        }
    }
    game.reports.clear();
    EXPECT_TRUE(game.step(5));
}

TEST_F(ScriptFunctions, GroupsCombineEvenIntoTheirOwnOperands) {
    // Counted first, as a squadron may hold several ships; the carrier adds 1.
    const double scouts = ask("SobGroup_Count('scouts')");
    const double fighters = ask("SobGroup_Count('fighters')");
    // The order matters, as many steps start from what the last left in 'out'. With 3 scouts and 5
    // fighters the counts run 4, 9, 9, 9, 6, 5, 0, 3, 4, 5. In the proximity step the carrier is
    // 2000 from the scouts and within 2500, while the fighters are 4000 away. The type names
    // differ in case on purpose.
    const std::pair<const char*, double> steps[] = {
        {"SobGroup_FillUnion('out', 'scouts', 'carrier')", scouts + 1},
        {"SobGroup_FillUnion('out', 'fighters', 'out')", scouts + fighters + 1},
        {"SobGroup_FillCompare('out', 'out', 'Player_Ships0')", scouts + fighters + 1},
        {"SobGroup_FillSubstract('out', 'scouts', 'out')", scouts + fighters + 1},  // refused
        {"SobGroup_FillSubstract('out', 'out', 'scouts')", fighters + 1},
        {"SobGroup_RemoveType('out', 'kor_carrier')", fighters},
        {"SobGroup_FillUnion('out', 'scouts', 'nobody')", 0},
        {"Player_FillShipsByType('out', 0, 'KOR_SCOUT')", scouts},
        {"Player_FillProximitySobGroup('out', 0, 'scouts', 2500)", scouts + 1},
        {"Volume_AddCube('box', {-2000, 0, 0}, 1000) Player_FillSobGroupInVolume('out', 0, 'box')", fighters},
    };
    for (const auto& [lua, count] : steps) {
        run(lua);
        EXPECT_EQ(ask("SobGroup_Count('out')"), count) << lua;
    }
    EXPECT_EQ(ask("SobGroup_AreAnyOfTheseTypes('scouts', 'Kor_Bomber, kor_scout')"), 1);
    EXPECT_EQ(ask("SobGroup_AreAnyOfTheseTypes('scouts', 'Kor_Bomber')"), 0);
    EXPECT_EQ(ask("SobGroup_Count(Player_GetShipsByType(0, 'Kor_Fighter'))"), fighters);
}

TEST_F(ScriptFunctions, APlayersOwnGroupCannotBeChangedButItsSquadronsCanChangeSides) {
    EXPECT_TRUE(traces("SobGroup_Clear('Player_Ships0')", "cannot change"));
    EXPECT_TRUE(traces("SobGroup_SobGroupAdd('Player_Ships0', 'enemy')", "cannot change"));
    EXPECT_EQ(game.player(0).getOwnedSquadrons().size(), 3u);

    // All three squadrons change sides and join the one that player 1 has, making 4. The flag of 0
    // does not keep the scouts from switching: it keeps them in their group, whereas the fighters
    // drop out of theirs.
    run("SobGroup_SetSwitchOwnerFlag('scouts', 0) SobGroup_SwitchOwner('Player_Ships0', 1)");
    EXPECT_EQ(game.player(1).getOwnedSquadrons().size(), 4u);
    EXPECT_EQ(ask("SobGroup_OwnedBy('scouts')"), 1);
    EXPECT_EQ(ask("SobGroup_Empty('fighters')"), 1);
}

TEST_F(ScriptFunctions, GroupsMoveGuardAndAttack) {
    run("SobGroup_Move(0, 'scouts', 'goal') SobGroup_GuardSobGroup('fighters', 'carrier')");
    EXPECT_EQ(ask("SobGroup_IsGuardingSobGroup('fighters', 'carrier')"), 1);
    EXPECT_TRUE(becomesTrue("SobGroup_IsInVolume('scouts', 'goal')", 60s));

    run("SobGroup_Attack(0, 'fighters', 'enemy') FOW_RevealGroup('enemy', 1) FOW_ForceUpdate()");
    // Asserted, because the group filled next would be empty if no attack had begun.
    ASSERT_TRUE(becomesTrue("SobGroup_UnderAttack('enemy')", 120s));
    run("SobGroup_GetAttackers('enemy', 'attackers') SobGroup_MakeUntargeted('enemy')");
    EXPECT_EQ(ask("SobGroup_GroupInGroup('attackers', 'fighters')"), 1);
    // Losing the target ends the attack order, and the earlier guard order does not come back.
    EXPECT_TRUE(game.squadron("fighters").isDoing(CommandType::Idle));
}

TEST_F(ScriptFunctions, GroupsDockAndLaunch) {
    run("SobGroup_DockSobGroupInstant('scouts', 'carrier') SobGroup_GetSobGroupDockedWithGroup('carrier', 'out')");
    EXPECT_EQ(ask("SobGroup_IsDockedSobGroup('out', 'carrier')"), 1);
    // Time passes to show that docked ships stay until they are told to launch.
    game.run(10s);
    EXPECT_EQ(ask("SobGroup_IsDocked('scouts')"), 1);
    // `built` keeps the group that the call returns, for the question further down.
    run("SobGroup_Launch('scouts', 'carrier') built = SobGroup_CreateShip('carrier', 'Kor_Bomber')");
    EXPECT_TRUE(becomesTrue("1 - SobGroup_IsDocked('scouts')", 60s));
    EXPECT_EQ(ask("SobGroup_AreAnyOfTheseTypes(built, 'Kor_Bomber')"), 1);
    EXPECT_TRUE(traces("SobGroup_CreateShip('scouts', 'Kor_Bomber')", "could not create a ship in sobgroup (scouts)"));
}

TEST_F(ScriptFunctions, GroupsLeaveTheMapAndComeBackElsewhere) {
    EXPECT_TRUE(traces("SobGroup_ExitHyperSpace('carrier', 'east')", "it's not in hyperspace"));
    run("SobGroup_Despawn('scouts') SobGroup_EnterHyperSpaceOffMap('carrier')");
    // Despawned ships count as being in hyperspace too. The product is 1 only when both groups are
    // there.
    ASSERT_TRUE(becomesTrue("SobGroup_AreAllInHyperspace('scouts') * SobGroup_AreAllInHyperspace('carrier')", 60s));
    // Saved while both groups are off the map, so that state has to survive loading.
    game.saveAndLoad();
    run("SobGroup_Spawn('scouts', 'goal') SobGroup_ExitHyperSpace('carrier', 'east')");
    ASSERT_TRUE(becomesTrue("SobGroup_AreAllInRealSpace('scouts') * SobGroup_AreAllInRealSpace('carrier')", 60s));
    EXPECT_EQ(ask("SobGroup_IsInVolume('scouts', 'goal')"), 1);
    EXPECT_EQ(ask("SobGroup_IsShipNearPoint('carrier', 'east', 1000)"), 1);
}

TEST_F(ScriptFunctions, HealthSpeedAndSubsystemsChangeAtOnce) {
    // The 1.5 is refused, not cut down to 1: 0.5 - 0.25 leaves 0.25, where a cut would have left
    // 0.75.
    run("SobGroup_SetHealth('scouts', 0.5) SobGroup_SetHealth('scouts', 1.5) SobGroup_TakeDamage('scouts', 0.25)");
    EXPECT_NEAR(ask("SobGroup_HealthPercentage('scouts')"), 0.25, 1e-4);
    run("SobGroup_SetSpeed('scouts', 2) SobGroup_SetMaxSpeedMultiplier('scouts', -1)");
    EXPECT_EQ(ask("SobGroup_GetSpeed('scouts')"), 2);
    run("SobGroup_SetHardPointHealth('carrier', 'Engine', 0.5)");
    EXPECT_NEAR(ask("SobGroup_GetHardPointHealth('carrier', 'Engine')"), 0.5, 1e-4);

    EXPECT_EQ(ask("SobGroup_ResearchModuleExistOrSelected('carrier')"), 0);
    EXPECT_EQ(ask("SobGroup_CreateSubSystem('carrier', 'Sub_Research')"), 1);
    EXPECT_EQ(ask("SobGroup_ResearchModuleExistOrSelected('carrier')"), 1);

    // Invulnerability does not stop a script from setting health to 0. The group empties only as
    // the game runs on, hence the wait.
    run("SobGroup_SetInvulnerability('scouts', 1) SobGroup_SetHealth('scouts', 0)");
    EXPECT_TRUE(becomesTrue("SobGroup_Empty('scouts')", 30s));
}

TEST_F(ScriptFunctions, PlayersResourcesResearchAndAlliances) {
    run("Player_SetRU(0, 10) Player_GrantResearchOption(0, 'fighterdrives') SetAlliance(0, 1) SetAlliance(1, 0)");
    // Research names are matched by case here, unlike ship types. Squadrons are counted, not
    // ships, so the scouts give 1. An empty group's owner is -1 read as an unsigned 32-bit number,
    // 4294967295. The last row reads two constants, 29 + 41 = 70.
    const std::pair<const char*, double> answers[] = {
        {"Player_GetRU(0)", 10},
        {"Player_HasResearch(0, 'FighterDrives')", 1},
        {"Player_HasResearch(0, 'fighterdrives')", 0},
        {"Player_HasShipWithBuildQueue(0)", 1},
        {"Player_HasShipWithBuildQueue(1)", 0},
        {"Player_GetNumberOfSquadronsOfTypeAwakeOrSleeping(0, 'kor_scout')", 1},
        {"AreAllied(0, 1)", 1},
        {"AreAllied(0, -1)", 0},
        {"RandomIntMax(0)", 0},
        {"Wait_End(Wait_Start(100))", 0},
        {"SobGroup_GetPlayerOwner('out')", 4294967295.0},
        {"AB_Lights + MUI_TempWaypointCommand", 29 + 41},
    };
    for (const auto& [expression, answer] : answers)
        EXPECT_EQ(ask(expression), answer) << expression;
    EXPECT_TRUE(traces("Player_RestrictBuildOption(0, 'Kor_Scout') Player_RestrictBuildOption(0, 'Kor_Scout')",
                       "unable to restrict (Kor_Scout)"));
}

TEST_F(ScriptFunctions, AWaitEndsAfterItsSecondsOfGameTimeWhateverTheClockSays) {
    run("waitA = Wait_Start(0.5) waitB = Wait_Start(0) waitC = Wait_Start(-3)");
    EXPECT_EQ(ask("Wait_End(waitB) and Wait_End(waitC) and 1 or 0"), 1);
    EXPECT_EQ(ask("Wait_End(0)"), 1) << "0 stands for no wait, which has run out";
    std::this_thread::sleep_for(std::chrono::milliseconds(700));  // real time alone ends nothing
    EXPECT_EQ(ask("Wait_End(waitA)"), 0);
    game.universe().setSkipping(true);  // the local player's alone: a replay or another machine would not skip
    EXPECT_EQ(ask("Wait_End(waitA)"), 0);
    EXPECT_EQ(ask("Wait_End(Wait_Start(1))"), 0);
    game.universe().setSkipping(false);
    // After four steps the half second is not over and after the fifth it is, so a step lasts at
    // least 0.1 and less than 0.125 seconds.
    EXPECT_TRUE(game.step(4));
    EXPECT_EQ(ask("Wait_End(waitA)"), 0);
    EXPECT_TRUE(game.step(1));
    EXPECT_EQ(ask("Wait_End(waitA)"), 1);
}

TEST_F(ScriptFunctions, AVolumeInhibitsHyperspaceFromTheFirstTimeItIsSwitchedOn) {
    // The carrier stands at the centre of this sphere. Adding the volume alone must not hold it,
    // as the first check shows.
    run("Hyperspace_SetStateForPlayer(0, 1) Volume_AddSphere('trap', {0, 0, 0}, 5000)");
    const auto canJump = [&] { return game.universe().getHyperspaceManager().canJump(game.squadron("carrier")); };
    EXPECT_TRUE(canJump());
    run("Hyperspace_SetStateForVolume('trap', 1)");
    EXPECT_FALSE(canJump());
    run("Hyperspace_SetStateForVolume('trap', 0)");
    EXPECT_TRUE(canJump());
}

TEST_F(ScriptFunctions, InMultiplayerTheConsoleNeitherCheatsNorSpeaksForOthers) {
    // The rubric is a global setting, so it is put back straight after the calls. They still
    // succeed as scripts: the refusal is silent.
    GameSettings::i()->setGameRubric(GameRubric::Multiplayer);
    EXPECT_TRUE(console().RunString("ToggleGodMode() setAlliance(0, 1)"));
    GameSettings::i()->setGameRubric(GameRubric::Skirmish);
    // Orders from the console take some steps to arrive, so the checks wait; otherwise they might
    // pass merely by being early.
    game.step(5);
    EXPECT_FALSE(gGodFlag);
    EXPECT_EQ(ask("AreAllied(0, 1)"), 0);

    // The same call works in a skirmish, which shows that the rubric made the difference above.
    EXPECT_TRUE(console().RunString("setAlliance(0, 1)"));
    game.step(5);
    EXPECT_EQ(ask("AreAllied(0, 1)"), 1);
}
