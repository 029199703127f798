#pragma once

#include "Command/BaseCommandStaticInfo.h"
#include "Command/Command.h"
#include "Rules/Players/ResourceUnits.h"
#include "Sim/Selection.h"

#include <cstdint>

/// Makes a squadron one end of a hyperspace gate, for as long as the squadron at the other end has one naming it.
/// It never ends, and gives way only to a gate with another partner.
class FormHyperspaceGateCommand final : public Command {
public:
    FormHyperspaceGateCommand(Squadron& partner, Squadron& squadron, CommandOrigin origin);
    FormHyperspaceGateCommand() = default;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    /// What a pair pays, once, to open a gate.
    static FixedRU getSetUpCost(const Squadron* squadron);

    CommandType getType() const override { return CommandType::FormHyperspaceGate; }
    const char* getNameKey() const override { return "COMMAND_FormHyperspaceGate"; }
    bool update(float dt) override;
    bool acceptReplacement(CommandType newType, Command* newCommand) override;
    void reset() override;
    vector3 getDestination() const override;
    ShownGoal getShownDestination() const override;

    bool isOpen() const { return m_State == State::Open; }
    /// Null when the other end is gone.
    Squadron* getPartnerSquadron() const;
    /// Takes the traveller's fee. False when it cannot pay, or the pairing has broken.
    bool letThrough(Squadron& traveller);

    /// Whether any squadron, in any game of the process, may be forming a gate: when none is, a search need not ask
    /// each squadron for its gate.
    static bool anyExist();

private:
    enum class State : std::int32_t { Forming = 0, Closed = 1, Open = 2 };  // saved by value

    /// Counts the commands alive, however they were made.
    struct Census {
        Census();
        Census(const Census&);
        Census& operator=(const Census&) = default;
        ~Census();
    };

    /// Null unless it names this squadron in return.
    FormHyperspaceGateCommand* getPartnerCommand() const;
    bool paySetUpCost(FormHyperspaceGateCommand& partner);
    void open(const Squadron& partner);
    void close();

    State m_State = State::Forming;
    std::int32_t m_targetSquadID = 0;
    Selection m_shipsInHyperSpace;  // on their way through, in either direction
    bool m_payedTheSetUpCost = false;
    Census m_census;  // not saved: a loaded command counts itself as it is made
};

/// The gate that two ships of a type form.
class FormHyperspaceGateCommandStaticInfo final : public BaseCommandStaticInfo {
public:
    static constexpr CommandType Type = CommandType::FormHyperspaceGate;

    FormHyperspaceGateCommandStaticInfo() : BaseCommandStaticInfo(Type) {}

    float gateRadius = 0.0f;
    float exitDistance = 0.0f;  ///< From the far gate, at which travellers reappear.
    std::int32_t setUpCost = 0;
    std::int32_t passageCost = 0;
};
