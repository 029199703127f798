/*
 * Builds chunked files in memory with IFFWriter and parses them back with IFF, whose handlers are
 * chosen by a chunk's name and kind and call parse again to enter nested chunks. One helper writes
 * a sample and another turns bytes into a list of notes, or into nothing on failure, so whole, cut
 * and corrupted input meets the same handlers. The last test checks the bounds of the plain byte
 * reader.
 */
#include "Orvask/IFF.h"
#include "Orvask/IFFWriter.h"
#include "Support/TempFolder.h"

#include <gmock/gmock.h>
#include <numeric>
#include <sstream>

using testing::ElementsAre;

namespace {

// BMSH occurs at three levels, inside MULT, inside VKMD and at the top, so that the notes show
// which handler was in force at each.
std::vector<std::uint8_t> sampleFile() {
    IFFWriter file;
    file.writeChunk("VERS", 7u, "left unread");
    file.beginForm("VKMD", 0, "scout");
    file.beginChunk("MULT", 3);
    file.writeAll("hull", true, std::int16_t{-2});
    file.writeChunk("BMSH", 2u, 1.5f, 2.5f);
    // Closes MULT, so the next chunks lie directly in VKMD.
    file.end();
    file.writeChunk("SKIP", 1u);
    file.writeChunk("BMSH", 0u);
    file.end();
    file.writeChunk("BMSH", 0u);
    return file.finish();
}

/// Parses a file like the sample, and says what it met.
std::optional<std::vector<std::string>> describe(std::vector<std::uint8_t> bytes) {
    std::vector<std::string> met;
    const auto note = [&](const auto&... values) {
        std::ostringstream line;
        ((line << values << ' '), ...);
        met.push_back(line.str());
        // Returning true lets a note stand as a handler's result or as a link in an && chain.
        return true;
    };
    const auto readPart = [&](IFF&, IFFChunk& chunk) {
        std::vector<float> values;
        // The count is stored first: 2, then 1.5 and 2.5, which add up to the "inner 4 " expected
        // below.
        chunk.readArray(values, chunk.get<std::uint32_t>());
        return note("inner", std::accumulate(values.begin(), values.end(), 0.0f));
    };
    const auto readMulti = [&](IFF& iff, IFFChunk& chunk) {
        std::string name;
        bool flag = false;
        std::int16_t number = 0;
        // This handler hides the outer one for BMSH only until MULT is done.
        iff.addHandler("BMSH", readPart);
        // MULT's own fields come before its nested chunks, so they must be read before parse goes
        // on.
        return chunk.readAll(name, flag, number) && note(chunk.version(), name, flag, number) && iff.parse();
    };

    IFF iff;
    iff.addHandler("VERS", [&](IFF&, IFFChunk& chunk) { return note(chunk.get<std::uint32_t>()); });
    iff.addHandler("VKMD", ChunkKind::Form, [&](IFF& iff, IFFChunk& form) {
        iff.addHandler("MULT", readMulti);
        iff.addHandler("BMSH", [&](IFF&, IFFChunk&) { return note("outer"); });
        return note(form.name()) && iff.parse();
    });
    iff.addHandler("VKMD", ChunkKind::Normal, [&](IFF&, IFFChunk&) { return note("wrong kind"); });
    return iff.attach(std::move(bytes)) && iff.parse() ? std::optional(met) : std::nullopt;
}

}  // namespace

TEST(IFF, HandlersAreScopedToTheChunkThatAddedThem) {
    // SKIP and the last BMSH have no handler in their scope and are passed over without failing.
    // The text left unread in VERS does not disturb the next chunk either.
    EXPECT_THAT(describe(sampleFile()).value(), ElementsAre("7 ", "scout ", "3 hull 1 -2 ", "inner 4 ", "outer "));
}

TEST(IFF, AFileCutAtAnyByteIsRefused) {
    const auto whole = sampleFile();
    for (std::size_t size = 0; size < whole.size(); ++size) {
        EXPECT_FALSE(describe({whole.begin(), whole.begin() + size})) << size;
    }
}

TEST(IFF, NoCorruptedByteLeadsOutOfBounds) {
    int refused = 0;
    for (std::size_t at = 0; at < sampleFile().size(); ++at) {
        for (const std::uint8_t value : {0x00, 0x7F, 0xFF}) {
            auto bytes = sampleFile();
            bytes[at] = value;
            // A changed byte may alter only content, or be the same as before, so not every
            // variant has to be refused.
            refused += !describe(bytes);
        }
    }
    EXPECT_GT(refused, 100);
}

TEST(IFF, AShortReadFailsTheParseEvenIfTheHandlerOverlooksIt) {
    TempFolder files{"data"};
    IFFWriter file;
    file.writeChunk("VERS", std::uint16_t{1});
    file.writeChunk("NEXT", 0u);
    ASSERT_TRUE(file.save("data:a.vkm"));

    IFF iff;
    // The chunk holds 2 bytes and 4 are asked for. A zero from the failed read would make this
    // handler report success, so parse has to notice the failure itself.
    iff.addHandler("VERS", [](IFF&, IFFChunk& chunk) { return chunk.get<std::uint32_t>() == 0; });
    ASSERT_TRUE(iff.open("data:a.vkm"));
    EXPECT_FALSE(iff.parse());
    EXPECT_THAT(iff.getError(), testing::HasSubstr("VERS"));
    EXPECT_FALSE(iff.open("data:missing.vkm") || iff.parse());
}

TEST(IFF, EndlessNestingIsRefused) {
    IFFWriter file;
    for (int depth = 0; depth < 50000; ++depth) {
        file.beginForm("DEEP");
    }
    IFF iff;
    // Each level calls parse from within parse, so without a limit on depth 50000 forms could
    // exhaust the stack.
    iff.addHandler("DEEP", [](IFF& iff, IFFChunk&) { return iff.parse(); });
    ASSERT_TRUE(iff.attach(file.finish()));
    EXPECT_FALSE(iff.parse());
}

TEST(ByteReader, ACountThatOverflowsIsRefusedAndFailureSticks) {
    const std::uint8_t bytes[] = {1, 2, 3, 4};
    ByteReader reader(bytes);
    // The low byte comes first, so 1, 2 reads as 0x0201.
    EXPECT_EQ(reader.get<std::uint16_t>(), 0x0201);
    std::vector<std::uint64_t> values;
    // 2^61 values of 8 bytes make 2^64, which wraps to 0 in 64 bits and would pass a check on the
    // product.
    EXPECT_FALSE(reader.readArray(values, std::size_t{1} << 61));
    std::uint8_t untouched = 9;
    // Two bytes are still unread, but after one failure even a read that would fit is refused and
    // leaves its target alone.
    EXPECT_FALSE(reader.read(untouched));
    EXPECT_EQ(untouched, 9);
}
