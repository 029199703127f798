#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// A fleet as the Lua table "PersistantData": the one that a campaign carries from mission to mission, or the one that
/// a skirmish starts with.
class PersistantData {
public:
    /// Writes the first player's fleet, for that mission to start with. A file that cannot be written is fatal.
    static void writeFleet(int mission);
    static void deleteFiles();

    /// Gives the first player the fleet that was written for that mission, at the point "PlayerStartPoint" and around
    /// its ship of the carrier type. False without that point or the file.
    static bool loadFleet(int mission, std::uint32_t carrierTypeId);
    /// Loads the types that loadFleet will need.
    static bool preloadStatics(int mission);
    /// Creates the fleet at the point "StartPos" with that number. False without that point or the file.
    static bool loadStartingFleet(int playerIndex, int startPosition, std::string_view path);

    /// The text of the fleet written for that mission, as loadFleet finds it; none when no file of it loads.
    static std::optional<std::string> readFleetText(int mission);
    /// While set, the fleet of the mission is this text and no file: the replay of a recording gets the fleet that its
    /// game was handed, whatever the profile holds now.
    static void setRecordedFleet(std::optional<std::string> text);

    static std::string fileName(int mission);
    /// The bit of a squadron's "hotkey" that stands for a group.
    static constexpr std::uint32_t hotkeyBit(int group) { return 4u << group; }
};
