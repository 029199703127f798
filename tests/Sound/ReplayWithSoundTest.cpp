// Sound never changes the game: a recorded fight replays step for step the same with sound, without it, and on a
// machine that has no audio device.
#include "Support/BuildPaths.h"
#include "Support/Game/TestGame.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(ReplayWithSound, ARecordingGivesTheSameChecksumsWithSoundWithoutAndWithNoDevice) {
    TempFolder files;
    files.write("mod/keeper.txt", "");
    files.write("mod/fight.lua", R"(
        function OnInit() Rule_Add("charge") end
        function charge()
            Rule_Remove("charge")
            SobGroup_Attack(0, "Player_Ships0", "Player_Ships1")
            SobGroup_Attack(1, "Player_Ships1", "Player_Ships0")
        end)");
    files.write("mod/leveldata/multiplayer/deathmatch/skirmish.level", TestGame::makeLevel(R"(
        addSquadron("a", "Kor_Destroyer", {0, 0, 0}, 0, {0, 0, 0}, 1, 0)
        addSquadron("b", "Kor_Fighter", {300, 0, 0}, 0, {0, 0, 0}, 3, 0)
        addSquadron("c", "Drk_AssaultFrigate", {0, 0, 2500}, 1, {0, 180, 0}, 1, 0)
        addSquadron("d", "Drk_Fighter", {-300, 0, 2500}, 1, {0, 180, 0}, 3, 0))"));
    files.enter("run");
    const auto run = [&](const char* drivers, const std::string& options) {
        const std::string command = std::string("SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=") + drivers + " '" +
                                    (programFolder() / "vkr-match").string() + "' --sync-level 3 " + options +
                                    " -- -scriptFile data:fight.lua -moddatapath '" + files / "mod" + "' >out.txt 2>&1";
        return std::system(command.c_str());
    };
    // Drawn, the fight is heard: shots, hits, engines and chatter go to the device.
    ASSERT_EQ(run("null", "--level skirmish --steps 400 --render --record game.rec --checksums played.txt"), 0)
        << files.read("run/out.txt");
    const std::string played = files.read("run/played.txt");
    ASSERT_FALSE(played.empty());
    struct Replay {
        const char* what;
        const char* drivers;
        const char* options;
    };
    for (const Replay& replay : {Replay{"with sound", "null", "--render"}, Replay{"without sound", "null", ""},
                                 Replay{"with no device", "no-such-driver", "--render"}}) {
        ASSERT_EQ(run(replay.drivers, std::string("--replay game.rec --checksums again.txt ") + replay.options), 0)
            << replay.what << ": " << files.read("run/out.txt");
        EXPECT_EQ(files.read("run/again.txt"), played) << replay.what;
    }
}
