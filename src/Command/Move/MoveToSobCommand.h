#pragma once

#include "Command/BaseCommandStaticInfo.h"
#include "Command/Command.h"

class SobID;

/// Takes a squadron to a place beside an object.
class MoveToSobCommand final : public Command {
public:
    // PENDING(Command): the whole of MoveToSobCommand; for now it completes at once
    MoveToSobCommand(Squadron& squadron, const SobID& target, const vector3& offset, CommandOrigin origin)
        : Command(squadron, origin) {}

    CommandType getType() const override { return CommandType::MoveToSob; }
    const char* getNameKey() const override { return "COMMAND_MoveToSob"; }
    bool update(float dt) override { return false; }
    bool acceptReplacement(CommandType newType, Command* newCommand) override { return true; }

    void setSubDestination(const vector3& point) {}
};

/// Lets a ship type move to an object.
class MoveToSobCommandStaticInfo final : public BaseCommandStaticInfo {
public:
    static constexpr CommandType Type = CommandType::MoveToSob;

    MoveToSobCommandStaticInfo() : BaseCommandStaticInfo(Type) {}

    bool moveDeactivatesAbilities = false;  ///< As for plain moves.
};
