// The orders to squadrons, other than those of MoveOrders.h. Only the squadrons of the order's player obey.
#pragma once

#include "Net/Orders/OrderBases.h"
#include "Squadron/Tactics.h"

// With targets

/// With `special`, squadrons use their special attack, and those that cannot attack at least close in.
class AttackOrder final : public OrderOf<OrderType::Attack, SquadronList2SelectionBase> {
public:
    AttackOrder(int player, const SquadronList& squadrons, const Selection& targets, bool special)
        : OrderOf(player, squadrons, targets), m_special(special) {}
    explicit AttackOrder(ByteReader& reader);
    void write(ByteWriter& writer) const override;
    void execute() override;

private:
    bool m_special;
};

/// The squadrons keep their places relative to one another round what they guard.
class GuardOrder final : public OrderOf<OrderType::Guard, SquadronList2SelectionBase> {
public:
    using OrderOf::OrderOf;
    void execute() override;
};

/// The targets are the ships to repair.
class RepairOrder final : public OrderOf<OrderType::Repair, SquadronList2SelectionBase> {
public:
    using OrderOf::OrderOf;
    void execute() override;
};

/// Without targets, each collector picks its own.
class ResourceOrder final : public OrderOf<OrderType::Resource, SquadronList2SelectionBase> {
public:
    using OrderOf::OrderOf;
    void execute() override;
};

/// Without a target, each squadron picks its carrier.
class DockOrder final : public OrderOf<OrderType::Dock, SquadronList2SobBase> {
public:
    using OrderOf::OrderOf;
    void execute() override;
};

/// The target is the carrier. The option only travels.
class LaunchOrder final : public OrderOf<OrderType::Launch, SquadronList2SobBase> {
public:
    LaunchOrder(int player, const SquadronList& squadrons, const SobID& carrier, bool launchOption)
        : OrderOf(player, squadrons, carrier) {
        setFlag(Option, launchOption);
    }
    explicit LaunchOrder(ByteReader& reader) : OrderOf(reader) {}
    void execute() override;
};

/// The target is the ship to parade round.
class ParadeOrder final : public OrderOf<OrderType::Parade, SquadronList2SobBase> {
public:
    using OrderOf::OrderOf;
    void execute() override;
};

/// The target is the ship to board.
class CaptureOrder final : public OrderOf<OrderType::Capture, SquadronList2SobBase> {
public:
    using OrderOf::OrderOf;
    void execute() override;
};

/// The target is the ship to tow home.
class SalvageOrder final : public OrderOf<OrderType::Salvage, SquadronList2SobBase> {
public:
    using OrderOf::OrderOf;
    void execute() override;
};

/// Links the first squadron with the target's, which must be another of the player's or an ally's.
class FormHyperspaceGateOrder final : public OrderOf<OrderType::FormHyperspaceGate, SquadronList2SobBase> {
public:
    using OrderOf::OrderOf;
    void execute() override;
};

/// The target is the gate to enter.
class HyperspaceViaGateOrder final : public OrderOf<OrderType::HyperspaceViaGate, SquadronList2SobBase> {
public:
    using OrderOf::OrderOf;
    void execute() override;
};

/// Says where the squadrons' holds send what they launch: to an object, or else to a point.
class SetRallyPointOrder final : public OrderOf<OrderType::SetRallyPoint, SquadronList2SobBase> {
public:
    SetRallyPointOrder(int player, const SquadronList& squadrons, const SobID& target)
        : OrderOf(player, squadrons, target) {}
    SetRallyPointOrder(int player, const SquadronList& squadrons, const vector3& point)
        : OrderOf(player, squadrons, SobID()), m_point(point) {}
    explicit SetRallyPointOrder(ByteReader& reader);
    void write(ByteWriter& writer) const override;
    bool hasValidFields() const override;
    void execute() override;

    const vector3& getRallyPoint() const { return m_point; }

private:
    vector3 m_point{};
};

// Without targets

