// A ping raised by a mission's script, played into the real program and seen on the screen.
#include "Support/ProgramRun.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

/// How many pixels of a played screenshot are of the battle ping's red; -1 when there is no picture.
int battleRedPixels(const Screenshot& shot) {
    if (shot.empty())
        return -1;
    return shot.count([](int r, int g, int b) { return r > 150 && g < 110 && b < 110; });
}

// The program keeps its profiles beside its working folder: each run works one folder down.
ProgramResult runGame(const TempFolder& files, const std::string& play, const std::string& console) {
    files.write("run/play.txt", play);
    files.write("run/console.txt", console);
    return ProgramRun::game(files / "run")
        .arguments("-windowed -w 800 -h 600 -noWarnings -load duel")
        .played("play.txt")
        .input("console.txt")
        .run();
}

}  // namespace

// The console runs what waits on the program's input as the mission's script would: a battle ping over the player's
// own fleet, whose red ring pulses round the mothership that the camera starts on, and is gone once its six seconds
// have passed.
TEST(PlayedPings, AScriptsBattlePingPulsesOverItsGroupAndGoesAtTheEndOfItsSpan) {
    TempFolder files;
    const std::string play = "0.5 key TILDEKEY\n"
                             "1.0 key TILDEKEY\n"
                             "3.0 screenshot pinging.ppm\n"
                             "8.5 screenshot after.ppm\n"
                             "8.6 quit\n";
    const std::string ping = "SobGroup_Create('fleet')\n"
                             "Volume_AddSphere('everywhere', {0, 0, 0}, 100000)\n"
                             "Player_FillSobGroupInVolume('fleet', 0, 'everywhere')\n"
                             "Ping_AddSobGroup('Look', 'battle', 'fleet')\n";
    const ProgramResult plain = runGame(files, play, "");
    ASSERT_TRUE(plain.succeeded()) << plain;
    EXPECT_EQ(battleRedPixels(plain.screenshot("pinging.ppm")), 0) << "nothing on the level is of the ping's red";

    const ProgramResult pinged = runGame(files, play, ping);
    ASSERT_TRUE(pinged.succeeded()) << pinged;
    EXPECT_GT(battleRedPixels(pinged.screenshot("pinging.ppm")), 100) << "the ring round the fleet";
    EXPECT_EQ(battleRedPixels(pinged.screenshot("after.ppm")), 0) << "the ping has lived its span";
}
