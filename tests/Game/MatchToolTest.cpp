/*
 * Runs vkr-match as a separate process and judges it by its exit status, its printed text and the
 * files it writes. The fixture lays out a mod folder with levels and scripts beside a run folder,
 * and run() builds a shell command from the fixture's fields, so a test sets modOption, startIn or
 * environment before a call and they hold until changed. Whether two matches are the same is
 * decided by comparing their checksum files, one line a step, as whole texts.
 */
#include "Support/BuildPaths.h"
#include "Support/Game/Charge.h"
#include "Support/Game/TestGame.h"
#include "Util/Text.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>

using testing::HasSubstr;
using testing::MatchesRegex;
using testing::Not;

namespace {

/// The program vkr-match, in a folder with the level "rocks".
class MatchTool : public testing::Test {
protected:
    MatchTool() {
        files.write("mod/keeper.txt", "");
        files.write("mod/idle.lua", "function OnInit() end");
        files.write("mod/fight.lua", kChargeScript);
        files.write("mod/leveldata/multiplayer/deathmatch/rocks.level", TestGame::makeLevel(R"(
            addAsteroid("Asteroid_2", {0, 0, 9000}, 100, 0, 0, 0, 0)
            addSquadron("a", "Kor_Fighter", {0, 0, 0}, 0, {0, 0, 0}, 2, 0)
            addSquadron("b", "Drk_Fighter", {0, 0, 30000}, 1, {0, 0, 0}, 2, 0))"));
        files.write("mod/leveldata/multiplayer/deathmatch/skirmish.level", TestGame::makeLevel(std::string(R"(
            addAsteroid("Asteroid_2", {0, 600, 1200}, 100, 0, 0, 0, 0))") + kFleetsInReach));
        files.enter("run");
        modOption = "-moddatapath '" + files / "mod" + "'";
    }

    int run(const std::string& options, const std::string& script = "idle", const std::string& gameOptions = "") {
        // What stands before the bare -- is for vkr-match, the rest for the game. The output file
        // stays in run whatever startIn is, and the next call overwrites it, so output holds the
        // last run's text alone. Errors go to the same file because 2>&1 follows the redirection.
        const std::string command = "cd '" + files / startIn + "' && " + environment + "'" +
                                    (programFolder() / "vkr-match").string() + "' " + options +
                                    " -- -scriptFile data:" + script + ".lua " + modOption + " " + gameOptions + " >'" +
                                    files / "run/out.txt" + "' 2>&1";
        const int status = std::system(command.c_str());
        output = files.read("run/out.txt");
        // A program ended by a signal has no exit status. The -1 differs from both expected codes,
        // 0 and 1, so a crash is not mistaken for a refusal.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    TempFolder files;
    std::string modOption;  ///< the mod folder with the levels, as the game options name it
    std::string startIn = "run";
    std::string environment;  ///< "NAME=value " for vkr-match
    std::string output;
};

}  // namespace

TEST_F(MatchTool, OneSeedIsOneMatchWhetherPlayedOrReplayed) {
    const std::string match = "--level rocks --players 2 --sync-level 3 --steps 30 ";
    ASSERT_EQ(run(match + "--seed 5 --checksums first.txt --record game.rec --save game.sav"), 0) << output;
    // Both squadrons of rocks still have their two ships, 2 + 2 = 4, and nobody has won.
    EXPECT_THAT(output, MatchesRegex("steps=30 winner=-1 ships=4 checksum=[0-9a-f]{8} ms_per_step=[0-9.]+\n"));
    const std::string first = files.read("run/first.txt");
    EXPECT_THAT(first, MatchesRegex("([0-9]+ [0-9a-f]{8}\n){30}"));

    // The replay names no level, seed or sync level, yet must repeat checksums taken at sync level
    // 3, so the recording has to supply them.
    for (const std::string& again : {match + "--seed 5", std::string("--replay game.rec")}) {
        ASSERT_EQ(run(again + " --checksums again.txt"), 0) << output;
        EXPECT_EQ(files.read("run/again.txt"), first) << again;
    }
    // Another seed must give other checksums, or the equalities above would prove little.
    ASSERT_EQ(run(match + "--seed 6 --checksums other.txt"), 0) << output;
    EXPECT_NE(files.read("run/other.txt"), first);

    // The save holds the game after step 30, so the next step is number 31.
    ASSERT_EQ(run("--load game.sav --steps 1 --checksums next.txt"), 0) << output;
    EXPECT_THAT(files.read("run/next.txt"), testing::StartsWith("31 "));
}

TEST_F(MatchTool, SavesAlongTheWayAndAGameBeforeChangeNothingAndAReplayTakesAnyLevel) {
    const std::string match = "--level skirmish --players 2 --steps 60 ";
    ASSERT_EQ(run(match + "--checksums plain.txt --record fight.rec", "fight"), 0) << output;
    ASSERT_EQ(run(match + "--sync-level 3 --checksums thorough.txt", "fight"), 0) << output;
    const std::string plain = files.read("run/plain.txt");
    const std::string thorough = files.read("run/thorough.txt");
    // If both sync levels gave the same checksums, the table below could not tell which one a run
    // used.
    ASSERT_NE(plain, thorough);

    // A warm-up plays the named level for that many steps before the real match. The fourth row
    // replays at a sync level that the recording was not made at, and must match the live game at
    // that level.
    const std::pair<std::string, const std::string*> cases[] = {
        {match + "--save-every 7", &plain},
        {match + "--warm-up rocks:40", &plain},
        {match + "--warm-up skirmish:25 --save-every 1", &plain},
        {"--replay fight.rec --sync-level 3", &thorough},
        {"--replay fight.rec --save-every 10 --warm-up skirmish:30", &plain},
    };
    for (const auto& [options, expected] : cases) {
        ASSERT_EQ(run(options + " --checksums again.txt", "fight"), 0) << output;
        EXPECT_EQ(files.read("run/again.txt"), *expected) << options;
    }
}

TEST_F(MatchTool, RefusesWithOneAndAMessage) {
    files.write("run/junk", "neither a save nor a recording");
    // The last row pairs a broken recording with a bad sync level and expects the complaint about
    // the level, so the options are checked before the file is read.
    const std::pair<const char*, const char*> cases[] = {
        {"", "nothing to play"},
        {"--level rocks --steps many", "--steps needs"},
        {"--level nowhere", "no level called 'nowhere'"},
        {"--level rocks --players 7", "room for 6"},
        {"--level rocks --sync-level 5", "no sync-checking level"},
        {"--load junk", "Could not load"},
        {"--replay junk", "Could not play"},
        {"--level rocks --warm-up rocks", "--warm-up needs LEVEL:STEPS"},
        {"--level rocks --warm-up nowhere:5", "no level called 'nowhere'"},
        {"--replay junk --sync-level 7", "no sync-checking level"},
    };
    for (const auto& [options, message] : cases) {
        EXPECT_EQ(run(options), 1) << options;
        EXPECT_THAT(output, HasSubstr(message));
    }
}

// The level packed is the probe: it exists in the archive alone, so a run that plays it proves
// that the archive was taken, and exit status 1 that it was not.
TEST_F(MatchTool, PlaysTheModsNamedFromItsFolderAndTellsOfAnArchiveThatIsNotThereOrCutShort) {
    files.writeArchive("run/packed.big",
                       {{"data/leveldata/multiplayer/deathmatch/packed.level",
                         TestGame::makeLevel(R"(addSquadron("a", "Kor_Fighter", {0, 0, 0}, 0, {0, 0, 0}, 2, 0))")}});
    // A ZIP file keeps its directory at the end, so its first 40 bytes have none.
    files.write("run/cut.big", files.read("run/packed.big").substr(0, 40));
    files.write("run/beside.txt", "packed.big\n");  // a list of the archives beside it
    // Names ignore case, as the game's do.
    for (const char* mod :
         {"-mod packed.big", "-mod=packed.big", "-mod @beside.txt", "-mod Packed.BIG", "-mod @Beside.TXT"}) {
        ASSERT_EQ(run("--level packed --steps 5", "idle", mod), 0) << mod << output;
        EXPECT_THAT(output, Not(HasSubstr("WARNING")));
    }
    for (const char* mod : {"-moddatapath mod", "-moddatapath=mod", "-moddatapath MOD"}) {  // in the folder above
        // The option itself is replaced, as the full path it held would find rocks even where the
        // short name failed.
        modOption = mod;
        ASSERT_EQ(run("--level rocks --steps 5"), 0) << output;
        EXPECT_THAT(output, Not(HasSubstr("WARNING")));
    }

    // A mod folder that is not found from here is not taken from above the game's own working folder in its place.
    files.write("elsewhere/stray/keeper.txt", "");
    files.write("elsewhere/stray/leveldata/multiplayer/deathmatch/stray.level",
                TestGame::makeLevel(std::string(kFleetsInReach)));
    // TMPDIR moves temporary folders into elsewhere, which also holds stray, so a search upwards
    // from one of them would find the level. Exit status 1 shows that it stays unknown.
    environment = "TMPDIR='" + files / "elsewhere" + "' ";
    EXPECT_EQ(run("--level stray --steps 5", "idle", "-moddatapath mod,stray"), 1) << output;
    EXPECT_THAT(output, HasSubstr("/run/stray is not used"));
    environment.clear();

    // A player's folder whose name has a space, at which the game splits its lists of mods.
    files.write("my mods/spaced/keeper.txt", "");
    files.write("my mods/spaced/leveldata/multiplayer/deathmatch/spaced.level",
                TestGame::makeLevel(std::string(kFleetsInReach)));
    files.write("my mods/packed.big", files.read("run/packed.big"));
    // From here spaced and packed.big are in the starting folder and mod is one folder above.
    startIn = "my mods";
    modOption = "-moddatapath spaced,mod";  // the second one holds the scripts
    ASSERT_EQ(run("--level spaced --steps 5"), 0) << output;
    ASSERT_EQ(run("--level packed --steps 5", "idle", "-mod packed.big"), 0) << output;
    EXPECT_THAT(output, Not(HasSubstr("WARNING")));
    startIn = "run";
    modOption = "-moddatapath mod";

    const std::pair<const char*, const char*> cases[] = {
        {"-mod nothere.big", "The mod archive nothere.big is not used: no file of that name was found"},
        {"-mod @mods.txt", "The mod archive listed.big is not used"},
        {"-mod cut.big", "cut.big' is not a sound ZIP file"},
    };
    files.write("run/mods.txt", "listed.big\n");
    for (const auto& [mod, message] : cases) {
        // A bad archive brings a warning, not a failure: rocks comes from the mod folder and still
        // plays. Then packed is unknown although packed.big lies in the same folder, since no
        // option names it.
        EXPECT_EQ(run("--level rocks --steps 5", "idle", mod), 0) << mod;
        EXPECT_THAT(output, HasSubstr(message)) << mod;
        EXPECT_EQ(run("--level packed --steps 5", "idle", mod), 1) << mod;
    }
}

// What the game tells its log alone reaches a modder: the log is kept in the folder that vkr-match starts in, or with
// the game's other logs in a folder that -logfiles names from there; a match that fails keeps it too.
TEST_F(MatchTool, KeepsTheGamesLogWhereItStarts) {
    std::string level = TestGame::makeLevel(kFleetsInReach);
    // The 13 characters of "resources = 0" are replaced by the right field and a misspelt one
    // beside it. If makeLevel stopped writing that text, find would return npos and replace would
    // throw std::out_of_range.
    level.replace(level.find("resources = 0"), 13, "resources = 0, resource = 500");
    files.write("mod/leveldata/multiplayer/deathmatch/slip.level", level);
    const char* slip = "'resource' of player 0 is no field of a level's player, and is ignored";
    ASSERT_EQ(run("--level slip --steps 5"), 0) << output;
    EXPECT_THAT(output, Not(HasSubstr(slip)));
    EXPECT_THAT(files.read("run/vkr-match.log"), HasSubstr(slip));

    files.write("mod/leveldata/multiplayer/deathmatch/lost.level",
                TestGame::makeLevel(R"(addSquadron("a", "Kor_Fightr", {0, 0, 0}, 0, {0, 0, 0}, 2, 0))"));
    EXPECT_EQ(run("--level lost --steps 5"), 1) << output;
    EXPECT_THAT(files.read("run/vkr-match.log"), HasSubstr("could not find ship type (Kor_Fightr)"));

    // Emptied first, so that finding it still empty shows that -logfiles moved the log and did not
    // add a copy.
    files.write("run/vkr-match.log", "");
    ASSERT_EQ(run("--level slip --steps 5", "idle", "-logfiles logs"), 0) << output;
    EXPECT_THAT(files.read("run/logs/Velkaris2.log"), HasSubstr(slip));
    EXPECT_EQ(files.read("run/vkr-match.log"), "");

    // A log that cannot be kept is told, and leaves nothing behind; the match's own result stands.
    std::filesystem::remove(files / "run/vkr-match.log");
    // A folder of the log's name keeps the log from being written there. The file had to be
    // removed first, as the two cannot share a name.
    std::filesystem::create_directory(files / "run/vkr-match.log");
    ASSERT_EQ(run("--level slip --steps 5"), 0) << output;
    EXPECT_THAT(output, HasSubstr("vkr-match: the game's log could not be kept as '" + files / "run/vkr-match.log"));
    // The dot at the end lets the folder vkr-match.log itself pass and catches longer names built
    // on it.
    for (const auto& entry : std::filesystem::directory_iterator(files / "run"))
        EXPECT_THAT(entry.path().filename().string(), Not(HasSubstr("vkr-match.log."))) << "left behind";
}

TEST_F(MatchTool, TalliesWhatEachPlayerDidWithoutChangingTheMatch) {
    const std::string match = "--level rocks --players 2 --steps 30 --checksums ";
    ASSERT_EQ(run(match + "plain.txt"), 0) << output;
    ASSERT_EQ(run(match + "tallied.txt --tally"), 0) << output;
    EXPECT_THAT(output, MatchesRegex("player 0 Korvessan: harvested=0 types=0 built= researched=\n"
                                     "player 1 Drakth: harvested=0 types=0 built= researched=\n"
                                     "steps=30 winner=-1 .*\n"));
    EXPECT_EQ(files.read("run/tallied.txt"), files.read("run/plain.txt"));
}

TEST_F(MatchTool, ListsTheOrdersOfARecordingAsTheLiveGameRanThem) {
    // Drops the summary line, whose time per step differs between runs. The newlines are put back
    // because the split takes them out.
    const auto orderLines = [](const std::string& text) {
        std::string lines;
        for (const std::string& line : splitText(text, "\n"))
            lines += line.starts_with("order ") ? line + "\n" : "";
        return lines;
    };
    const std::string match = "--level duel --steps 200 ";
    ASSERT_EQ(run(match + "--checksums plain.txt --record game.rec --orders"), 0) << output;
    const std::string live = orderLines(output);
    // The computer players' first orders: their collectors sent to the asteroid, their ships moved or sent to attack.
    EXPECT_THAT(live,
                MatchesRegex("(order frame=[0-9]+ player=[01] type=[A-Za-z]+ squadrons=(-|[0-9]+(,[0-9]+)*)\n)+"));
    // The pattern above also accepts orders without squadrons, written as "-"; at least one has to
    // name some.
    EXPECT_THAT(live, testing::ContainsRegex("type=(Move|Attack|Resource) squadrons=[0-9]"));

    ASSERT_EQ(run("--replay game.rec --checksums replayed.txt --orders"), 0) << output;
    EXPECT_EQ(orderLines(output), live);
    EXPECT_EQ(files.read("run/replayed.txt"), files.read("run/plain.txt"));

    // The listing changes nothing, and a warm-up game's orders are not listed.
    ASSERT_EQ(run("--replay game.rec --checksums quiet.txt"), 0) << output;
    EXPECT_THAT(output, testing::Not(HasSubstr("order ")));
    EXPECT_EQ(files.read("run/quiet.txt"), files.read("run/plain.txt"));
    // The warm-up plays the same duel for 200 steps, so orders of its own in the list would break
    // the equality.
    ASSERT_EQ(run("--replay game.rec --orders --warm-up duel:200"), 0) << output;
    EXPECT_EQ(orderLines(output), live);
}

TEST_F(MatchTool, WhatIsDrawnAndFromWhereChangesNothingInTheGame) {
    const std::string checked = " --sync-level 4 --checksums checksums.txt";
    ASSERT_EQ(run("--level skirmish --players 2 --steps 300 --record fight.rec" + checked, "fight"), 0) << output;
    // Read before the loop, since the replays overwrite the file.
    const std::string recorded = files.read("run/checksums.txt");
    ASSERT_THAT(recorded, MatchesRegex("([0-9]+ [0-9a-f]{8}\n){300}"));
    EXPECT_THAT(output, HasSubstr("ships=3 ")) << "ships have fired, hit and broken up";

    // The first row shows that the replay matches with nothing drawn, so a difference in a later
    // row comes from the drawing.
    const std::pair<const char*, const char*> views[] = {
        {"", "nothing drawn"},
        {" --render --screenshot own.jpg", "the game's own camera"},
        {" --camera 1200,700,1200 --screenshot near.jpg", "in the thick of it"},
        {" --camera 20000,15000,0 --screenshot far.jpg", "far off to one side"},
    };
    for (const auto& [options, view] : views) {
        ASSERT_EQ(run("--replay fight.rec" + checked + options, "fight"), 0) << output;
        EXPECT_EQ(files.read("run/checksums.txt"), recorded) << view;
    }
    // Without this, a camera option that had no effect would pass the test.
    EXPECT_NE(files.read("run/near.jpg"), files.read("run/far.jpg"));
}

TEST_F(MatchTool, TheCameraIsAPoint) {
    // Too few numbers, a word, too many, and nan, which can be read as a float but is no place.
    for (const char* bad : {"1,2", "1,2,x", "1,2,3,4", "nan,0,0"}) {
        EXPECT_EQ(run(std::string("--level rocks --camera ") + bad), 1) << bad;
        EXPECT_THAT(output, HasSubstr("--camera needs a point")) << bad;
    }
}
