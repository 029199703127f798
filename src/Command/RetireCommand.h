#pragma once

#include "Command/BaseCommandStaticInfo.h"
#include "Command/Command.h"

/// Sends a squadron home to be scrapped for a refund. It waits behind a dock command, where the hold finds it.
class RetireCommand final : public Command {
public:
    RetireCommand(Squadron& squadron, CommandOrigin origin) : Command(squadron, origin) {}
    RetireCommand() = default;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    CommandType getType() const override { return CommandType::Retire; }
    const char* getNameKey() const override { return "COMMAND_Retire"; }
    bool update(float dt) override;
    bool acceptReplacement(CommandType newType, Command* newCommand) override { return true; }
};

/// Lets a ship type retire.
class RetireCommandStaticInfo final : public BaseCommandStaticInfo {
public:
    static constexpr CommandType Type = CommandType::Retire;

    RetireCommandStaticInfo() : BaseCommandStaticInfo(Type) {}

    bool ownRaceOnly = false;  ///< A ship that passes to a player of another race cannot.
};
