// A mod with a modder's usual slips, given to the real program: each is told with its file, and the game goes on
// where it can.
#include "Support/ProgramRun.h"
#include "Support/TempFolder.h"

#include <gmock/gmock.h>

using testing::HasSubstr;

namespace {

constexpr const char* kLevel = R"(
levelDesc = "Lancers"
maxPlayers = PLAYERS
player = {}
local races = {Race_Korvessan, Race_Drakth, Race_Korvessan}
for i = 0, 2 do player[i] = {id = i, raceID = races[i + 1], resources = 1000} end
function NonDetermChunk() end
function DetermChunk()
    addPoint("StartPos0", {0, 0, -5000}, {0, 0, 0})
    addPoint("StartPos1", {0, 0, 5000}, {0, 180, 0})
    addPoint("StartPos2", {5000, 0, 0}, {0, 90, 0})
    addSquadron("Lancer", "Kor_Lancer", {0, 0, -4000}, 0, {0, 0, 0}, 0, 0)
end
)";

/// A mod of a ship, its place in the Korvessan build list, a slip in the Drakth build list and a level with it, for
/// that many players: two Korvessan and a Drakth between them.
void writeMod(TempFolder& files, const std::string& players) {
    files.write("mod/keeper.txt", "");
    files.write("mod/ship/kor_lancer/kor_lancer.ship", R"(dofilepath("data:scripts/shipbasics.lua")
local ship = StartShipConfig()
ship.displayedName = "Lancer"
setModel(ship, 46, "Kor_Corvette")
corvetteClass(ship, 2)
setHull(ship, 600, 0, 150)
setFlight(ship, 180, 60, 3)
ship.buildCots = 650
)");
    files.write("mod/scripts/building and research/korvessan/build.lua", R"(Prefix = "Kor_"
dofilepath("data:scripts/building and research/commonbuild.lua")
build[getn(build) + 1] = {Type = Ship, ThingToBuild = "Kor_Lancer", DisplayedName = "Lancer",
                          DisplayPriorty = 5, RequiredResearch = "LancerHulls"}
)");
    files.write("mod/scripts/building and research/drakth/build.lua", R"(Prefix = "Drk_"
dofilepath("data:scripts/building and research/commonbuild.lua")
offerShip("Infiltrator", 61030, "Cloaking")
build[getn(build)].Descripton = "A hull that hides"
)");
    std::string level = kLevel;
    level.replace(level.find("PLAYERS"), 7, players);
    files.write("mod/leveldata/multiplayer/deathmatch/lancers.level", level);
    files.write("run/play.txt", "2 quit\n");
}

ProgramResult play(TempFolder& files) {
    return ProgramRun::game(files / "run")
        .arguments("-windowed -w 800 -h 600 -load lancers")
        .argument("-moddatapath")
        .argument(files / "mod")
        .played("play.txt")
        .run();
}

/// How many times the text stands in the log.
std::size_t count(const std::string& log, std::string_view text) {
    std::size_t found = 0;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
        ++found;
    return found;
}

}  // namespace

TEST(ModMistakes, AMisspeltVariableAndFieldAndAnUnknownResearchAreToldAndTheGamePlays) {
    TempFolder files;
    writeMod(files, "3");
    const ProgramResult result = play(files);
    ASSERT_TRUE(result.succeeded()) << result;
    EXPECT_THAT(result.errors, HasSubstr("'buildCots' is no variable of ShipStatic: the assignment is ignored\n"
                                         "    at data:ship/kor_lancer/kor_lancer.ship:8"));
    // Each player reads its race's build list, which tells each slip once, that of the race of one player as those of
    // the race of two.
    const std::string log = files.read("LogFiles/Velkaris2.log");
    EXPECT_EQ(count(log, "Drakth\\build.lua: 'Descripton' is no field of the item Drk_Infiltrator"), 1) << log;
    EXPECT_EQ(count(log, "Korvessan\\build.lua: 'DisplayPriorty' is no field of the item Kor_Lancer"), 1) << log;
    EXPECT_EQ(count(log, "Korvessan\\build.lua: Kor_Lancer requires the research LancerHulls, which no research "
                         "item is called"),
              1)
        << log;
}

TEST(ModMistakes, ALevelForNoPlayersStopsTheStartWithItsName) {
    TempFolder files;
    writeMod(files, "0");
    const ProgramResult result = play(files);
    EXPECT_EQ(result.exitCode, 1) << result;
    EXPECT_THAT(result.errors, HasSubstr("Error: maxPlayers of level (data:LevelData\\Multiplayer\\Deathmatch\\"
                                         "lancers.level) is 0: a level needs at least one player"));
}

TEST(ModMistakes, AnUnknownShipTypeInALevelStopsTheStartWithTheLevelsLine) {
    TempFolder files;
    writeMod(files, "3");
    std::string level = files.read("mod/leveldata/multiplayer/deathmatch/lancers.level");
    level.replace(level.find("\"Kor_Lancer\""), 12, "\"Kor_Lancr\"");
    files.write("mod/leveldata/multiplayer/deathmatch/lancers.level", level);
    const ProgramResult result = play(files);
    EXPECT_EQ(result.exitCode, 1) << result;
    EXPECT_THAT(result.errors, HasSubstr("could not find ship type (Kor_Lancr)\n"
                                         "    at data:leveldata/multiplayer/deathmatch/lancers.level:12"));
}
