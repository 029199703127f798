#include "Net/LocalNetworks.h"

#include "Net/Recorder.h"
#include "Sim/Universe.h"

#include <utility>

bool DummyNetwork::runFrame() {
    Universe::instance().advanceFrame();
    // An order may give further orders, which belong to the next frame.
    std::exchange(m_pending, FrameOrders()).execute();
    return true;
}

void DummyNetwork::sendOrder(std::unique_ptr<Order> order) {
    if (Recorder::isRecording())
        Recorder::instance()->recordOrder(*order);
    m_pending.add(std::move(order));
}

std::vector<std::unique_ptr<Order>> DummyNetwork::takeWaitingOrders(OrderType type) {
    std::vector<std::unique_ptr<Order>> taken;
    for (std::unique_ptr<Order>& order : m_pending.takeOrders()) {
        if (order->getType() == type)
            taken.push_back(std::move(order));
        else
            m_pending.add(std::move(order));
    }
    return taken;
}

bool PlaybackNetwork::runFrame() {
    return playRecordedOrders() && DummyNetwork::runFrame();
}

std::vector<std::unique_ptr<Order>> PlaybackNetwork::takeWaitingOrders(OrderType type) {
    // The recording holds them in the frame in which they were given; it hands each frame's orders over only once.
    playRecordedOrders();
    return DummyNetwork::takeWaitingOrders(type);
}

bool PlaybackNetwork::playRecordedOrders() {
    const auto submit = [this](std::unique_ptr<Order> order) { sendOrder(std::move(order)); };
    const auto frame = static_cast<std::uint32_t>(Universe::instance().getFrameCount());
    return Recorder::instance()->playFrame(frame, submit) >= 0;
}
