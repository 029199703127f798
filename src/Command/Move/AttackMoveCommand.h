#pragma once

#include "Command/Move/MoveCommand.h"

/// A move that breaks off to fight what it meets.
class AttackMoveCommand final : public MoveCommand {
public:
    // PENDING(Command): AttackMoveCommand's scan for enemies in onMoving(), and its saving
    using MoveCommand::MoveCommand;

    CommandType getType() const override { return CommandType::AttackMove; }
    const char* getNameKey() const override { return "COMMAND_AttackMove"; }
};
