#pragma once

#include "Command/BaseCommandStaticInfo.h"
#include "Command/Command.h"

class SobID;

/// Flies a squadron to one end of a gate and jumps it to the other.
class HyperSpaceViaGateCommand final : public Command {
public:
    // PENDING(Command): the whole of HyperSpaceViaGateCommand; for now it completes at once
    HyperSpaceViaGateCommand(Squadron& squadron, const SobID& gate, CommandOrigin origin) : Command(squadron, origin) {}

    CommandType getType() const override { return CommandType::HyperSpaceViaGate; }
    const char* getNameKey() const override { return "COMMAND_HyperspaceViaGate"; }
    bool update(float dt) override { return false; }
    bool acceptReplacement(CommandType newType, Command* newCommand) override { return true; }

    /// The window is closing over the ships, which ends the parades round them.
    bool isLeaving() const { return false; }
};

/// How a ship type travels through gates.
class HyperSpaceViaGateCommandStaticInfo final : public BaseCommandStaticInfo {
public:
    static constexpr CommandType Type = CommandType::HyperSpaceViaGate;

    HyperSpaceViaGateCommandStaticInfo() : BaseCommandStaticInfo(Type) {}

    float gateHyperspaceTime = 0.0f;
    float passageCostFactor = 0.0f;
};
