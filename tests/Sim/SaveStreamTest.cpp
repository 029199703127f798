/*
 * Fixes the byte layout of the stream in both encodings, what its running checksum covers, and
 * where reading is stricter than writing. One sample that uses each kind of write serves the
 * layout and checksum tests, and the reading tests start from literal text.
 */
#include "Sim/Save/SaveStream.h"

#include "Debug/ReportCapture.h"
#include "Sim/Save/Saveable.h"

#include <gtest/gtest.h>

using namespace std::literals;

namespace {

std::string textOf(const SaveStream& stream) {
    return {stream.bytes().begin(), stream.bytes().end()};
}

SaveStream reading(std::string_view text, SaveEncoding encoding = SaveEncoding::Text) {
    return {std::vector<std::uint8_t>(text.begin(), text.end()), encoding};
}

void writeSample(SaveStream& stream, std::string_view tag = "tag") {
    const std::uint8_t block[] = {1, 2, 0xAB};
    stream.writeTag(tag);
    stream.writeSpace();
    stream.writeU32(0x12345678);
    stream.writeBytes(block, sizeof block);
    stream.writeCString("hi");
    stream.writeWString(u"w");
    stream.writeLineEnd();
}

std::uint32_t checksumOf(SaveStreamKind kind, std::string_view tag, int repeats) {
    SaveStream stream(kind, SaveEncoding::Binary);
    for (int i = 0; i < repeats; ++i)
        writeSample(stream, tag);
    return stream.getChecksum();
}

}  // namespace

TEST(SaveStream, WritesEachEncoding) {
    SaveStream text(SaveStreamKind::Memory, SaveEncoding::Text);
    writeSample(text);
    // Text shows the block 01 02 AB as one number, last byte first, and keeps the space; binary
    // stores the bytes in order, drops the space and ends the line with four bytes.
    EXPECT_EQ(textOf(text), "tag: 12345678AB0201hi\0w\0\0\0\n"sv);

    SaveStream binary(SaveStreamKind::Memory, SaveEncoding::Binary);
    writeSample(binary);
    EXPECT_EQ(textOf(binary), "tag:\x78\x56\x34\x12\x01\x02\xABhi\0w\0\0\0\r\n\0\0"sv);
}

TEST(SaveStream, RunningChecksumCoversEverythingButTags) {
    constexpr int kRepeats = 40000;  // more than any buffer holds at first
    const std::uint32_t running = checksumOf(SaveStreamKind::ChecksumOnly, "a", kRepeats);
    EXPECT_EQ(running, checksumOf(SaveStreamKind::MemoryAndChecksum, "other", kRepeats));
    // A stream that only keeps its bytes takes the checksum over all of them, tags included.
    EXPECT_NE(checksumOf(SaveStreamKind::Memory, "a", 1), checksumOf(SaveStreamKind::Memory, "b", 1));

    const auto values = "\x78\x56\x34\x12\x01\x02\xABhi\0w\0\0\0\r\n\0\0"sv;
    // The sample's values are 18 bytes, 720000 over all repeats. Each call carries on from the
    // last result, so the running checksum may not depend on where a buffer was flushed.
    std::uint32_t expected = 0;
    for (int i = 0; i < kRepeats; ++i)
        expected = saveChecksum(expected, {reinterpret_cast<const std::uint8_t*>(values.data()), values.size()});
    EXPECT_EQ(running, expected);
}

TEST(SaveStream, CutsLongStringsWithATrace) {
    ReportCapture reports;
    SaveStream out(SaveStreamKind::Memory, SaveEncoding::Binary);
    // The longest that fits: 1023 characters and the closing zero fill the limit of 1024.
    out.writeCString(std::string(1023, 'a'));
    out.writeWString(std::u16string(1023, u'b'));
    EXPECT_TRUE(reports.traces.empty());
    out.writeCString(std::string(1024, 'c'));
    EXPECT_TRUE(reports.contains("string is too long, truncated to 1024"));

    SaveStream in = reading(textOf(out), SaveEncoding::Binary);
    EXPECT_EQ(in.readString(), std::string(1023, 'a'));
    EXPECT_EQ(in.readWString(), std::u16string(1023, u'b'));
    // One character was lost to make room for the zero.
    EXPECT_EQ(in.readString(), std::string(1023, 'c'));
}

TEST(SaveStream, SkipsSeparatorsAndSplitsLongTags) {
    EXPECT_EQ(reading(" ,\r\n\0"
                      "0000002A"sv)
                  .readU32(),
              42u);

    // A token is cut after fifty characters and the next one, here the dash, is swallowed as if it
    // were the separator. The tail has no colon, so it is no token.
    SaveStream stream = reading(std::string(50, 'a') + "-bcdefghij:tail");
    EXPECT_EQ(stream.readToken(), std::string(50, 'a'));
    EXPECT_EQ(stream.readToken(), "bcdefghij");
    EXPECT_EQ(stream.readToken(), std::nullopt);
}

TEST(SaveStream, RefusesWhatNoWriterProduces) {
    // Hex digits must be capitals and exactly eight, and a token may not be empty.
    EXPECT_THROW(reading("0000002a").readU32(), SaveError);
    EXPECT_THROW(reading("002A").readU32(), SaveError);
    EXPECT_THROW(reading(" :").readToken(), SaveError);
    EXPECT_THROW(reading("unterminated").readString(), SaveError);
    // The writer stops at 1023 characters, so a longer string cannot be its work, even if properly
    // ended.
    EXPECT_THROW(reading(std::string(1024, 'a') + '\0').readString(), SaveError);
    // Nine elements cannot fit into the three bytes that are left.
    EXPECT_THROW(reading("00000009abc").readCount(), SaveError);
}
