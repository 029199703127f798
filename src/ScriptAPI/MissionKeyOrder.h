#pragma once

#include "Net/Orders/OrderBases.h"
#include "Platform/KeyCode.h"

/// The player pressed a key that the mission's script has bound. It is an order, so that the script's function runs in
/// the same frame, between the same steps, on every machine, after a load, and in a recording played back.
class MissionKeyOrder final : public OrderOf<OrderType::MissionKey, Order> {
public:
    MissionKeyOrder(int player, KeyCode key) : OrderOf(player), m_key(key) {}
    explicit MissionKeyOrder(ByteReader& reader);
    void write(ByteWriter& writer) const override;
    void execute() override;

    KeyCode getKey() const { return m_key; }

private:
    KeyCode m_key = 0;
};
