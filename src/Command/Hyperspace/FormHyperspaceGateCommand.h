#pragma once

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
