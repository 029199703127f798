#pragma once

#include "Command/Command.h"

class Selection;

/// Stays with some ships and latches onto those that need mending.
class RepairByLatchingCommand final : public Command {
public:
    // PENDING(Command): the whole of RepairByLatchingCommand; for now it completes at once
    RepairByLatchingCommand(Squadron& squadron, const Selection& targets, CommandOrigin origin, const vector3& offset)
        : Command(squadron, origin) {}

    CommandType getType() const override { return CommandType::RepairByLatching; }
    const char* getNameKey() const override { return "COMMAND_Repair"; }
    bool update(float dt) override { return false; }
    bool acceptReplacement(CommandType newType, Command* newCommand) override { return true; }
};
