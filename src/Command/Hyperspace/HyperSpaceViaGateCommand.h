#pragma once

#include "Command/BaseCommandStaticInfo.h"
#include "Command/Hyperspace/HyperSpaceBaseCommand.h"
#include "Rules/Players/ResourceUnits.h"
#include "Sim/SobID.h"

#include <cstdint>

class FormHyperspaceGateCommand;

/// Flies a squadron to one end of a gate and jumps it to the other. It can be called off until the fee is paid.
class HyperSpaceViaGateCommand final : public HyperSpaceBaseCommand {
public:
    HyperSpaceViaGateCommand(Squadron& squadron, const SobID& gate, CommandOrigin origin)
        : HyperSpaceBaseCommand(squadron, origin), m_gateTarget(gate) {}
    HyperSpaceViaGateCommand() = default;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    static FixedRU getPassageCost(const Squadron* traveller, const Squadron* gate);

    CommandType getType() const override { return CommandType::HyperSpaceViaGate; }
    const char* getNameKey() const override { return "COMMAND_HyperspaceViaGate"; }
    bool update(float dt) override;
    bool acceptReplacement(CommandType newType, Command* newCommand) override;
    void release() override {}
    void reset() override;
    bool allowsPassiveActions() const override { return !hasPaid(); }
    vector3 getDestination() const override;
    ShownGoal getShownDestination() const override;

    float getHyperspaceTime() const override;
    void completeEffect() override;
    void exitAtDestination() override;
    void exitAtCurrentPosition() override;

    /// The window is closing over the ships, which ends the parades round them.
    bool isLeaving() const { return m_State == State::Entering; }

private:
    // Saved by value.
    enum class State : std::int32_t {
        Start,
        Approaching,
        Aligning,
        Entering,
        InHyperspace,
        Emerging,
        Arrived,
        Recovering
    };

    bool hasPaid() const { return m_State > State::Aligning; }
    void setOut(const Ship& gate);
    /// These two return whether the passage goes on.
    bool flyToGate(const Ship& gate, FormHyperspaceGateCommand& gateCommand);
    bool enterGate(const Ship& gate, FormHyperspaceGateCommand& gateCommand, float exitDistance);
    void vanish();
    void startRecovery();
    void breakOff();

    SobID m_gateTarget;  // the entry gate's ship; once the fee is paid, the exit gate's
    State m_State = State::Start;
    float m_Time = 0.0f;  // seconds of recovery left
    vector3 m_offestFromEndGate{};
};

/// How a ship type travels through gates.
class HyperSpaceViaGateCommandStaticInfo final : public BaseCommandStaticInfo {
public:
    static constexpr CommandType Type = CommandType::HyperSpaceViaGate;

    HyperSpaceViaGateCommandStaticInfo() : BaseCommandStaticInfo(Type) {}

    float gateHyperspaceTime = 0.0f;
    float passageCostFactor = 0.0f;
    float abortDamageFraction = 0.0f;  ///< Of its health, which a ship loses when any jump is broken off.
};
