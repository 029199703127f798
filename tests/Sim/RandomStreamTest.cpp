/*
 * Pins the generator's exact numbers, the way a seed fills its state, and which of the game's
 * streams a checksum and a deterministic save take in.
 */
#include "Sim/GameRandomStreams.h"
#include "Sim/Save/SaveGameData.h"

#include <gtest/gtest.h>

TEST(RandomStream, ResetGivesTheKnownSequence) {
    RandomStream stream;
    stream.seed(5);
    stream.reset();
    for (const std::uint32_t expected : {0x845F5AC7u, 0xF342C8C6u, 0xBA3A71A7u})
        EXPECT_EQ(stream.next(), expected);

    stream.reset();
    // Both ends are included, so the span is 10, and 0x845F5AC7 % 10 = 1 gives 11.
    EXPECT_EQ(stream.randRange(10, 19), 10 + 0x845F5AC7u % 10);
    EXPECT_EQ(stream.getFloat(1.0f, 3.0f), static_cast<float>(0xF342C8C6u) * 0x1p-32f * 2.0f + 1.0f);
    // The span of the full range is 2^32, which wraps to 0 in 32 bits, so the raw number must come
    // back without a division.
    EXPECT_EQ(stream.randRange(0, 0xFFFFFFFF), 0xBA3A71A7u);
}

TEST(RandomStream, SeedIsSpreadOverTheState) {
    RandomStream stream;
    stream.seed(1);
    EXPECT_EQ(stream.getState(), (RandomStream::State{41, 18467, 6334, 26500, 19169}));
}

TEST(GameRandomStreams, OnlyTheSimulationsStreamsAreChecked) {
    GameRandomStreams streams;
    streams.m_randyRender.next();
    EXPECT_EQ(streams.computeChecksum(), 12 * 0x845F5AC7u);

    const auto passChecksum = [&] {
        SaveGameData data(SaveStreamKind::ChecksumOnly, SaveEncoding::Binary);
        data.beginSave(SaveMode::DeterministicOnly);
        streams.save(data, SaveMode::DeterministicOnly);
        data.finishSave();
        return data.checksum();
    };
    const std::uint32_t before = passChecksum();
    streams.m_randyAIPlayer.next();
    EXPECT_EQ(passChecksum(), before);
    streams.m_syncRandom.next();
    EXPECT_NE(passChecksum(), before);
}
