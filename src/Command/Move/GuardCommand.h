#pragma once

#include "Command/Command.h"

class Selection;

/// Stays with some objects and attacks whoever attacks them.
class GuardCommand final : public Command {
public:
    // PENDING(Command): the whole of GuardCommand; for now it completes at once
    GuardCommand(Squadron& squadron, const Selection& targets, CommandOrigin origin, const vector3& offset)
        : Command(squadron, origin) {}

    CommandType getType() const override { return CommandType::Guard; }
    const char* getNameKey() const override { return "COMMAND_Guard"; }
    bool update(float dt) override { return false; }
    bool acceptReplacement(CommandType newType, Command* newCommand) override { return true; }
};
