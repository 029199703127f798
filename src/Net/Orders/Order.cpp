/*
 * Packs an order's type, player and flags into two bytes and unpacks them, while toBytes() adds
 * the fields of the actual class through the virtual write().
 */
#include "Net/Orders/Order.h"

#include "Orvask/ByteWriter.h"

namespace {

// The header is 16 bits, high byte first: 0, type (6 bits), player (3 bits), flags (6 bits).
constexpr unsigned kTypeShift = 9;
constexpr unsigned kTypeMask = 0x3F;
constexpr unsigned kPlayerShift = 6;
constexpr unsigned kPlayerMask = 0x07;
constexpr unsigned kFlagMask = 0x3F;

}  // namespace

Order::Order(OrderType type, int player)
    : m_type(type), m_player(static_cast<std::uint8_t>(static_cast<unsigned>(player) & kPlayerMask)) {}

Order::Order(ByteReader& reader) {
    // The first byte is read in a statement of its own, because C++ does not fix which operand of
    // | is evaluated first.
    const unsigned high = reader.get<std::uint8_t>();
    const unsigned header = high << 8 | reader.get<std::uint8_t>();
    m_type = static_cast<OrderType>(header >> kTypeShift & kTypeMask);
    m_player = header >> kPlayerShift & kPlayerMask;
    m_flags = header & kFlagMask;
}

void Order::write(ByteWriter& writer) const {
    // Type 5, player 2 and flag 0x10 give 0x0A90, sent as 0x0A and 0x90; typeOf(0x0A) gives 5
    // again.
    const unsigned header = static_cast<unsigned>(m_type) << kTypeShift | unsigned{m_player} << kPlayerShift | m_flags;
    writer.writeAll(static_cast<std::uint8_t>(header >> 8), static_cast<std::uint8_t>(header));
}

std::vector<std::uint8_t> Order::toBytes() const {
    ByteWriter writer;
    write(writer);
    return writer.take();
}
