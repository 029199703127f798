/*
 * Checks the control message codec in both directions. Written messages are compared with literal
 * bytes, and one welcome, built afresh by a helper for each comparison, is read back whole, with a
 * byte added, cut short and under tighter limits. The reader is expected to answer nullopt for
 * what it turns down.
 */
#include "Tessarel/ControlMessages.h"

#include <gtest/gtest.h>

using namespace Tessarel;

namespace {

WelcomeMessage welcome() {
    const SessionInfo info{"Lantern Reach", 6, {1}, {2}, true, {7, 8}};
    return {258, 1, 259, {9, 9}, {3}, {4}, info, {{1, 0, 47400, "Host", {}}, {257, 0x0100007F, 47401, "Brannoc", {5}}}};
}

}  // namespace

// Machines of an earlier build speak these bytes.
TEST(ControlMessages, KeepTheirBytesOnTheWire) {
    // The kind byte comes first, then the number with its low byte first, so 0x01020304 goes out
    // as 4, 3, 2, 1.
    EXPECT_EQ(writeControl(HelloMessage{0x01020304, {1, 2, 3, 4, 5, 6, 7, 8}}),
              (Bytes{6, 4, 3, 2, 1, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(writeControl(RefusalMessage{-3, {0xAB}}), (Bytes{4, 0xFD, 1, 0, 0, 0, 0xAB}));
    // Three fields carry a four-byte length before their contents: 4 + 2 for "Yo", 4 + 1 for {7}
    // and 4 + 0 for the empty last one.
    EXPECT_EQ(writeControl(JoinMessage{{}, {}, 0x1234, "Yo", {7}, {}}).size(), 1u + 16 + 16 + 2 + 6 + 5 + 4);
    EXPECT_EQ(writeControl(HelloAckMessage{}), Bytes{7});
}

TEST(ControlMessages, ReadBackWhatWasWrittenAndRefuseWhatIsCutShortOrPastTheLimits) {
    const Limits limits;
    const Bytes bytes = writeControl(welcome());
    EXPECT_EQ(readControl(bytes, limits), ControlMessage(welcome()));
    Bytes longer = bytes;
    longer.push_back(0);
    EXPECT_EQ(readControl(longer, limits), ControlMessage(welcome()));  // what follows a whole message is ignored
    for (std::size_t length = 0; length < bytes.size(); ++length)
        EXPECT_EQ(readControl(std::span(bytes).first(length), limits), std::nullopt) << length;

    Limits small;
    small.textBytes = 12;  // "Lantern Reach" is 13
    EXPECT_EQ(readControl(bytes, small), std::nullopt);
    // Back to the defaults, so that the welcome's two players are all that exceeds a limit.
    small = Limits{};
    small.players = 1;
    EXPECT_EQ(readControl(bytes, small), std::nullopt);
    EXPECT_EQ(readControl(writeControl(PlayerDataMessage{Bytes(limits.playerData + 1)}), limits), std::nullopt);
    for (const Bytes& unknown : {Bytes{}, Bytes{0}, Bytes{11, 0, 0, 0, 0}, Bytes{0xFF}})
        EXPECT_EQ(readControl(unknown, limits), std::nullopt);

    // A refusal whose reply cannot be read still ends the join, for its reason.
    EXPECT_EQ(readControl(Bytes{4, 0xFE, 9}, limits), ControlMessage(RefusalMessage{-2, {}}));
}
