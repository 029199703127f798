#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Net {

/// What a host tells every machine that looks for games on the local network: the 196 bytes of its answer.
///
/// | offset | size | content                                                                     |
/// |--------|------|-----------------------------------------------------------------------------|
/// | 0      | 128  | map: up to 64 UTF-16LE characters, zero-padded, unterminated when all are used |
/// | 128    | 64   | game mode: up to 32 UTF-16LE characters, zero-padded                         |
/// | 192    | 1    | version major                                                                |
/// | 193    | 1    | version minor                                                                |
/// | 194    | 1    | current players                                                              |
/// | 195    | 1    | maximum players                                                              |
struct LanGameInfo {
    static constexpr std::size_t kSize = 196;
    static constexpr std::size_t kMapCharacters = 64;
    static constexpr std::size_t kModeCharacters = 32;
    static constexpr std::uint8_t kVersionMajor = 1;
    static constexpr std::uint8_t kVersionMinor = 2;

    std::u16string map;  // longer text is cut
    std::u16string mode;
    std::uint8_t versionMajor = kVersionMajor;
    std::uint8_t versionMinor = kVersionMinor;
    std::uint8_t currentPlayers = 0;
    std::uint8_t maxPlayers = 0;

    std::vector<std::uint8_t> write() const;
    /// Nothing unless the bytes are exactly one block; each text ends at its first zero character.
    static std::optional<LanGameInfo> read(std::span<const std::uint8_t> bytes);
};

}  // namespace Net
