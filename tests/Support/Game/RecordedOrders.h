#pragma once

#include "Sim/OrderType.h"

#include <cstdint>
#include <string>
#include <vector>

/// An order as a recording holds it: the frame it runs in, who gave it, and what it names by id, as given, whether
/// or not those still exist.
struct RecordedOrder {
    std::uint32_t frame = 0;
    int player = 0;
    OrderType type = OrderType::NoOrder;
    std::vector<std::uint32_t> squadrons;
    std::vector<std::uint32_t> targets;  // object ids, of the orders that aim at a selection (attack, guard...)
    bool attackMove = false;             // a move that engages what it meets on the way
    int formation = -1;                  // of a strike group formed: its place in the list of formations
};

/// Every order of the recording at the path, in the order they run: what the players of a game played by the tests
/// told it to do. Empty when the file is not a recording that loads.
std::vector<RecordedOrder> recordedOrders(const std::string& recording);

/// The types of one player's orders in the recording, in the order they run.
std::vector<OrderType> recordedOrderTypes(const std::string& recording, int player);
