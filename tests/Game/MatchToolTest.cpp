#include "Support/BuildPaths.h"
#include "Support/Game/TestGame.h"

#include <gmock/gmock.h>

#include <cstdlib>

using testing::HasSubstr;
using testing::MatchesRegex;

namespace {

/// The program vkr-match, in a folder with the level "rocks".
class MatchTool : public testing::Test {
protected:
    MatchTool() {
        files.write("mod/keeper.txt", "");
        files.write("mod/idle.lua", "function OnInit() end");
        files.write("mod/leveldata/multiplayer/deathmatch/rocks.level", TestGame::makeLevel(R"(
            addAsteroid("Asteroid_2", {0, 0, 9000}, 100, 0, 0, 0, 0)
            addSquadron("a", "Kor_Fighter", {0, 0, 0}, 0, {0, 0, 0}, 2, 0)
            addSquadron("b", "Drk_Fighter", {0, 0, 30000}, 1, {0, 0, 0}, 2, 0))"));
        files.enter("run");
    }

    int run(const std::string& options) {
        const std::string command = "'" + (programFolder() / "vkr-match").string() + "' " + options +
                                    " -- -scriptFile data:idle.lua -moddatapath '" + files / "mod" + "' >out.txt 2>&1";
        const int status = std::system(command.c_str());
        output = files.read("run/out.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    TempFolder files;
    std::string output;
};

}  // namespace

TEST_F(MatchTool, OneSeedIsOneMatchWhetherPlayedOrReplayed) {
    const std::string match = "--level rocks --players 2 --sync-level 3 --steps 30 ";
    ASSERT_EQ(run(match + "--seed 5 --checksums first.txt --record game.rec --save game.sav"), 0) << output;
    EXPECT_THAT(output, MatchesRegex("steps=30 winner=-1 ships=4 checksum=[0-9a-f]{8} ms_per_step=[0-9.]+\n"));
    const std::string first = files.read("run/first.txt");
    EXPECT_THAT(first, MatchesRegex("([0-9]+ [0-9a-f]{8}\n){30}"));

    for (const std::string& again : {match + "--seed 5", std::string("--replay game.rec")}) {
        ASSERT_EQ(run(again + " --checksums again.txt"), 0) << output;
        EXPECT_EQ(files.read("run/again.txt"), first) << again;
    }
    ASSERT_EQ(run(match + "--seed 6 --checksums other.txt"), 0) << output;
    EXPECT_NE(files.read("run/other.txt"), first);

    ASSERT_EQ(run("--load game.sav --steps 1 --checksums next.txt"), 0) << output;
    EXPECT_THAT(files.read("run/next.txt"), testing::StartsWith("31 "));
}

TEST_F(MatchTool, RefusesWithOneAndAMessage) {
    files.write("run/junk", "neither a save nor a recording");
    const std::pair<const char*, const char*> cases[] = {
        {"", "nothing to play"},
        {"--level rocks --steps many", "--steps needs"},
        {"--level nowhere", "no level called 'nowhere'"},
        {"--level rocks --players 7", "room for 6"},
        {"--level rocks --sync-level 5", "no sync-checking level"},
        {"--load junk", "Could not load"},
        {"--replay junk", "Could not play"},
    };
    for (const auto& [options, message] : cases) {
        EXPECT_EQ(run(options), 1) << options;
        EXPECT_THAT(output, HasSubstr(message));
    }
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
