// A ping raised by a mission's script, played into the real program and seen on the screen.
#include "Support/BuildPaths.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>

namespace {

/// How many pixels of the binary PPM that a played screenshot writes are of the battle ping's red.
int battleRedPixels(const std::string& file) {
    std::size_t at = 0;
    const auto word = [&] {
        while (at < file.size() && std::isspace(static_cast<unsigned char>(file[at])))
            ++at;
        const std::size_t start = at;
        while (at < file.size() && !std::isspace(static_cast<unsigned char>(file[at])))
            ++at;
        return file.substr(start, at - start);
    };
    if (word() != "P6")
        return -1;
    word(), word(), word();  // width, height, largest value
    int count = 0;
    for (std::size_t pixel = at + 1; pixel + 2 < file.size(); pixel += 3) {
        const auto channel = [&](std::size_t i) { return static_cast<unsigned char>(file[pixel + i]); };
        if (channel(0) > 150 && channel(1) < 110 && channel(2) < 110)
            ++count;
    }
    return count;
}

// The program keeps its profiles beside its working folder: each run works one folder down.
int runGame(const TempFolder& files, const std::string& play, const std::string& console) {
    files.write("run/play.txt", play);
    files.write("run/console.txt", console);
    const std::string command = "cd '" + (files / "run") + "' && SDL_VIDEODRIVER=offscreen '" +
                                (programFolder() / "Velkaris2").string() +
                                "' -windowed -w 800 -h 600 -noWarnings -datapath '" + builtDataFolder().string() +
                                "' -load duel -playInput play.txt -fixedFrame 30 <console.txt 2>errors.txt >output.txt";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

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
    ASSERT_EQ(runGame(files, play, ""), 0) << files.read("run/errors.txt");
    EXPECT_EQ(battleRedPixels(files.read("run/pinging.ppm")), 0) << "nothing on the level is of the ping's red";

    ASSERT_EQ(runGame(files, play, ping), 0) << files.read("run/errors.txt");
    EXPECT_GT(battleRedPixels(files.read("run/pinging.ppm")), 100) << "the ring round the fleet";
    EXPECT_EQ(battleRedPixels(files.read("run/after.ppm")), 0) << "the ping has lived its span";
}

}  // namespace
