#pragma once

#include "Command/BaseCommandStaticInfo.h"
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
    Sob* getGuardTarget() const { return nullptr; }
};

/// How a ship type guards.
class GuardCommandStaticInfo final : public BaseCommandStaticInfo {
public:
    static constexpr CommandType Type = CommandType::Guard;

    GuardCommandStaticInfo() : BaseCommandStaticInfo(Type) {}

    float guardRadius = 3000.0f;
    float trailPadding = 50.0f;
};
