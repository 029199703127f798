#pragma once

#include "Command/BaseCommandStaticInfo.h"
#include "Command/Command.h"

/// Makes a squadron one end of a hyperspace gate.
class FormHyperspaceGateCommand final : public Command {
public:
    // PENDING(Command): the whole of FormHyperspaceGateCommand; for now it completes at once
    FormHyperspaceGateCommand(Squadron& partner, Squadron& squadron, CommandOrigin origin)
        : Command(squadron, origin) {}

    CommandType getType() const override { return CommandType::FormHyperspaceGate; }
    const char* getNameKey() const override { return "COMMAND_FormHyperspaceGate"; }
    bool update(float dt) override { return false; }
    bool acceptReplacement(CommandType newType, Command* newCommand) override { return true; }

    /// Null when the other end is gone.
    Squadron* getPartnerSquadron() const { return nullptr; }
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
