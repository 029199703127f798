#pragma once

#include "Command/BaseCommandStaticInfo.h"
#include "Command/Command.h"

class SobID;

/// Latches onto a ship and tows it home.
class SalvageCommand final : public Command {
public:
    // PENDING(Command): the whole of SalvageCommand; for now it completes at once
    SalvageCommand(Squadron& squadron, const SobID& target, CommandOrigin origin) : Command(squadron, origin) {}

    CommandType getType() const override { return CommandType::Salvage; }
    const char* getNameKey() const override { return "COMMAND_Salvage"; }
    bool update(float dt) override { return false; }
    bool acceptReplacement(CommandType newType, Command* newCommand) override { return true; }
};

/// How a ship type salvages.
class SalvageCommandStaticInfo final : public BaseCommandStaticInfo {
public:
    static constexpr CommandType Type = CommandType::Salvage;

    SalvageCommandStaticInfo() : BaseCommandStaticInfo(Type) {}

    float approachDistance = 200.0f;
};
