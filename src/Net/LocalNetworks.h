#pragma once

#include "Net/FrameOrders.h"
#include "Net/INetwork.h"

/// The network of a game without peers: an order runs in the frame after it was given.
class DummyNetwork : public INetwork {
public:
    bool runFrame() override;
    int readyFrameCount() override { return 1; }
    const FrameOrders* localFrame() const override { return &m_pending; }
    void sendOrder(std::unique_ptr<Order> order) override;
    std::vector<std::unique_ptr<Order>> takeWaitingOrders(OrderType type) override;

private:
    FrameOrders m_pending;
};

/// Takes each frame's orders from the recording that is being played back.
class PlaybackNetwork final : public DummyNetwork {
public:
    bool runFrame() override;
    std::vector<std::unique_ptr<Order>> takeWaitingOrders(OrderType type) override;

private:
    /// Hands the orders that the recording holds for the frame about to run to it; false once it has none to give.
    bool playRecordedOrders();
};
