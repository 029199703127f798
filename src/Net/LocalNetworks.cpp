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

bool PlaybackNetwork::runFrame() {
    const auto submit = [this](std::unique_ptr<Order> order) { sendOrder(std::move(order)); };
    const auto frame = static_cast<std::uint32_t>(Universe::instance().getFrameCount());
    return Recorder::instance()->playFrame(frame, submit) >= 0 && DummyNetwork::runFrame();
}
