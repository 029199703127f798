#pragma once

#include "Net/Orders/Order.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

/// The orders that one machine contributes to one frame, with a digest of its state for the peers to compare.
/// On the wire: the sync word, then the orders back to back up to the end of the data.
class FrameOrders {
public:
    explicit FrameOrders(std::uint32_t syncValue = 0);

    /// Nothing without a sync word. An order that cannot be read ends the frame; those before it are kept.
    static std::optional<FrameOrders> read(ByteReader& reader);
    void write(ByteWriter& writer) const;

    void add(std::unique_ptr<Order> order) { m_orders.push_back(std::move(order)); }
    /// Empties the frame; its sync word stays.
    std::vector<std::unique_ptr<Order>> takeOrders() { return std::exchange(m_orders, {}); }
    void execute() const;

    std::uint16_t getSyncWord() const { return m_syncWord; }
    const std::vector<std::unique_ptr<Order>>& getOrders() const { return m_orders; }

private:
    std::uint16_t m_syncWord;
    std::vector<std::unique_ptr<Order>> m_orders;
};
