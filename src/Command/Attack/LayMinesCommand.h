#pragma once

#include "Command/BaseCommandStaticInfo.h"
#include "Command/Command.h"

#include <span>

/// Flies to each of a list of points and drops mines there.
class LayMinesCommand final : public Command {
public:
    // PENDING(Command): the whole of LayMinesCommand; for now it completes at once
    LayMinesCommand(Squadron& squadron, std::span<const vector3> points, CommandOrigin origin)
        : Command(squadron, origin) {}

    CommandType getType() const override { return CommandType::LayMines; }
    const char* getNameKey() const override { return "COMMAND_LayMines"; }
    bool update(float dt) override { return false; }
    bool acceptReplacement(CommandType newType, Command* newCommand) override { return true; }
};

/// How a ship type lays mines.
class LayMinesCommandStaticInfo final : public BaseCommandStaticInfo {
public:
    static constexpr CommandType Type = CommandType::LayMines;

    LayMinesCommandStaticInfo() : BaseCommandStaticInfo(Type) {}

    float dropTime = 2.5f;  ///< Seconds at each point.
};
