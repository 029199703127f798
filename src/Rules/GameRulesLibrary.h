#pragma once

#include "Orvask/MD5Digest.h"

/// Every set of game rules that is installed.
class GameRulesLibrary {
public:
    // PENDING(Rules): all but these entry points
    static bool startup() { return true; }
    static bool shutdown() { return true; }
    static GameRulesLibrary* instance() { return nullptr; }

    MD5Digest chooseDefaultRules() const { return {}; }
};
