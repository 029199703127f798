#pragma once

class Order;

/// Lets the interface show where the local player's squadrons are about to go while the order is still on its way: each
/// squadron holds a summary of it from its submission until its execution.
class OrderFeedbackDispatcher {
public:
    static void onSubmit(const Order& order);
    static void onExecute(const Order& order);
};
