// The real application for the fuzzing targets whose readers need it: headless, over the game's built data, with no
// computer players, started once for the whole run.
#pragma once

#include "App/Match.h"
#include "Support/BuildPaths.h"
#include "Support/TempFolder.h"

#include <cstdlib>

namespace fuzz {

inline MatchSetup setup() {
    MatchSetup setup;
    setup.players = 2;
    setup.humans = 6;
    setup.commandLine = {"-datapath", builtDataFolder().string(), "-noInt3"};
    return setup;
}

/// It is never stopped: the modules would stop after the objects that they made on first use have been destroyed at
/// exit, so the program ends there without running the destructors, once libFuzzer has given its figures.
inline Match& application() {
    static TempFolder userFolder;
    static Match* const match = [] {
        auto* started = new Match(userFolder.path(), setup());
        std::atexit([] { std::_Exit(0); });
        return started;
    }();
    return *match;
}

}  // namespace fuzz
