#pragma once

#include <functional>

class FrameOrders;
class Order;

/// The log files in which to look when two machines disagree. Each is begun by its first line.
namespace OrderLog {

/// "FrameOrders.log": the bytes of every order that is executed.
void frameExecuted(const FrameOrders& frame);

/// "RecordedGame.log": every order that is read, while this is switched on.
void setReadTrace(bool on);
void orderRead(const Order& order);

/// Called with the frame and each order as it is executed, for a tool that lists them; an empty function stops it.
void setExecutedWatcher(std::function<void(int frame, const Order& order)> watcher);

/// Closes both, when the application stops.
void shutdown();

}  // namespace OrderLog
