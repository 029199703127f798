// Sound never changes the game: a recorded fight replays step for step the same with sound, without it, and on a
// machine that has no audio device.
#include "Support/BuildPaths.h"
#include "Support/Game/Charge.h"
#include "Support/Game/TestGame.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(ReplayWithSound, ARecordingGivesTheSameChecksumsWithSoundWithoutAndWithNoDevice) {
    TempFolder files;
    files.write("mod/keeper.txt", "");
    files.write("mod/fight.lua", kChargeScript);
    files.write("mod/leveldata/multiplayer/deathmatch/skirmish.level", TestGame::makeLevel(kFleetsInReach));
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
