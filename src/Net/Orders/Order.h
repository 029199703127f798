#pragma once

#include "Sim/OrderType.h"

#include <cstdint>
#include <vector>

class ByteReader;
class ByteWriter;

/// Something that a player has told the game to do. Orders are all that peers exchange and all that a recording holds:
/// every machine executes the same ones in the same frame.
///
/// Each class has a constructor from values and one from a ByteReader, which reads what write() writes: the header,
/// the base's fields, then its own. To refuse what it has read, that constructor calls the reader's fail().
class Order {
public:
    /// The option bits of the header. What the two options mean is up to each class.
    enum Flag : std::uint8_t { SecondOption = 0x08, Option = 0x10, SplitStrikeGroups = 0x20 };

    virtual ~Order() = default;
    Order(const Order&) = delete;
    Order& operator=(const Order&) = delete;

    /// Must cope with squadrons and targets that are gone, and with a player that does not exist.
    virtual void execute() = 0;

    /// Whether the order's own values are ones that may be acted on. See OrderValidator.h.
    virtual bool hasValidFields() const { return true; }

    /// The ids of the squadrons that the order names, as it was given, whether or not they still exist.
    virtual std::vector<std::uint32_t> getSquadronIds() const { return {}; }

    /// An override calls its base's first.
    virtual void write(ByteWriter& writer) const;
    std::vector<std::uint8_t> toBytes() const;

    OrderType getType() const { return m_type; }
    int getPlayer() const { return m_player; }

    /// The type in the first byte of an order. That byte never has its top bit set, which tells it from a frame's.
    static OrderType typeOf(std::uint8_t firstByte) { return static_cast<OrderType>(firstByte >> 1); }

protected:
    /// Only the low three bits of the player's index travel, so only they are kept.
    Order(OrderType type, int player);
    explicit Order(ByteReader& reader);

    bool hasFlag(Flag flag) const { return (m_flags & flag) != 0; }
    void setFlag(Flag flag, bool on) { m_flags = static_cast<std::uint8_t>(on ? m_flags | flag : m_flags & ~flag); }

private:
    OrderType m_type{};
    std::uint8_t m_player = 0;
    std::uint8_t m_flags = 0;
};
