// The real application with its interface and game setup, headless, over the game's built data and with no game
// running, for the fuzzing targets whose readers need it: started once for the whole run.
#pragma once

#include "App/HeadlessApp.h"
#include "Fuzz/FuzzSupport.h"
#include "Support/BuildPaths.h"
#include "Support/TempFolder.h"

#include <cstdlib>

namespace fuzz {

/// Never stopped, for the reason given in FuzzGame.h: the program ends once libFuzzer has given its figures.
inline HeadlessApp& interfaceApplication() {
    static TempFolder userFolder;
    static HeadlessApp* const application = [] {
        auto* started =
            new HeadlessApp(userFolder.path(), {"-datapath", builtDataFolder().string(), "-noInt3", "-noMenus"});
        if (!started->app().start())
            std::abort();
        endAtExit(userFolder.path());
        return started;
    }();
    return *application;
}

}  // namespace fuzz
