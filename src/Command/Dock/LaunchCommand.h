#pragma once

#include "Command/BaseCommandStaticInfo.h"
#include "Command/Command.h"

class SobID;

/// Takes a docked squadron out of its carrier.
class LaunchCommand final : public Command {
public:
    // PENDING(Command): the whole of LaunchCommand; for now it completes at once
    LaunchCommand(Squadron& squadron, const SobID& carrier, CommandOrigin origin) : Command(squadron, origin) {}

    CommandType getType() const override { return CommandType::Launch; }
    const char* getNameKey() const override { return "COMMAND_Launch"; }
    bool update(float dt) override { return false; }
    bool acceptReplacement(CommandType newType, Command* newCommand) override { return true; }
};

/// Lets a ship type launch from a carrier.
class LaunchCommandStaticInfo final : public BaseCommandStaticInfo {
public:
    static constexpr CommandType Type = CommandType::Launch;

    LaunchCommandStaticInfo() : BaseCommandStaticInfo(Type) {}
};
