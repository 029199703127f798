/*
 * Turns a key into cipher state and runs buffers through it eight bytes at a time. setKey() mixes
 * the key into constant tables, then replaces them with the cipher's own output; encipher() and
 * decipher() only read the result, so the key must be set before them. playerCipher() chains
 * makePlayerKey() and setKey(), so machines that know the same id reach the same state.
 */
#include "Net/Session/SessionCipher.h"

#include "Net/Session/CipherTables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace Net {

namespace {

constexpr int kRounds = 16;

// Shifts fix the byte order whatever the machine's own: bytes 01 02 03 04 load as 0x04030201.
std::uint32_t loadWord(const std::uint8_t* bytes) {
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

void storeWord(std::uint32_t word, std::uint8_t* bytes) {
    for (int i = 0; i < 4; ++i) {
        bytes[i] = std::uint8_t(word >> (8 * i));
    }
}

}  // namespace

std::uint32_t SessionCipher::round(std::uint32_t x) const {
    return ((m_boxes[0][x >> 24] + m_boxes[1][(x >> 16) & 0xFF]) ^ m_boxes[2][(x >> 8) & 0xFF]) + m_boxes[3][x & 0xFF];
}

void SessionCipher::setKey(const std::uint8_t* key, std::size_t length) {
    m_keys = CipherTables::kRoundKeys;
    m_boxes = {CipherTables::kBox0, CipherTables::kBox1, CipherTables::kBox2, CipherTables::kBox3};
    std::size_t next = 0;
    for (std::uint32_t& roundKey : m_keys) {
        std::uint32_t word = 0;
        for (int i = 0; i < 4; ++i) {
            // Key bytes enter high byte first, unlike in loadWord(). An 8-byte key gives bytes 0-3
            // to the first round key, 4-7 to the second and 0-3 again to the third; the index
            // wraps by `length`, which must not be zero.
            word = word << 8 | key[next];
            next = (next + 1) % length;
        }
        roundKey ^= word;
    }
    std::uint32_t left = 0;
    std::uint32_t right = 0;
    // One block runs on through all 521 encipherments (9 here, 512 for the boxes), each using the
    // entries replaced so far, so the order cannot change.
    for (std::size_t i = 0; i < m_keys.size(); i += 2) {
        encipherBlock(left, right);
        m_keys[i] = left;
        m_keys[i + 1] = right;
    }
    for (auto& box : m_boxes) {
        for (std::size_t i = 0; i < box.size(); i += 2) {
            encipherBlock(left, right);
            box[i] = left;
            box[i + 1] = right;
        }
    }
}

void SessionCipher::encipherBlock(std::uint32_t& left, std::uint32_t& right) const {
    for (int i = 0; i < kRounds; ++i) {
        left ^= m_keys[i];
        right ^= round(left);
        std::swap(left, right);
    }
    // Undoes the loop's last swap, which lets decipherBlock() run the same steps with the keys
    // reversed.
    std::swap(left, right);
    right ^= m_keys[kRounds];
    left ^= m_keys[kRounds + 1];
}

void SessionCipher::decipherBlock(std::uint32_t& left, std::uint32_t& right) const {
    for (int i = kRounds + 1; i > 1; --i) {
        left ^= m_keys[i];
        right ^= round(left);
        std::swap(left, right);
    }
    std::swap(left, right);
    right ^= m_keys[1];
    left ^= m_keys[0];
}

std::size_t SessionCipher::encipher(const std::uint8_t* source, std::uint8_t* destination, std::size_t length) const {
    const std::size_t total = roundUpToBlock(length);
    for (std::size_t at = 0; at < total; at += kBlockSize) {
        std::uint8_t block[kBlockSize] = {};
        // For 13 bytes the second block takes 5 and keeps 3 zeros; 16 are written, so the
        // destination needs room for the rounded length.
        std::memcpy(block, source + at, std::min(kBlockSize, length - at));
        std::uint32_t left = loadWord(block);
        std::uint32_t right = loadWord(block + 4);
        encipherBlock(left, right);
        storeWord(left, destination + at);
        storeWord(right, destination + at + 4);
    }
    return total;
}

void SessionCipher::decipher(const std::uint8_t* source, std::uint8_t* destination, std::size_t length) const {
    for (std::size_t at = 0; at + kBlockSize <= length; at += kBlockSize) {
        std::uint32_t left = loadWord(source + at);
        std::uint32_t right = loadWord(source + at + 4);
        decipherBlock(left, right);
        storeWord(left, destination + at);
        storeWord(right, destination + at + 4);
    }
}

std::array<std::uint8_t, SessionCipher::kPlayerKeySize> makePlayerKey(std::uint32_t playerId) {
    char digits[SessionCipher::kPlayerKeySize + 1] = {};
    std::snprintf(digits, sizeof digits, "%08X", playerId);
    std::array<std::uint8_t, SessionCipher::kPlayerKeySize> key{};
    std::memcpy(key.data(), digits, key.size());
    // The fixed scramble: a few exchanges, then two positions replaced by sums of others.
    std::swap(key[0], key[5]);
    std::swap(key[2], key[7]);
    std::swap(key[1], key[4]);
    // Must read key[6] before the next line overwrites it. Id 1, "00000001", ends as the
    // hexadecimal bytes 30 30 31 60 30 30 61 30.
    key[3] = std::uint8_t(key[3] + key[6]);
    key[6] = std::uint8_t(key[0] + key[2]);
    return key;
}

SessionCipher playerCipher(std::uint32_t playerId) {
    const auto key = makePlayerKey(playerId);
    SessionCipher cipher;
    cipher.setKey(key.data(), key.size());
    return cipher;
}

}  // namespace Net
