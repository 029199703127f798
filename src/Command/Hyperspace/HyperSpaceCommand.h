#pragma once

#include "Command/Command.h"

/// Jumps a squadron to a point, or off the map.
class HyperSpaceCommand final : public Command {
public:
    // PENDING(Command): the whole of HyperSpaceCommand; for now it completes at once
    HyperSpaceCommand(Squadron& squadron, const vector3& destination, const vector3& forward, const vector3& up,
                      CommandOrigin origin)
        : Command(squadron, origin) {}
    HyperSpaceCommand(Squadron& squadron, CommandOrigin origin, bool useEffects) : Command(squadron, origin) {}

    CommandType getType() const override { return CommandType::HyperSpace; }
    const char* getNameKey() const override { return "COMMAND_Hyperspace"; }
    bool update(float dt) override { return false; }
    bool acceptReplacement(CommandType newType, Command* newCommand) override { return true; }

    /// The window is closing over the ships, which ends the parades round them.
    bool isLeaving() const { return false; }
};
