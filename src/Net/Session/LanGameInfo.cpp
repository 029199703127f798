/*
 * Converts a game's announcement to and from a block of fixed size, in which each field has its
 * own offset. Texts are stored low byte first whatever the machine's own byte order, and both
 * directions share the same offsets, so a change to one of them changes the format.
 */
#include "Net/Session/LanGameInfo.h"

namespace Net {

namespace {

constexpr std::size_t kMapOffset = 0;
constexpr std::size_t kModeOffset = 128;
// The mode's 32 characters take 64 bytes, so 128 + 64 = 192.
constexpr std::size_t kVersionOffset = 192;
constexpr std::size_t kPlayersOffset = 194;

// Writes no padding or terminator itself: it counts on the block being zero-filled beforehand.
void writeText(std::vector<std::uint8_t>& bytes, std::size_t offset, std::size_t characters,
               const std::u16string& text) {
    for (std::size_t i = 0; i < characters && i < text.size(); ++i) {
        bytes[offset + 2 * i] = std::uint8_t(text[i]);
        bytes[offset + 2 * i + 1] = std::uint8_t(text[i] >> 8);
    }
}

// Does not check bounds, so the caller must have checked the block's size, as read() does.
std::u16string readText(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t characters) {
    std::u16string text;
    for (std::size_t i = 0; i < characters; ++i) {
        // The bytes 34 12 give the character 0x1234.
        const char16_t c = char16_t(bytes[offset + 2 * i] | bytes[offset + 2 * i + 1] << 8);
        if (c == 0) {
            break;
        }
        text += c;
    }
    return text;
}

}  // namespace

std::vector<std::uint8_t> LanGameInfo::write() const {
    std::vector<std::uint8_t> bytes(kSize, 0);
    writeText(bytes, kMapOffset, kMapCharacters, map);
    writeText(bytes, kModeOffset, kModeCharacters, mode);
    bytes[kVersionOffset] = versionMajor;
    bytes[kVersionOffset + 1] = versionMinor;
    bytes[kPlayersOffset] = currentPlayers;
    bytes[kPlayersOffset + 1] = maxPlayers;
    return bytes;
}

std::optional<LanGameInfo> LanGameInfo::read(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != kSize) {
        return std::nullopt;
    }
    LanGameInfo info;
    info.map = readText(bytes, kMapOffset, kMapCharacters);
    info.mode = readText(bytes, kModeOffset, kModeCharacters);
    info.versionMajor = bytes[kVersionOffset];
    info.versionMinor = bytes[kVersionOffset + 1];
    info.currentPlayers = bytes[kPlayersOffset];
    info.maxPlayers = bytes[kPlayersOffset + 1];
    return info;
}

}  // namespace Net
