// The build and research lists of a race, written by strangers: laid over the starter game's own list of the first
// player's race in the running application, and read in a game that runs into new lists of that player, as each player
// reads them when a game starts. The first byte of an input picks the list and the rest is its text. A refusal (a
// script error, a ship or a research that does not exist, a script past its budget, a fatal report) is the right
// answer; a crash, a sanitizer's report or a hang is a finding.

#include "App/Match.h"
#include "Debug/Debug.h"
#include "Fuzz/FuzzGame.h"
#include "Fuzz/FuzzSupport.h"
#include "Rules/Players/Player.h"
#include "Rules/Players/Race.h"
#include "Rules/Production/BuildManager.h"
#include "Rules/Production/ResearchManager.h"
#include "Sim/Universe.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

/// One list: its file in the race's folder, and how a player reads it.
struct List {
    const char* file;
    void (*read)(Player& player, const std::string& path);
};

constexpr std::array<List, 2> kLists{{
    {"build.lua", [](Player& player, const std::string& path) { BuildManager(player).loadBuildFile(path); }},
    {"research.lua", [](Player& player, const std::string& path) { ResearchManager(player).loadResearchFile(path); }},
}};

/// The game that runs for the whole run, started once: fighters of each side, which the lists' requirements look at.
Player& firstPlayer() {
    static Player* const player = [] {
        Match& match = fuzz::modApplication(fuzz::kFightersLevel);
        match.start("fuzz");
        match.step();
        return Universe::instance().getPlayer(0);
    }();
    return *player;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    firstPlayer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static_cast<void>(fuzz::quietReports());
    const auto input = fuzz::pickFile(data, size, kLists.size());
    if (!input)
        return 0;
    const List& list = kLists[input->kind];
    const std::string_view text = input->text;
    Player& player = firstPlayer();
    // Where the player looks for its race's lists, and the same place in the overlay.
    const std::string race = Race::get(player.getRaceID())->name;
    const std::string file = fuzz::kOverlay + "/scripts/building and research/" + race + "/" + list.file;
    try {
        fuzz::modUserFolder().write(file, text);
        list.read(player, "data:scripts\\Building and Research\\" + race + "\\" + list.file);
    } catch (const FatalError&) {
    }
    std::filesystem::remove(fuzz::modUserFolder() / file);  // the starter game's own list is back for the next input
    return 0;
}
