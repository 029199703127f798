#pragma once

#include "Command/Command.h"

/// Keeps a squadron out of the world until it is given something else to do.
class DeSpawnCommand final : public Command {
public:
    // PENDING(Command): the whole of DeSpawnCommand; for now it completes at once
    DeSpawnCommand(Squadron& squadron, CommandOrigin origin) : Command(squadron, origin) {}

    CommandType getType() const override { return CommandType::DeSpawn; }
    const char* getNameKey() const override { return "COMMAND_Despawn"; }
    bool update(float dt) override { return false; }
    bool acceptReplacement(CommandType newType, Command* newCommand) override { return true; }
};
