#pragma once

#include "Sim/OrderType.h"

#include <memory>
#include <vector>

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
    /// Takes this machine's orders of that type out of the frame about to run, for a game whose time stands still
    /// and so runs no frame. A playback brings in that frame's recorded orders first, so that it takes the ones that
    /// the game took. A game of several machines never stops its time and takes none.
    virtual std::vector<std::unique_ptr<Order>> takeWaitingOrders(OrderType type) { return {}; }
    virtual bool isLagging(int machineId) const { return false; }
};
