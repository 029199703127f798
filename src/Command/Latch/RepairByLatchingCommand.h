#pragma once

#include "Command/BaseCommandStaticInfo.h"
#include "Command/Command.h"

#include <map>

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

/// How fast a ship type repairs others, in health per second.
class RepairByLatchingCommandStaticInfo final : public BaseCommandStaticInfo {
public:
    static constexpr CommandType Type = CommandType::RepairByLatching;

    RepairByLatchingCommandStaticInfo() : BaseCommandStaticInfo(Type) {}

    float getRepairRate(std::int32_t dockFamily) const {
        const auto rate = rateByDockFamily.find(dockFamily);
        return rate != rateByDockFamily.end() ? rate->second : defaultRate;
    }

    float defaultRate = 0.0f;
    std::map<std::int32_t, float> rateByDockFamily;
};