/// Drops whatever the squadrons are doing.
class HaltOrder final : public OrderOf<OrderType::Halt, SquadronListOrderBase> {
public:
    using OrderOf::OrderOf;
    void execute() override;
};

/// Has the squadrons dock to be taken apart.
class RetireOrder final : public OrderOf<OrderType::Retire, SquadronListOrderBase> {
public:
    using OrderOf::OrderOf;
    void execute() override;
};

/// Has a type on the wire, but is never obeyed: only scripts may take squadrons out of the world.
class DeSpawnOrder final : public OrderOf<OrderType::Despawn, SquadronListOrderBase> {
public:
    using OrderOf::OrderOf;
    bool hasValidFields() const override { return false; }
    void execute() override {}
};

/// Squadrons that are attacking go over to ramming.
class KamikazeOrder final : public OrderOf<OrderType::Kamikaze, SquadronListOrderBase> {
public:
    using OrderOf::OrderOf;
    void execute() override;
};

/// Each squadron pings, for as long as the player can pay.
class SensorPingOrder final : public OrderOf<OrderType::SensorPing, SquadronListOrderBase> {
public:
    using OrderOf::OrderOf;
    void execute() override;
};

/// Switches the ships' cloaks.
class CloakOrder final : public OrderOf<OrderType::Cloak, SquadronListOrderBase> {
public:
    CloakOrder(int player, const SquadronList& squadrons, bool on) : OrderOf(player, squadrons) { setFlag(Option, on); }
    explicit CloakOrder(ByteReader& reader) : OrderOf(reader) {}
    void execute() override;
};

/// Switches the ships' defense fields.
class DefenseFieldOrder final : public OrderOf<OrderType::DefenseField, SquadronListOrderBase> {
public:
    DefenseFieldOrder(int player, const SquadronList& squadrons, bool on) : OrderOf(player, squadrons) {
        setFlag(Option, on);
    }
    explicit DefenseFieldOrder(ByteReader& reader) : OrderOf(reader) {}
    void execute() override;
};

/// Changes the squadrons' stance.
class SetTacticsOrder final : public OrderOf<OrderType::SetTactics, SquadronListOrderBase> {
public:
    SetTacticsOrder(int player, const SquadronList& squadrons, TacticsType tactics)
        : OrderOf(player, squadrons), m_tactics(tactics) {}
    explicit SetTacticsOrder(ByteReader& reader);
    void write(ByteWriter& writer) const override;
    bool hasValidFields() const override;
    void execute() override;

private:
    TacticsType m_tactics;
};

// Strike groups

/// The formation is given by its index in the StrikeGroupFormationManager's list.
class FormStrikeGroupOrder final : public OrderOf<OrderType::FormStrikeGroup, SquadronListOrderBase> {
public:
    FormStrikeGroupOrder(int player, const SquadronList& squadrons, int formationIndex)
        : OrderOf(player, squadrons), m_formationIndex(formationIndex) {}
    explicit FormStrikeGroupOrder(ByteReader& reader);
    void write(ByteWriter& writer) const override;
    bool hasValidFields() const override;
    void execute() override;
    std::int32_t getFormationIndex() const { return m_formationIndex; }

private:
    std::int32_t m_formationIndex;
};

/// The group must be one of the player's.
class AddToStrikeGroupOrder final : public OrderOf<OrderType::AddToStrikeGroup, SquadronListOrderBase> {
public:
    AddToStrikeGroupOrder(int player, const SquadronList& squadrons, int strikeGroupId)
        : OrderOf(player, squadrons), m_strikeGroupId(strikeGroupId) {}
    explicit AddToStrikeGroupOrder(ByteReader& reader);
    void write(ByteWriter& writer) const override;
    void execute() override;

private:
    std::int32_t m_strikeGroupId;
};

/// The squadrons go on alone with what they were doing.
class LeaveStrikeGroupOrder final : public OrderOf<OrderType::LeaveStrikeGroup, SquadronListOrderBase> {
public:
    using OrderOf::OrderOf;
    void execute() override;
};
