#pragma once

#include "Command/BaseCommandStaticInfo.h"
#include "Command/Command.h"

class Ship;
class SobID;

/// Takes a squadron into a carrier's hold, or onto its latch points.
class DockCommand final : public Command {
public:
    // PENDING(Command): the whole of DockCommand; for now it completes at once
    DockCommand(Squadron& squadron, const SobID& target, bool stayDocked, CommandOrigin origin)
        : Command(squadron, origin) {}

    CommandType getType() const override { return CommandType::Dock; }
    const char* getNameKey() const override { return "COMMAND_Dock"; }
    bool update(float dt) override { return false; }
    bool acceptReplacement(CommandType newType, Command* newCommand) override { return true; }

    /// Null while none is chosen.
    Ship* getCarrier() const { return nullptr; }
    bool isDocked() const { return false; }
    /// Skips the flight: the squadron has been put into the hold.
    void enterDockedState() {}
};

/// Lets a ship type dock.
class DockCommandStaticInfo final : public BaseCommandStaticInfo {
public:
    static constexpr CommandType Type = CommandType::Dock;

    DockCommandStaticInfo() : BaseCommandStaticInfo(Type) {}
};
