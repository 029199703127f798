#include "Support/Game/RecordedOrders.h"

#include "Net/Orders/MoveOrders.h"
#include "Net/Orders/Order.h"
#include "Net/Orders/OrderBases.h"
#include "Net/Recorder.h"

#include <memory>

std::vector<RecordedOrder> recordedOrders(const std::string& recording) {
    Recorder& recorder = *Recorder::instance();
    std::vector<RecordedOrder> orders;
    if (!hasLoaded(recorder.loadRecordingFile(recording, false)))
        return orders;
    for (std::uint32_t frame = 0; frame <= recorder.getEndFrame(); ++frame)
        if (recorder.playFrame(frame, [&](std::unique_ptr<Order> order) {
                orders.push_back({frame, order->getPlayer(), order->getType(), order->getSquadronIds(), {}});
                if (const auto* aimed = dynamic_cast<const SquadronList2SelectionBase*>(order.get()))
                    orders.back().targets = aimed->getTargetIds();
                if (const auto* move = dynamic_cast<const MoveOrder*>(order.get()))
                    orders.back().attackMove = move->isAttackMove();
            }) < 0)
            break;
    return orders;
}

std::vector<OrderType> recordedOrderTypes(const std::string& recording, int player) {
    std::vector<OrderType> types;
    for (const RecordedOrder& order : recordedOrders(recording))
        if (order.player == player)
            types.push_back(order.type);
    return types;
}
