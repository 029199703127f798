#pragma once

#include "Sim/Save/Saveable.h"

#include <optional>
#include <string>

/// The running game.
class GameObj {
public:
    // PENDING(App/Session): all but these entry points
    static bool exists() { return false; }
    static void prepareCampaignMission() {}
    static bool start() { return false; }
    static void end() {}
    /// Both return what went wrong, or throw SaveError. A load that fails leaves no game and no module running.
    static std::optional<std::string> load(SaveGameData& data) { return "Games cannot be loaded yet."; }
    static std::optional<std::string> saveModules(SaveGameData& data, SaveMode mode) { return std::nullopt; }
};
