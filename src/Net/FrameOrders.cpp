#include "Net/FrameOrders.h"

#include "Net/Orders/OrderFactory.h"
#include "Net/Orders/OrderLog.h"
#include "Net/Orders/OrderValidator.h"
#include "Orvask/ByteWriter.h"
#include "Sim/Parallel/WorkerPool.h"
#include "Sim/Universe.h"
#include "Squadron/FormationPath.h"

#include <optional>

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

// A frame of move orders asks for hundreds of plans: in a large level their searches are made together, on the pool.
// In a small one the searches are short, and each is quickest right after its gathering, while what it reads is still
// at hand: all of them take less than waking the pool's helpers, who then search with cold caches.
void FrameOrders::execute() const {
    OrderLog::frameExecuted(*this);
    std::optional<PathPlanBatch> plans;
    if (Universe::exists() && WorkerPool::shares(Universe::instance().getAwakeTypeList(SobType::Ship).size(),
                                                 WorkerPool::leastCounts().awakeShips))
        plans.emplace();
    for (const auto& order : m_orders)
        OrderValidator::execute(*order);
}
