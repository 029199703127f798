#pragma once

#include <cstdint>
#include <string>

/// One line of chat, as an order carries it to every machine.
struct ChatMessage {
    enum class Mode : std::int32_t { Player = 1, Team = 2, Everyone = 3, Delivered = 4 };  // sent by value

    /// A delivered line's target, as its sender keeps it, when it went to more than one player.
    static constexpr std::uint8_t kToAllies = 254;
    static constexpr std::uint8_t kToEveryone = 255;

    std::uint8_t sender = 0;
    std::uint8_t target = 0;  ///< Counts only for Mode::Player, and for Mode::Delivered.
    Mode mode = Mode::Everyone;
    std::u16string text;
};
