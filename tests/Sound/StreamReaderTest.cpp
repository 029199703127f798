#include "Sound/Engine/StreamReader.h"
#include "Assets/Sound/SoundEffects.h"
#include "Sound/Engine/OggDecoder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int kRate = 22050;
constexpr std::size_t kPiece = 1024;

std::vector<std::uint8_t> encodedTone(std::size_t samples) {
    std::vector<float> tone(samples);
    for (std::size_t index = 0; index < samples; ++index)
        tone[index] = 0.5f * std::sin(0.05f * static_cast<float>(index));
    return Assets::encodeVorbis(tone, kRate);
}

std::unique_ptr<OggDecoder> decoderOf(const std::vector<std::uint8_t>& bytes) {
    std::string error;
    std::unique_ptr<OggDecoder> decoder = OggDecoder::open(bytes, error);
    EXPECT_TRUE(decoder) << error;
    return decoder;
}

}  // namespace

// The pieces decoded ahead are what the voice would have read for itself: the whole sound once and then the end, or,
// looped, the sound over and over with no gap, each turn told in the piece where the sound begins again.
TEST(StreamReader, GivesTheWholeSoundInPiecesOnceOrLoopedWithoutAGap) {
    const std::vector<std::uint8_t> bytes = encodedTone(5000);
    const std::optional<std::vector<std::int16_t>> whole = OggDecoder::decodeAll(*decoderOf(bytes));
    ASSERT_TRUE(whole);
    const std::size_t length = whole->size();
    ASSERT_GT(length, 2 * kPiece);

    {
        StreamReader reader(decoderOf(bytes), false, kPiece);
        std::vector<std::int16_t> heard;
        StreamReader::Piece piece;
        do {
            piece = reader.next();
            EXPECT_FALSE(piece.rewound);
            EXPECT_TRUE(piece.pcm.size() == kPiece || piece.ended);
            heard.insert(heard.end(), piece.pcm.begin(), piece.pcm.end());
        } while (!piece.ended && heard.size() <= length);
        EXPECT_EQ(heard, *whole);
        const StreamReader::Piece after = reader.next();  // at once, with nothing
        EXPECT_TRUE(after.ended);
        EXPECT_TRUE(after.pcm.empty());
    }

    StreamReader reader(decoderOf(bytes), true, kPiece);
    std::vector<std::int16_t> heard;
    for (int pieces = 0; pieces < 20; ++pieces) {
        const StreamReader::Piece piece = reader.next();
        ASSERT_FALSE(piece.ended);
        ASSERT_EQ(piece.pcm.size(), kPiece);
        const std::size_t start = heard.size();
        heard.insert(heard.end(), piece.pcm.begin(), piece.pcm.end());
        // It begins again in the piece that holds the first sample of a turn after the first.
        EXPECT_EQ(piece.rewound, start > 0 && (start + kPiece - 1) / length != (start - 1) / length)
            << "piece " << pieces;
    }
    for (std::size_t index = 0; index < heard.size(); ++index)
        ASSERT_EQ(heard[index], (*whole)[index % length]) << "sample " << index;
}

// A looped sound of no samples at all ends, rather than turning round for ever.
TEST(StreamReader, ALoopOfNothingEnds) {
    std::unique_ptr<OggDecoder> decoder = decoderOf(encodedTone(0));
    ASSERT_TRUE(decoder);
    StreamReader reader(std::move(decoder), true, kPiece);
    const StreamReader::Piece piece = reader.next();
    EXPECT_TRUE(piece.ended);
    EXPECT_TRUE(piece.pcm.empty());
}

// A reader let go of while it waits, its pieces ahead all decoded, stops at once.
TEST(StreamReader, StopsWhenLetGoOfWithPiecesUnread) {
    const std::vector<std::uint8_t> bytes = encodedTone(50000);
    for (int reader = 0; reader < 20; ++reader) {
        StreamReader ahead(decoderOf(bytes), true, kPiece);
        if (reader % 2 == 0)
            static_cast<void>(ahead.next());
    }
}
