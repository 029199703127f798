#pragma once

#include "Net/Orders/OrderBases.h"

/// The player skips the cinematic that plays. It is an order so that every machine, and a recording played back,
/// skips it in the same step.
class SkipCinematicOrder final : public OrderOf<OrderType::SkipCinematic, Order> {
public:
    using OrderOf::OrderOf;
    void execute() override;
};
