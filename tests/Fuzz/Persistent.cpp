// The fleet that a campaign carries from one mission to the next, in the running application: the input is the file
// that the last mission wrote, and a mission is started over it, the ships that it needs are loaded, the fleet is
// given to the first player at the point where it arrives, the game is played for a few steps and the fleet is written
// again for the mission after. A bad entry is traced and skipped, a script past its budget or a fatal report refused;
// what must hold is that no file crashes the reading, the fleet that it makes or the writing.

#include "App/Match.h"
#include "Debug/Debug.h"
#include "Fuzz/FuzzGame.h"
#include "Fuzz/FuzzSupport.h"
#include "Orvask/FilePath.h"
#include "Sim/PersistantData.h"
#include "Sim/VkrIdentify.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr int kMission = 2;
constexpr int kSteps = 3;

/// An empty mission but for the point where the carried fleet arrives.
const std::string kLevel = fuzz::level(R"(    addPoint("PlayerStartPoint", {0, 0, 5000}, {0, 0, 0})
)");

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::modApplication(kLevel);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static_cast<void>(fuzz::quietReports());
    Match& match = fuzz::modApplication(kLevel);
    fuzz::modUserFolder().write("campaign/" + PersistantData::fileName(kMission),
                                std::string_view(reinterpret_cast<const char*>(data), size));
    try {
        match.start("fuzz");
        // The campaign's folder of fleets, as a campaign mission has it.
        FilePath::AddAlias("campaign", "fuzz", 0,
                           FilePathHD::Create(fuzz::modUserFolder() / "campaign", StreamMode::ReadWrite));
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
