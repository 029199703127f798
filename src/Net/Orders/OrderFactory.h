#pragma once

#include "Net/Orders/Order.h"

#include <array>
#include <memory>

/// Knows which class reads each type of order.
class OrderFactory {
public:
    static OrderFactory& instance();

    /// The class needs a public constructor from a ByteReader.
    template <class T>
    void add(OrderType type) {
        m_readers[static_cast<std::size_t>(type)] = [](ByteReader& reader) -> std::unique_ptr<Order> {
            return std::make_unique<T>(reader);
        };
    }

    std::unique_ptr<Order> read(ByteReader& reader) const;

private:
    static constexpr std::size_t kTypeCount = 64;  // all that the header's six bits can say

    OrderFactory();

    std::array<std::unique_ptr<Order> (*)(ByteReader&), kTypeCount> m_readers{};
};

/// The next order. Null, with nothing consumed, for an unknown type; null, with the reader failed, for a broken order.
std::unique_ptr<Order> ReadOrder(ByteReader& reader);
