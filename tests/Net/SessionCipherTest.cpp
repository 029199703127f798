/*
 * Checks the session cipher and the payload format built on it. The cipher works on blocks of 8
 * bytes, each taken as two words and enciphered independently, with a key given directly or made
 * from a player's number. sealPayload marks the end of a payload where needed and enciphers it;
 * openPayload deciphers, takes the mark off and gives nothing for a malformed buffer.
 */
#include "Net/Session/SessionCipher.h"
#include "Net/Session/SessionPayload.h"

#include <gtest/gtest.h>

using namespace Net;

namespace {

SessionCipher withKey(std::initializer_list<std::uint8_t> key) {
    SessionCipher cipher;
    cipher.setKey(std::data(key), key.size());
    return cipher;
}

}  // namespace

TEST(SessionCipher, BlocksMatchThePublishedVectorsOfTheAlgorithm) {
    struct Case {
        std::uint8_t keyByte;
        std::uint32_t plain;
        std::uint32_t left, right;
    };
    // Key, plaintext and ciphertext as two words each, as the algorithm's authors publish them.
    const Case cases[] = {
        {0x00, 0x00000000, 0x4EF99745, 0x6198DD78},
        {0xFF, 0xFFFFFFFF, 0x51866FD5, 0xB85ECB8A},
    };
    for (const Case& c : cases) {
        const auto cipher =
            withKey({c.keyByte, c.keyByte, c.keyByte, c.keyByte, c.keyByte, c.keyByte, c.keyByte, c.keyByte});
        // Both words start out equal, and so do all bytes of the key, so these cases say nothing
        // about byte order; the next test covers that.
        std::uint32_t left = c.plain, right = c.plain;
        cipher.encipherBlock(left, right);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(right, c.right);
        cipher.decipherBlock(left, right);
        EXPECT_EQ(left, c.plain);
        EXPECT_EQ(right, c.plain);
    }
}

TEST(SessionCipher, EachBlockIsEncipheredOnItsOwnAndComesBack) {
    const auto cipher = playerCipher(0x00010203);
    std::uint8_t text[16];
    for (int i = 0; i < 16; ++i)
        text[i] = std::uint8_t(i * 7);
    std::uint8_t whole[16], halves[16], back[16];
    EXPECT_EQ(cipher.encipher(text, whole, 16), 16u);
    cipher.encipher(text, halves, 8);
    // Equal results for the whole and for the halves show that no block depends on the one before
    // it or on its place.
    cipher.encipher(text + 8, halves + 8, 8);
    EXPECT_TRUE(std::equal(whole, whole + 16, halves));
    EXPECT_FALSE(std::equal(whole, whole + 16, text));
    cipher.decipher(whole, back, 16);
    EXPECT_TRUE(std::equal(back, back + 16, text));

    // Bytes 0..3 are the left word, little-endian.
    std::uint32_t left = 0x03020100, right = 0x07060504;
    cipher.encipherBlock(left, right);
    std::uint8_t counting[8] = {0, 1, 2, 3, 4, 5, 6, 7}, out[8];
    cipher.encipher(counting, out, 8);
    // The last byte is made unsigned before the shift, or a value from 0x80 up would land in the
    // sign of an int.
    EXPECT_EQ(out[0] | out[1] << 8 | out[2] << 16 | std::uint32_t(out[3]) << 24, left);

    // A partial last block is filled with zeros first.
    std::uint8_t five[5] = {9, 8, 7, 6, 5}, padded[8] = {9, 8, 7, 6, 5, 0, 0, 0}, a[8], b[8];
    // The output takes the rounded size, 8 bytes for 5, so its buffer needs room for whole blocks.
    EXPECT_EQ(cipher.encipher(five, a, 5), 8u);
    cipher.encipher(padded, b, 8);
    EXPECT_TRUE(std::equal(a, a + 8, b));
}

TEST(SessionCipher, BlockRoundingAndPlayerKeys) {
    EXPECT_EQ(roundUpToBlock(0), 0u);
    EXPECT_EQ(roundUpToBlock(1), 8u);
    EXPECT_EQ(roundUpToBlock(8), 8u);
    EXPECT_EQ(roundUpToBlock(9), 16u);
    EXPECT_EQ(playerCipher(0x1234ABCD), playerCipher(0x1234ABCD));
    EXPECT_NE(playerCipher(0x1234ABCD), playerCipher(0x1234ABCE));
    // The same digit in another place must give another key.
    EXPECT_NE(makePlayerKey(1), makePlayerKey(0x10));
}

TEST(SessionPayload, IsPaddedOnlyWhenItCouldBeMistakenForPadding) {
    const auto cipher = playerCipher(77);
    struct Case {
        std::vector<std::uint8_t> payload;
        std::size_t sealedSize;
    };
    // Padding is the mark 0xFF and then zeros up to a whole block. A full block ending in 0x41
    // goes as it is, but one ending in 0x00 or 0xFF would look padded, so it gets a block more and
    // grows from 8 to 16. Nine zeros take the mark and six zeros, also 16.
    const Case cases[] = {
        {{1, 2, 3, 4, 5, 6, 7, 0x41}, 8},
        {{1, 2, 3, 4, 5, 6, 7, 0x00}, 16},
        {{1, 2, 3, 4, 5, 6, 7, 0xFF}, 16},
        {{1, 2, 3, 4, 5, 6, 7}, 8},
        {{0xFF}, 8},
        {std::vector<std::uint8_t>(9, 0), 16},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> sealed = sealPayload(c.payload, cipher);
        EXPECT_EQ(sealed.size(), c.sealedSize);
        EXPECT_EQ(openPayload(sealed, cipher), c.payload);
    }
    // A round trip would pass with any mark that both sides share, so the padded form is laid out
    // by hand here. The opener takes off one mark and the zeros behind it; the payload's own last
    // zero stays.
    std::vector<std::uint8_t> clear = {1, 2, 3, 4, 5, 6, 7, 0x00, 0xFF, 0, 0, 0, 0, 0, 0, 0};
    cipher.encipher(clear.data(), clear.data(), clear.size());
    EXPECT_EQ(openPayload(clear, cipher), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 0x00}));
}

TEST(SessionPayload, MalformedBuffersAreDropped) {
    const auto cipher = playerCipher(77);
    // Enciphers the bytes as they are, without the padding of sealPayload, so a test decides
    // exactly what the opener finds. It works in place, so the size must be a multiple of 8.
    auto sealedClear = [&](std::vector<std::uint8_t> clear) {
        cipher.encipher(clear.data(), clear.data(), clear.size());
        return clear;
    };
    // An empty buffer and one that is not made of whole blocks are dropped whatever they contain;
    // the cases after them have a proper size and fail on what they decipher to.
    EXPECT_FALSE(openPayload({}, cipher));
    EXPECT_FALSE(openPayload(std::vector<std::uint8_t>(7, 1), cipher));
    EXPECT_FALSE(openPayload(sealedClear(std::vector<std::uint8_t>(8, 0)), cipher));  // all zeros: no mark
    EXPECT_FALSE(openPayload(sealedClear({1, 2, 3, 4, 5, 6, 0x41, 0}), cipher));      // zeros after no mark
    EXPECT_FALSE(openPayload(sealedClear({0xFF, 0, 0, 0, 0, 0, 0, 0}), cipher));      // padding alone
}
