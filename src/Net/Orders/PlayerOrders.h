// The orders that concern a player as a whole, single ships, or the session.
#pragma once

#include "Net/Orders/ChatMessage.h"
#include "Net/Orders/OrderBases.h"
#include "Rules/Players/AllianceManager.h"

/// Switches a carrier between launching what docks and keeping it inside.
class ToggleAutoLaunchOrder final : public OrderOf<OrderType::ToggleAutoLaunch, SobOrderBase> {
public:
    using OrderOf::OrderOf;
    void execute() override;
};

/// Blows up those of the player's ships that can be scuttled.
class ScuttleOrder final : public OrderOf<OrderType::Scuttle, SelectionOrderBase> {
public:
    using OrderOf::OrderOf;
    void execute() override;
};

/// Offers, accepts, refuses or breaks an alliance.
class AllianceOrder final : public OrderOf<OrderType::Alliance, Order> {
public:
    AllianceOrder(int player, int otherPlayer, AllianceOrderKind kind)
        : OrderOf(player), m_otherPlayer(otherPlayer), m_kind(kind) {}
    explicit AllianceOrder(ByteReader& reader);
    void write(ByteWriter& writer) const override;
    bool hasValidFields() const override;
    void execute() override;

private:
    std::int32_t m_otherPlayer;
    AllianceOrderKind m_kind;
};

/// Gives another player resources, in whole units, and squadrons.
class AllianceTransferOrder final : public OrderOf<OrderType::AllianceTransfer, Order> {
public:
    AllianceTransferOrder(int player, int otherPlayer, int amount, const SquadronList& squadrons)
        : OrderOf(player), m_otherPlayer(otherPlayer), m_amount(amount), m_squadrons(squadrons) {}
    explicit AllianceTransferOrder(ByteReader& reader);
    std::vector<std::uint32_t> getSquadronIds() const override { return m_squadrons.getIds(); }
    void write(ByteWriter& writer) const override;
    bool hasValidFields() const override;
    void execute() override;

private:
    std::int32_t m_otherPlayer;
    std::int32_t m_amount;
    OrderedSquadrons m_squadrons;
};

/// Destroys all of the player's ships.
class SurrenderOrder final : public OrderOf<OrderType::Surrender, Order> {
public:
    using OrderOf::OrderOf;
    void execute() override;
};

/// A line of chat. The sender is the order's player.
class ChatOrder final : public OrderOf<OrderType::Chat, Order> {
public:
    static constexpr std::size_t kMaxLength = 1024;

    explicit ChatOrder(const ChatMessage& message) : OrderOf(message.sender), m_message(message) {}
    explicit ChatOrder(ByteReader& reader);
    void write(ByteWriter& writer) const override;
    bool hasValidFields() const override;
    void execute() override;

    const ChatMessage& getMessage() const { return m_message; }
    /// Once it has been sent where it goes.
    void markDelivered(std::uint8_t target) {
        m_message.target = target;
        m_message.mode = ChatMessage::Mode::Delivered;
    }

private:
    ChatMessage m_message;
};

/// Neither this nor the next is recorded or sent to peers.
class PauseOrder final : public OrderOf<OrderType::Pause, Order> {
public:
    using OrderOf::OrderOf;
    void execute() override;
};

/// Ends the pause that began in that frame. No frame runs meanwhile, so it is executed as soon as it is submitted.
class UnpauseOrder final : public OrderOf<OrderType::Unpause, Order> {
public:
    UnpauseOrder(int player, int frame) : OrderOf(player), m_frame(frame) {}
    explicit UnpauseOrder(ByteReader& reader);
    void write(ByteWriter& writer) const override;
    void execute() override;

private:
    std::int32_t m_frame;
};

/// Tells a lagging machine that the others go on without it.
class DropPlayerOrder final : public OrderOf<OrderType::DropPlayer, Order> {
public:
    DropPlayerOrder(int player, int machineId) : OrderOf(player), m_machineId(machineId) {}
    explicit DropPlayerOrder(ByteReader& reader);
    void write(ByteWriter& writer) const override;
    void execute() override;

    int getMachineId() const { return m_machineId; }

private:
    std::int32_t m_machineId;
};
