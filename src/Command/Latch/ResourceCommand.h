#pragma once

#include "Command/BaseCommandStaticInfo.h"
#include "Command/Command.h"

class Selection;

/// Flies a collector between a resource and the nearest drop-off until nothing is left to harvest.
class ResourceCommand final : public Command {
public:
    // PENDING(Command): the whole of ResourceCommand; for now it completes at once
    ResourceCommand(Squadron& squadron, const Selection& targets, CommandOrigin origin) : Command(squadron, origin) {}

    CommandType getType() const override { return CommandType::Resource; }
    const char* getNameKey() const override { return "COMMAND_Resource"; }
    bool update(float dt) override { return false; }
    bool acceptReplacement(CommandType newType, Command* newCommand) override { return true; }

    // What the resource that is being harvested calls.
    Sob* getTarget() const { return nullptr; }
    /// The collector is full, or the resource empty.
    void onHarvestEnded() {}
    /// False when there is nowhere to dock.
    bool startReturnToDock() { return false; }
};

/// How a ship type harvests.
class ResourceCommandStaticInfo final : public BaseCommandStaticInfo {
public:
    static constexpr CommandType Type = CommandType::Resource;

    ResourceCommandStaticInfo() : BaseCommandStaticInfo(Type) {}

    std::int32_t capacity = 0;  ///< In resource units.
    float harvestRate = 0.0f;   ///< Units per second.
};
