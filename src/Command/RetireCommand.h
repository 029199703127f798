#pragma once

#include "Command/Command.h"

/// Sends a squadron home to be scrapped for a refund.
class RetireCommand final : public Command {
public:
    // PENDING(Command): the whole of RetireCommand; for now it completes at once
    RetireCommand(Squadron& squadron, CommandOrigin origin) : Command(squadron, origin) {}

    CommandType getType() const override { return CommandType::Retire; }
    const char* getNameKey() const override { return "COMMAND_Retire"; }
    bool update(float dt) override { return false; }
    bool acceptReplacement(CommandType newType, Command* newCommand) override { return true; }
};
