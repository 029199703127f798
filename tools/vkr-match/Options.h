#pragma once

#include "App/Match.h"
#include "Math/Vector.h"
#include "NetworkPlay.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

/// A name in the game's working folder for a mod whose path the game could not take as it stands, or for a copy of a
/// mod list that names its archives as the game can find them.
struct ModLink {
    std::string name;
    std::filesystem::path target;
    std::optional<std::string> contents;  ///< a file of these contents in place of a link
};

/// What the command line asks of vkr-match. Files are held by absolute paths, as a match changes the working folder.
struct Options {
    static const char* const Usage;

    /// Throws what is wrong with the words.
    static Options parse(const std::vector<std::string>& words);

    bool help = false;
    bool tally = false;    ///< Count what each player builds, researches and harvests.
    bool timings = false;  ///< Report where the time went, and the memory.
    bool orders = false;   ///< List every order as it runs.
    MatchSetup setup;
    std::string level;
    std::optional<int> steps;
    bool syncLevelGiven = false;  ///< A replay keeps the level it was recorded with unless one is given.
    int saveEvery = 0;            ///< Steps between saves taken along the way, or 0.
    /// A game played first in the same process, and for how many steps.
    std::string warmUpLevel;
    int warmUpSteps = 0;
    std::string record;
    std::string replay;
    std::string load;
    std::string save;
    std::string checksums;
    std::string screenshot;
    NetworkSetup network;
    /// Where the camera stays, looking at the middle of the level.
    std::optional<vector3> cameraEye;
    /// To be made in the game's working folder before it starts.
    std::vector<ModLink> modLinks;
    /// Where the game's log is copied when the match ends, or empty where -logfiles names a folder for all its logs.
    std::filesystem::path keptLog;
};
