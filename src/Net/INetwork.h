#pragma once

#include <memory>

class FrameOrders;
class Order;

/// Decides which orders run in which frame. The game submits every order to it, and before each step of the universe
/// asks whether a frame may run.
class INetwork {
public:
    virtual ~INetwork() = default;

    /// Advances the universe's frame count and executes that frame's orders. False when the game cannot go on.
    virtual bool runFrame() = 0;
    /// How many frames may run now; 0 while waiting for a peer.
    virtual int readyFrameCount() = 0;
    /// This machine's orders of the frame that is about to run; may be null.
    virtual const FrameOrders* localFrame() const = 0;
    virtual void sendOrder(std::unique_ptr<Order> order) = 0;
    virtual bool isLagging(int machineId) const { return false; }
};
