#pragma once

#include "Sim/Setup/BadgeRef.h"

#include <array>
#include <cstdint>
#include <string>

class SaveGameData;

enum class PlayerType : std::int32_t { Human = 0, Computer = 1, Missing = 2, Closed = 3 };  // saved by value

/// One of the six slots of a game: who plays it, on which machine and in which colours.
struct GamePlayerInfo {
    static constexpr std::size_t kMaxNameLength = 31;
    static constexpr std::int32_t kNoTeam = -1;

    using Colour = std::array<std::uint8_t, 3>;
    /// The form in saves and recordings.
    using Bytes = std::array<std::uint8_t, 124>;

    PlayerType type = PlayerType::Missing;
    std::int32_t race = 0;
    std::int32_t team = kNoTeam;
    std::int32_t cpuLevel = 0;
    std::int32_t machineId = 0;  ///< 0 in a game without a network session.
    std::u16string name;
    Colour baseColour{};
    Colour stripeColour{};
    BadgeRef badge;

    Bytes toBytes() const;
    static GamePlayerInfo fromBytes(const Bytes& bytes);
    /// Whether the values are ones that a file may hold.
    bool isValid() const;

    void saveValue(SaveGameData& data) const;
    void loadValue(SaveGameData& data);

    bool operator==(const GamePlayerInfo&) const = default;
};
