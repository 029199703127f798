#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Net {

/// Enciphers every session payload, one key per sending player: a 64-bit block cipher of sixteen Feistel rounds, each
/// 8-byte block on its own (no chaining), whose tables start as the hexadecimal fraction of pi.
///
/// The key follows from the public player id, so this hides traffic from a casual look and nothing more; a sender's
/// identity comes from its connection, never from the cipher. Blocks are read as two little-endian words, left first,
/// as every peer of the game does.
class SessionCipher {
public:
    static constexpr std::size_t kBlockSize = 8;
    static constexpr std::size_t kPlayerKeySize = 8;

    /// Builds the state from a key of 1 or more bytes, taken cyclically.
    void setKey(const std::uint8_t* key, std::size_t length);

    void encipherBlock(std::uint32_t& left, std::uint32_t& right) const;
    void decipherBlock(std::uint32_t& left, std::uint32_t& right) const;

    /// Enciphers `length` bytes in whole blocks, a last partial block filled with zero bytes first. Returns the length
    /// written: `length` rounded up to a block. The buffers may be the same one.
    std::size_t encipher(const std::uint8_t* source, std::uint8_t* destination, std::size_t length) const;
    /// Deciphers the whole blocks of `length` bytes; a partial tail is left alone. The buffers may be the same one.
    void decipher(const std::uint8_t* source, std::uint8_t* destination, std::size_t length) const;

    bool operator==(const SessionCipher&) const = default;

private:
    std::uint32_t round(std::uint32_t x) const;

    std::array<std::uint32_t, 18> m_keys{};
    std::array<std::array<std::uint32_t, 256>, 4> m_boxes{};
};

/// The smallest multiple of the block size not below `length`.
constexpr std::size_t roundUpToBlock(std::size_t length) {
    return (length + SessionCipher::kBlockSize - 1) / SessionCipher::kBlockSize * SessionCipher::kBlockSize;
}

/// The key of a player: its id as eight upper-case hexadecimal digits, scrambled the same way on every peer.
std::array<std::uint8_t, SessionCipher::kPlayerKeySize> makePlayerKey(std::uint32_t playerId);

/// The cipher of a player, built from its key.
SessionCipher playerCipher(std::uint32_t playerId);

}  // namespace Net
