#include "Net/FrameOrders.h"

#include "Net/Orders/OrderFactory.h"
#include "Net/Orders/OrderLog.h"
#include "Net/Orders/OrderValidator.h"
#include "Orvask/ByteWriter.h"
#include "Squadron/FormationPath.h"

namespace {

/// Set in the first byte of every frame and of no order.
constexpr std::uint16_t kFrameMark = 0x0080;

}  // namespace

FrameOrders::FrameOrders(std::uint32_t syncValue)
    : m_syncWord(static_cast<std::uint16_t>((syncValue ^ syncValue >> 16) | kFrameMark)) {}

std::optional<FrameOrders> FrameOrders::read(ByteReader& reader) {
    FrameOrders frame;
    if (!reader.read(frame.m_syncWord))
        return std::nullopt;
    while (std::unique_ptr<Order> order = ReadOrder(reader))
        frame.add(std::move(order));
    return frame;
}

void FrameOrders::write(ByteWriter& writer) const {
    writer.write(m_syncWord);
    for (const auto& order : m_orders)
        order->write(writer);
}

// A frame of move orders asks for hundreds of plans: their searches are made together, on the pool.
void FrameOrders::execute() const {
    OrderLog::frameExecuted(*this);
    const PathPlanBatch plans;
    for (const auto& order : m_orders)
        OrderValidator::execute(*order);
}
