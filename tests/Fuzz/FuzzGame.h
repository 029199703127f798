// The real application for the fuzzing targets whose readers need it: headless, over the game's built data, with no
// computer players, started once for the whole run.
#pragma once

#include "App/Match.h"
#include "Fuzz/FuzzSupport.h"
#include "Support/BuildPaths.h"
#include "Support/TempFolder.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzz {

inline MatchSetup setup() {
    MatchSetup setup;
    setup.players = 2;
    setup.humans = 6;
    setup.commandLine = {"-datapath", builtDataFolder().string(), "-noInt3"};
    return setup;
}

/// It is never stopped: the program ends without running the destructors (endAtExit).
inline Match& application() {
    static TempFolder userFolder;
    static Match* const match = [] {
        auto* started = new Match(userFolder.path(), setup());
        endAtExit(userFolder.path());
        return started;
    }();
    return *match;
}

/// A mod folder in the user folder of modApplication(), which overrides the built data.
inline const std::string kOverlay = "overlay";
/// The level that modApplication() knows as "fuzz", within kOverlay.
inline const std::string kLevelFile = "leveldata/multiplayer/deathmatch/fuzz.level";

/// A level for the targets: two players of the first race, and what `placed` adds to a world 20 km across.
inline std::string level(std::string_view placed) {
    return R"(maxPlayers = 2
player = {}
for i = 0, 1 do player[i] = {id = i, raceID = Race_Korvessan, resources = 1000} end
function NonDetermChunk() end
function DetermChunk()
    setWorldBoundsInner({0, 0, 0}, {20000, 10000, 20000})
)" + std::string(placed) +
           "end\n";
}

/// Two armed fighters of each side, in sight of each other.
inline const std::string kFightersLevel = level(R"(    addSquadron("one", "Kor_Fighter", {0, 0, 0}, 0, {0, 0, 0}, 2, 0)
    addSquadron("two", "Kor_Fighter", {0, 0, 1500}, 1, {0, 180, 0}, 2, 0)
)");

inline TempFolder& modUserFolder() {
    static TempFolder folder;
    return folder;
}

/// Starts the application over the built data and the mod folder kOverlay of `userFolder`, for two people and no
/// computer player; it is never stopped, as application() is not. Write what the overlay must hold at the start first.
inline Match* startOverOverlay(TempFolder& userFolder) {
    userFolder.write(kOverlay + "/keeper.txt", "");
    MatchSetup setup;
    setup.players = 2;
    setup.humans = 2;
    setup.commandLine = {"-datapath", builtDataFolder().string(), "-moddatapath", kOverlay, "-noInt3"};
    auto* started = new Match(userFolder.path(), setup);
    endAtExit(userFolder.path());
    return started;
}

/// The application over the built data and kOverlay, started once with `level` in place as "fuzz" so that it knows
/// the level. The level's text may be written again between games; `level` counts at the first call alone.
inline Match& modApplication(std::string_view level) {
    static Match* const match = [&] {
        modUserFolder().write(kOverlay + "/" + kLevelFile, level);
        return startOverOverlay(modUserFolder());
    }();
    return *match;
}

}  // namespace fuzz
