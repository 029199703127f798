#pragma once

#include "Orvask/MD5Digest.h"

#include <string>
#include <string_view>

enum class LevelKind { None = 0, Campaign = 1, Skirmish = 2, Profile = 3 };

/// What the menus need to know of a level without loading it.
struct LevelDescription {
    // PENDING(Rules): the other members
    std::string path;
    MD5Digest digest;
    int maxPlayers = 0;
};

/// Finds the level files and describes them.
class LevelManager {
public:
    // PENDING(Rules): all but these entry points
    static LevelManager* instance() { return nullptr; }
    static bool shutdown() { return true; }

    const LevelDescription* findLevelByDigest(const MD5Digest& digest) const { return nullptr; }
    const LevelDescription* findLevelByName(LevelKind kind, std::string_view fileName) const { return nullptr; }
};
