#pragma once

#include <string_view>

/// A fleet as a Lua table: the one that a campaign carries from mission to mission, or the one that a skirmish starts with.
class PersistantData {
public:
    // PENDING(Sim): all but this entry point
    /// Creates the fleet at the point "StartPos" with that number. False without that point or the file.
    static bool loadStartingFleet(int playerIndex, int startPosition, std::string_view path) { return false; }
};
