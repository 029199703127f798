// The fleet that a campaign carries from one mission to the next, in the running application: the input is the file
// that the last mission wrote, and a mission is started over it, the ships that it needs are loaded, the fleet is
// given to the first player at the point where it arrives, the game is played for a few steps and the fleet is written
// again for the mission after. A bad entry is traced and skipped, a script past its budget or a fatal report refused;
// what must hold is that no file crashes the reading, the fleet that it makes or the writing.

#include "App/Match.h"
#include "Debug/Debug.h"
#include "Fuzz/FuzzSupport.h"
#include "Orvask/FilePath.h"
#include "Sim/PersistantData.h"
#include "Sim/VkrIdentify.h"
#include "Support/BuildPaths.h"
#include "Support/TempFolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr int kMission = 2;
constexpr int kSteps = 3;
const std::string kOverlay = "overlay";  // a mod folder in the user folder, which adds the mission's level

/// An empty mission but for the point where the carried fleet arrives.
constexpr std::string_view kLevel = R"(maxPlayers = 2
player = {}
for i = 0, 1 do player[i] = {id = i, raceID = Race_Korvessan, resources = 1000} end
function NonDetermChunk() end
function DetermChunk()
    setWorldBoundsInner({0, 0, 0}, {20000, 10000, 20000})
    addPoint("PlayerStartPoint", {0, 0, 5000}, {0, 0, 0})
end
)";

TempFolder& userFolder() {
    static TempFolder folder;
    return folder;
}

/// Started once, with the level in place so that the application knows it; see FuzzGame.h for why it never stops.
Match& application() {
    static Match* const match = [] {
        userFolder().write(kOverlay + "/keeper.txt", "");
        userFolder().write(kOverlay + "/leveldata/multiplayer/deathmatch/fuzz.level", kLevel);
        MatchSetup setup;
        setup.players = 2;
        setup.humans = 2;
        setup.commandLine = {"-datapath", builtDataFolder().string(), "-moddatapath", kOverlay, "-noInt3"};
        auto* started = new Match(userFolder().path(), setup);
        std::atexit([] { std::_Exit(0); });
        return started;
    }();
    return *match;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    application();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static_cast<void>(fuzz::quietReports());
    Match& match = application();
    userFolder().write("campaign/" + PersistantData::fileName(kMission),
                       std::string_view(reinterpret_cast<const char*>(data), size));
    try {
        match.start("fuzz");
        // The campaign's folder of fleets, as a campaign mission has it.
        FilePath::AddAlias("campaign", "fuzz", 0, FilePathHD::Create(userFolder() / "campaign", StreamMode::ReadWrite));
        PersistantData::preloadStatics(kMission);
        PersistantData::loadFleet(kMission, VkrIdentify::getSobId("Kor_Mothership"));
        for (int step = 0; step < kSteps && match.step(); ++step) {
        }
        PersistantData::writeFleet(kMission + 1);
        match.end();
    } catch (const Match::Error&) {
    } catch (const FatalError&) {
    }
    FilePath::RemoveAlias("campaign", "fuzz");
    return 0;
}
