#pragma once

#include "Command/BaseCommandStaticInfo.h"
#include "Command/Command.h"

class SobID;

/// Latches boarding craft onto an enemy ship until it changes sides.
class CaptureCommand final : public Command {
public:
    // PENDING(Command): the whole of CaptureCommand; for now it completes at once
    CaptureCommand(Squadron& squadron, const SobID& target, CommandOrigin origin) : Command(squadron, origin) {}

    CommandType getType() const override { return CommandType::Capture; }
    const char* getNameKey() const override { return "COMMAND_Capture"; }
    bool update(float dt) override { return false; }
    bool acceptReplacement(CommandType newType, Command* newCommand) override { return true; }
};

/// How a ship type captures.
class CaptureCommandStaticInfo final : public BaseCommandStaticInfo {
public:
    static constexpr CommandType Type = CommandType::Capture;

    CaptureCommandStaticInfo() : BaseCommandStaticInfo(Type) {}

    float latchPointOffset = 0.0f;  ///< How far above the capture point it latches.
};
