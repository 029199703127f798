// The real application for the fuzzing targets whose readers need it: headless, over the game's built data, with no
// computer players, started once for the whole run.
#pragma once

#include "App/Match.h"
#include "Support/BuildPaths.h"
#include "Support/TempFolder.h"

namespace fuzz {

inline Match& application() {
    static TempFolder userFolder;
    static Match* const match = [] {
        MatchSetup setup;
        setup.players = 2;
        setup.humans = 6;
        setup.commandLine = {"-datapath", builtDataFolder().string(), "-noInt3"};
        return new Match(userFolder.path(), setup);  // it lives until the process ends, as the game's own does
    }();
    return *match;
}

}  // namespace fuzz
