// Data written by strangers: levels, rules, missions and definitions that try to hang the game, read the player's
// files or make it build more than it can hold. Each stops the start with one message that names the file.

#include "Debug/Debug.h"
#include "Debug/ReportCapture.h"
#include "Orvask/FilePath.h"
#include "ScriptAPI/Vorn.h"
#include "Scriptory/Scriptory.h"
#include "Support/BuildPaths.h"
#include "Support/Game/TestGame.h"
#include "Util/Text.h"

#include <gmock/gmock.h>

#include <fstream>

using testing::HasSubstr;

namespace {

// Ends with a line break so that more of a script can follow it. In Lua the number 1 counts as
// true, so the loop never ends by itself.
constexpr const char* kEndlessLoop = "while 1 do end\n";

/// How many reports of any kind hold the text, in any case.
std::size_t timesTold(const ReportCapture& reports, const std::string& text) {
    // Counts lines, not occurrences: a line that holds the text twice counts once, while a message
    // that is both traced and given as a warning counts twice.
    std::size_t count = 0;
    for (const auto* kind : {&reports.traces, &reports.warnings, &reports.fatals})
        count += std::ranges::count_if(
            *kind, [&](const std::string& line) { return toLower(line).find(toLower(text)) != std::string::npos; });
    return count;
}

/// The message with which the start failed, or "" if it did not.
std::string startFailure(TestGame& game) {
    // Takes just what derives from std::exception. Anything else thrown passes on and fails the
    // test itself.
    try {
        game.start();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "";
}

}  // namespace

TEST(HostileData, AnEndlessLoopInAScriptOfTheDataFailsTheStartNamingTheFile) {
    struct Case {
        const char* file;
        std::string contents;
    };
    // The loop sits in a level, in rules, in a mission and in a ship definition, as each is run at
    // a different point of the start. In the mission it is inside OnInit, so loading the script
    // does not hang, but calling it does.
    const Case cases[] = {
        {"leveldata/multiplayer/deathmatch/endless.level", kEndlessLoop + TestGame::makeLevel("")},
        {"leveldata/multiplayer/endless.lua", std::string(kEndlessLoop) + "GameRulesName = 'Endless'"},
        {"testscript.lua", "function OnInit() while 1 do end end"},
        {"ship/kor_fighter/kor_fighter.ship", kEndlessLoop},
    };
    for (const Case& test : cases) {
        TestGame game;
        game.expectReport("");
        // The mission is the test game's own script and has its own way in; the others are laid
        // over the game's data.
        if (std::string_view(test.file) == "testscript.lua")
            game.writeScript(test.contents);
        else
            game.writeData(test.file, test.contents);
        const std::string failure = startFailure(game);
        // Only the bare name is compared, in lower case, because the message may write the folders
        // and the case of the path differently.
        EXPECT_THAT(toLower(failure), HasSubstr(toLower(FilePath::SplitPath(test.file).name))) << test.file;
        // Exactly one report: the stopped script must not be run again, nor its error told once
        // more by each caller on the way up.
        EXPECT_EQ(timesTold(game.reports, "ran past its budget"), 1u) << test.file;
    }
}

TEST(HostileData, AScriptErrorThatFailsTheStartIsToldOnceWithFileAndLine) {
    // A text that does not parse, a call of a function that does not exist, and a string that eats
    // memory. The last begins with 2^20 bytes and triples each turn, so after seven turns it would
    // be over 2 GB.
    const std::pair<const char*, const char*> cases[] = {
        {"leveldata/multiplayer/deathmatch/broken.level", "maxPlayers = = 2"},
        {"leveldata/multiplayer/broken.lua", "GameRulesName = 'Broken'\nnothing()"},
        {"leveldata/multiplayer/deathmatch/hungry.level", "s = strrep('x', 2 ^ 20) while 1 do s = s .. s .. s end"},
    };
    for (const auto& [file, contents] : cases) {
        TestGame game;
        game.expectReport("");
        game.writeData(file, contents);
        const std::string name = FilePath::SplitPath(file).name + FilePath::SplitPath(file).extension;
        EXPECT_THAT(toLower(startFailure(game)), HasSubstr(name)) << file;
        // The colon after the name is where the line number follows, so this counts the messages
        // that give a line and not every mention of the file.
        EXPECT_EQ(timesTold(game.reports, name + ":"), 1u) << file;
    }
}

TEST(HostileData, ScriptsOfTheDataOpenNoFileOutsideIt) {
    TestGame game;
    game.setup.humans = 1;  // the other player is a computer, for CPU_DoFile
    game.expectReport("no file of the data");
    game.start();
    // The files are really there and would set the variable secret, so it is the refusal that
    // keeps it unset and not a file that is missing.
    ASSERT_TRUE(FilePath::WriteFile("bin:secret.lua", "secret = 1"));
    ASSERT_TRUE(FilePath::WriteFile("log:secret.lua", "secret = 1"));
    const std::string absolute = game.files.write("secret.lua", "secret = 1");
    // An absolute path, one without an alias, steps up out of the data folder, and aliases that
    // lead to other folders.
    const std::string paths[] = {
        absolute,         "secret.lua",       "data:scripts/../../secret.lua", "data:..\\secret.lua", "bin:secret.lua",
        "log:secret.lua", "player:secret.lua"};
    // The function and what it says when it refuses.
    const std::pair<const char*, const char*> calls[] = {
        {"dofilepath('%s')", "must start with an alias of the data"},
        {"ATI_LoadTemplates('%s')", "no file of the data"},
        {"CPU_DoFile(1, '%s')", "no file of the data"},  // into the computer player's state
    };
    Scriptory& mission = Vorn::i()->getState();
    for (const auto& [call, refusal] : calls) {
        for (const std::string& path : paths) {
            std::string escaped = path;
            // A backslash inside a quoted Lua string starts an escape, so the path is passed with
            // forward slashes: 'data:..\secret.lua' is sent as 'data:../secret.lua'.
            std::ranges::replace(escaped, '\\', '/');
            // Without this, the refusal of the path before would satisfy the check for this one.
            game.reports.clear();
            mission.RunString(strFormat(call, escaped.c_str()));
            // CPU_DoFile would set the variable in another state, so for that call it is the
            // report below that tells.
            EXPECT_FALSE(mission.DoesExist("secret")) << call << " " << path;
            EXPECT_TRUE(game.reports.contains(refusal)) << call << " " << path;
            // Cleared again so that one path that gets through does not make all the later ones
            // fail too.
            mission.RunString("secret = nil");
        }
    }
    EXPECT_TRUE(mission.RunString("dofilepath('data:scripts/levelbasics.lua')")) << "the data itself stays open";
}

TEST(HostileData, TheSoundsThatScriptsNameComeFromTheData) {
    TestGame game;  // the refusals are traces
    // The sound is refused while the level is being read, yet the start goes on: a bad sound name
    // is not fatal.
    game.start("addAmbientSound('player:secret', {0, 0, 0})");
    EXPECT_TRUE(game.reports.contains("addAmbientSound: 'player:secret' is no file of the data"));
    Scriptory& mission = Vorn::i()->getState();
    for (const char* call :
         {"Sound_SpeechPlay('%s')", "Sound_MusicPlay('%s')", "Sound_StingerPlay('%s')",
          "Sound_SFXPlay3DPos('%s', {0, 0, 0})", "setDefaultMusic('%s')", "Sound_SpeechSubtitlePath('%s')"}) {
        for (const char* name : {"player:secret", "bin:secret", "log:Velkaris2", "data:../secret"}) {
            game.reports.clear();
            mission.RunString(strFormat(call, name));
            EXPECT_TRUE(game.reports.contains("is no file of the data")) << call << " " << name;
        }
        game.reports.clear();
        // The counterpart: a plain name without an alias is accepted. Whether such a sound exists
        // does not matter, as only the refusal is looked for.
        mission.RunString(strFormat(call, "sfx/hit"));
        EXPECT_FALSE(game.reports.contains("is no file of the data")) << call;
    }
}

TEST(HostileData, ANumberThatTheGameCannotHoldFailsTheStartNamingFileKeyAndLine) {
    struct Case {
        const char* file;
        const char* appended;
        const char* named;  // the key or argument, in the message
    };
    // In Lua 0 / 0 is not a number and 1 / 0 is infinite. The first is neither below nor above any
    // limit, so a plain comparison with a range does not catch it. 1e300 is finite as a double but
    // far beyond what a float holds.
    const Case cases[] = {
        {"ship/kor_fighter/kor_fighter.ship", "ship.SquadronSize = 1000000", "'SquadronSize'"},
        {"ship/kor_fighter/kor_fighter.ship", "ship.SquadronSize = 0", "'SquadronSize'"},
        {"ship/kor_fighter/kor_fighter.ship", "ship.maxhealth = 0 / 0", "'maxhealth'"},
        {"ship/kor_fighter/kor_fighter.ship", "ship.buildTime = -5", "'buildTime'"},
        {"ship/kor_fighter/kor_fighter.ship", "ship.buildCost = 1e12", "'buildCost'"},
        {"ship/kor_fighter/kor_fighter.ship", "setHull(ship, 1 / 0, 0, 90)", "'maxhealth'"},
        {"weapon/autogun/autogun.wepn", "setMiscValues(nil, 0, -1 / 0)", "Argument 3"},
        {"weapon/autogun/autogun.wepn", "AddWeaponResult(nil, 'Hit', 'DamageHealth', 'Target', 6, 1e300)",
         "Argument 6"},
        {"weapon/autogun/autogun.wepn", "setAccuracy(nil, 1, {Fighter = 0 / 0})", "Fighter"},
    };
    for (const Case& test : cases) {
        TestGame game;
        game.expectReport("");
        // The bad line is added to the file as the game has it, so everything before it loads and
        // the failure can come from that line alone.
        std::ifstream original(builtDataFolder() / test.file);
        const std::string text{std::istreambuf_iterator<char>(original), {}};
        const auto lines = std::ranges::count(text, '\n');
        game.writeData(test.file, text + "\n" + test.appended + "\n");
        const std::string failure = startFailure(game);
        EXPECT_THAT(failure, HasSubstr(test.named)) << test.appended;
        // SplitPath gives the extension with its dot, which is cut off and set again by hand. The
        // message must hold, for example, "kor_fighter.ship:12".
        EXPECT_THAT(toLower(failure), HasSubstr(toLower(FilePath::SplitPath(test.file).name) + "." +
                                                toLower(FilePath::SplitPath(test.file).extension.substr(1)) + ":" +
                                                std::to_string(lines + 2)))
            << test.appended;
    }
}

TEST(HostileData, ALevelThatPlacesThingsNowhereFailsTheStartNamingTheLine) {
    // Besides numbers that are not finite, the last two give bounds that are finite but enclose
    // nothing: a size below zero and a size of zero in one direction.
    const std::pair<const char*, const char*> cases[] = {
        {"addSquadron('ghost', 'Kor_Fighter', {0, 0 / 0, 0}, 0, {0, 0, 0}, 1, 0)", "position"},
        {"addSquadron('ghost', 'Kor_Fighter', {0, 0, 0}, 0, {1 / 0, 0, 0}, 1, 0)", "rotation"},
        {"addAsteroid('Asteroid_2', {0, 0, -1 / 0}, 100, 0, 0, 0, 0)", "position"},
        {"addSphere('Home', {0, 0, 0}, 0 / 0)", "radius"},
        {"addAxisAlignBox('Box', {0, 0, 0}, 1 / 0)", "size"},
        {"addPoint('Far', {0 / 0, 0, 900}, {0, 0, 0})", "position"},
        {"setWorldBoundsInner({0, 0, 0}, {1, 1 / 0, 1})",
         "setWorldBoundsInner: Invalid inner value, check .level file"},
        {"setWorldBoundsInner({0 / 0, 0, 0}, {1, 1, 1})",
         "setWorldBoundsInner: Invalid centre value, check .level file"},
        {"setWorldBoundsOuter({0, 0, 0}, {1, 1, 1 / 0})",
         "setWorldBoundsOuter: Invalid outer value, check .level file"},
        {"setWorldBoundsInner({0, 0, 0}, {25000, -15000, 25000})", "inner bounds"},
        {"setWorldBoundsOuter({0, 0, 0}, {9000, 0, 9000})", "outer bounds"},
    };
    for (const auto& [statement, complaint] : cases) {
        TestGame game;
        // Two reports are expected, the one about the value and the general one that the game did
        // not start. Both are announced before the start that causes them.
        game.expectReport(complaint);
        game.expectReport("could not be started");
        EXPECT_ANY_THROW(game.start(statement)) << statement;
        // The statement is part of the level's text, so the colon after ".level" shows that the
        // message points to a line of it.
        EXPECT_TRUE(game.reports.contains(".level:")) << statement;
    }
}
