// Broken sounds and movies met by the real program, played from its menus: each is told once and the game goes on.
#include "Support/BuildPaths.h"
#include "Support/ProgramRun.h"
#include "Support/TempFolder.h"

#include <gmock/gmock.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::vector<std::uint8_t> builtFile(const std::string& relative) {
    std::ifstream file(builtDataFolder() / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

int count(const std::string& text, const std::string& part) {
    int found = 0;
    for (std::size_t at = text.find(part); at != text.npos; at = text.find(part, at + part.size()))
        ++found;
    return found;
}

}  // namespace

// The button's click names a patch that is not there, the pointer's hover a patch whose sample is not there, and the
// campaign's opening movie is cut short or garbled in its middle.
TEST(PlayedSoundFaults, AMissingPatchAMissingSampleAndABrokenMovieAreEachToldOnceAndTheMissionStarts) {
    const std::vector<std::uint8_t> movie = builtFile("movies/opening.webm");
    ASSERT_GT(movie.size(), 30000u);
    std::vector<std::uint8_t> garbled = movie;  // a stretch of its clusters overwritten
    for (std::size_t at = garbled.size() / 3; at < garbled.size() / 3 + 600; ++at)
        garbled[at] = static_cast<std::uint8_t>(garbled[at] * 7 + 13);
    std::vector<std::uint8_t> cut(movie.begin(), movie.begin() + 24000);

    std::ifstream sounds(builtDataFolder() / "ui/newui/uisound.lua");
    std::string soundMap(std::istreambuf_iterator<char>(sounds), {});
    const std::string click = "sfx/ui/click_soft";
    ASSERT_NE(soundMap.find(click), std::string::npos);
    soundMap.replace(soundMap.find(click), click.size(), "sfx/ui/no_such_click");

    std::ifstream played(sourceFolder() / "tests/Sound/Played/faults.txt");
    const std::string playedText(std::istreambuf_iterator<char>(played), {});
    for (const std::vector<std::uint8_t>* broken : {&cut, &garbled}) {
        const char* kind = broken == &cut ? "cut" : "garbled";
        TempFolder files;
        files.write("overlay/keeper.txt", "");
        files.write("overlay/movies/opening.webm", *broken);
        files.write("overlay/ui/newui/uisound.lua", soundMap);
        files.write("overlay/sound/sfx/ui/hover_tick.patch",
                    "patch = { kind = \"effect\", samples = { \"sfx/ui/no_such_tick\" }, volume = 0.25 }\n");
        files.write("run/faults.txt", playedText);
        // The program works one folder down from the user folder, as `make run` has it; the log lands beside it.
        const ProgramResult result = ProgramRun::game(files / "run")
                                         .arguments("-windowed -noWarnings")
                                         .argument("-moddatapath")
                                         .argument(files / "overlay")
                                         .played("faults.txt")
                                         .run();
        ASSERT_TRUE(result.succeeded()) << kind << ": " << result;
        const std::string log = files.read("LogFiles/Velkaris2.log");
        EXPECT_EQ(count(log, "No sound patch sfx/ui/no_such_click"), 1) << kind << "\n" << log;
        EXPECT_EQ(count(log, "Sound sample data:sound/sfx/ui/no_such_tick.ogg is missing"), 1) << kind << "\n" << log;
        EXPECT_EQ(count(log, "movies/opening.webm is damaged"), 1) << kind << "\n" << log;
        EXPECT_THAT(log, testing::HasSubstr("Starting Level: m01_picket")) << kind;
        EXPECT_THAT(files.read("run/mission.ppm"), testing::StartsWith("P6\n")) << kind;
    }
}

// The overlay's key plays the interface's own sound for it, once a press: the game's map has it, and a map without it
// is asked for it as often as the key is pressed.
TEST(PlayedSoundFaults, TheTacticalOverlaysKeyPlaysItsSoundOnceAPress) {
    std::ifstream sounds(builtDataFolder() / "ui/newui/uisound.lua");
    std::string withoutIt;
    for (std::string line; std::getline(sounds, line);)
        if (!line.starts_with("SFX_ATIToggle"))
            withoutIt += line + "\n";
    for (const bool mapped : {true, false}) {
        TempFolder files;
        files.write("overlay/keeper.txt", "");
        if (!mapped)
            files.write("overlay/ui/newui/uisound.lua", withoutIt);
        files.write("run/play.txt", "1.0 key TABKEY\n1.5 key TABKEY\n2.0 key TABKEY\n2.5 quit\n");
        const ProgramResult result = ProgramRun::game(files / "run")
                                         .arguments("-windowed -w 320 -h 240 -noWarnings -load duel")
                                         .argument("-moddatapath")
                                         .argument(files / "overlay")
                                         .played("play.txt")
                                         .run();
        ASSERT_TRUE(result.succeeded()) << result;
        const std::string log = files.read("LogFiles/Velkaris2.log");
        EXPECT_EQ(count(log, "no patch with name SFX_ATIToggle"), mapped ? 0 : 3) << log;
    }
}
