/*
 * Pins the byte layout of orders and of the frames that carry them, then the log that running a
 * frame leaves. The order tests write a NoteOrder, compare or damage its bytes and read them back;
 * the frame tests do the same a level up with FrameOrders. NoteOrder::s_executed and OrderLog are
 * shared by the whole process, so a test that looks at them resets them first.
 */
#include "Net/FrameOrders.h"
#include "Net/NoteOrder.h"
#include "Net/Orders/OrderLog.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

std::unique_ptr<Order> readOrder(const Bytes& bytes) {
    ByteReader reader(bytes);
    return ReadOrder(reader);
}

Bytes bytesOf(const FrameOrders& frame) {
    ByteWriter writer;
    frame.write(writer);
    return writer.bytes();
}

}  // namespace

TEST(OrderWire, PackedIntegersTakeAsFewBytesAsTheyCan) {
    const std::pair<std::uint32_t, Bytes> cases[] = {
        {0, {0x00}},
        {63, {0x3F}},
        {64, {0x40, 0x40}},
        {16383, {0x7F, 0xFF}},
        {16384, {0x80, 0x40, 0x00}},
        {4194304, {0xC0, 0x40, 0x00, 0x00}},
        {1073741823, {0xFF, 0xFF, 0xFF, 0xFF}},
    };
    // The top two bits of the first byte give the length, one to four bytes, and the rest hold the
    // value, high byte first. 64 no longer fits six bits, so it becomes 0x4040: 01 for two bytes,
    // then 64 in fourteen bits.
    for (const auto& [value, bytes] : cases) {
        ByteWriter writer;
        writePackedInt(writer, value);
        EXPECT_EQ(writer.bytes(), bytes) << value;
        ByteReader reader(bytes);
        EXPECT_EQ(readPackedInt(reader), value);
    }
}

TEST(OrderWire, HeaderAndFieldsHaveTheirLayout) {
    NoteOrder order(5, u"A", {}, OrderType::Move);
    order.setFlag(Order::Option, true);
    // The first two bytes are 0x0370: seven bits of type (1), three of player (5) and six of flags
    // (110000). Option is the 0x10 bit; the 0x20 bit is set without being asked for, as 78A0 in
    // the log test shows.
    EXPECT_EQ(order.toBytes(), (Bytes{0x03, 0x70, 0, 0, 1, 'A', 0, 0, 0, 0, 0}));
}

TEST(OrderWire, AnOrderReadsBackWholeOrNotAtAll) {
    NoteOrder order(6, u"hello", {{1, 2, 3}});
    order.setSplitStrikeGroups(false);
    const Bytes bytes = order.toBytes();
    const auto copy = readOrder(bytes);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getPlayer(), 6);
    EXPECT_EQ(copy->toBytes(), bytes);
    for (std::size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(readOrder(Bytes(bytes.begin(), bytes.begin() + length))) << length;

    // A count far beyond the bytes that are left must be refused; four bytes of 0xFF are the
    // packed form of 1073741823.
    EXPECT_FALSE(readOrder({bytes[0], 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2})) << "a billion squadrons";
    EXPECT_FALSE(readOrder({bytes[0], 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF})) << "a billion characters";
    EXPECT_FALSE(readOrder(NoteOrder(0, u"", {{0, NAN, 0}}).toBytes()));
}

TEST(OrderWire, IdsOfObjectsThatDoNotExistYetAreKept) {
    Bytes bytes = NoteOrder(0, u"").toBytes();
    bytes[2] = 2;
    // Byte 2 counts the squadrons; the three bytes put in after it are the packed ids 7 and 256
    // (0x4100 without its length bits).
    bytes.insert(bytes.begin() + 3, {0x07, 0x41, 0x00});
    EXPECT_EQ(readOrder(bytes)->toBytes(), bytes);
}

TEST(OrderWire, UnknownTypesConsumeNothing) {
    for (const int type : {0, 6, 42, 47, 48, 54, 64, 127}) {
        const Bytes bytes = {static_cast<std::uint8_t>(type << 1), 0, 0, 0};
        ByteReader reader(bytes);
        EXPECT_FALSE(ReadOrder(reader)) << type;
        EXPECT_EQ(reader.remaining(), bytes.size());
    }
}

TEST(FrameOrders, SyncWordIsFoldedAndMarked) {
    EXPECT_EQ(bytesOf(FrameOrders(65536 + 3)), (Bytes{0x82, 0x00}));
    EXPECT_EQ(FrameOrders(27113).getSyncWord(), 0x69E9);
    const Bytes tooShort = {0x80};
    ByteReader reader(tooShort);
    EXPECT_FALSE(FrameOrders::read(reader));
}

TEST(FrameOrders, RunsAndLogsTheOrdersBeforeAnUnknownOne) {
    TempFolder files{"log"};
    OrderLog::shutdown();
    OrderLog::setReadTrace(true);
    FrameOrders sent(0x1234);
    sent.add(std::make_unique<NoteOrder>(2, u"a"));
    sent.add(std::make_unique<NoteOrder>(2, u"b"));
    // Reading does not know the type Idle, and so cannot tell where the order ends. It stops
    // there, and "d" is lost although its own type is known.
    sent.add(std::make_unique<NoteOrder>(2, u"c", std::vector<vector3>(), OrderType::Idle));
    sent.add(std::make_unique<NoteOrder>(2, u"d"));
    const Bytes bytes = bytesOf(sent);

    ByteReader reader(bytes);
    const auto received = FrameOrders::read(reader);
    EXPECT_EQ(received->getSyncWord(), sent.getSyncWord());
    NoteOrder::s_executed.clear();
    received->execute();
    EXPECT_EQ(NoteOrder::s_executed, u"ab");

    OrderLog::shutdown();
    EXPECT_EQ(files.read("log/FrameOrders.log"), "Frame number 0:\n"
                                                 "   Player 2, Order 3C: (78A0-000001610000000000)\n"
                                                 "   Player 2, Order 3C: (78A0-000001620000000000)\n");
    EXPECT_TRUE(files.read("log/RecordedGame.log").starts_with("Framenr: 0, PlayerNr: 2, OrderType:60\n"));
}

TEST(FrameOrders, LogsEachOrdersPlayerAndTypeAsBefore) {
    // The heads of the lines read "%d" and "%02X" as printf gave them, for types of one digit and of more.
    TempFolder files{"log"};
    OrderLog::shutdown();
    FrameOrders frame(1);
    const std::pair<int, int> heads[] = {{0, 1}, {3, 0x0F}, {7, 0x10}, {5, 0xABC}};
    for (const auto& [player, type] : heads)
        frame.add(std::make_unique<NoteOrder>(player, u"", std::vector<vector3>(), static_cast<OrderType>(type)));
    OrderLog::frameExecuted(frame);
    OrderLog::shutdown();
    std::string headsRead;
    const std::string log = files.read("log/FrameOrders.log");
    // Starts at the newline that ends the frame's own line, so only order lines are cut, each up
    // to its bracket. The last newline has nothing after it and ends the loop.
    for (std::size_t line = log.find('\n'); line != std::string::npos && line + 1 < log.size();
         line = log.find('\n', line + 1))
        headsRead += log.substr(line + 1, log.find('(', line) - line - 1) + "|";
    EXPECT_EQ(headsRead, "   Player 0, Order 01: |   Player 3, Order 0F: |   Player 7, Order 10: |"
                         "   Player 5, Order ABC: |");
}
