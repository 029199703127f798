#pragma once

#include "Command/BaseCommandStaticInfo.h"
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

/// What a jump costs one ship of a type, and how many seconds it takes.
class HyperSpaceCommandStaticInfo final : public BaseCommandStaticInfo {
public:
    static constexpr CommandType Type = CommandType::HyperSpace;

    HyperSpaceCommandStaticInfo() : BaseCommandStaticInfo(Type) {}

    float costFactor = 0.0f;  ///< On the tuned cost per metre.
    float minCost = 0.0f;
    float maxCost = 0.0f;
    float recoveryTime = 0.0f;
    float hyperspaceTime = 0.0f;
};
