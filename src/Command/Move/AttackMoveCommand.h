#pragma once

#include "Command/Move/MoveCommand.h"

class Selection;

/// A move that breaks off to fight what it meets, and goes on afterwards. A strike group breaks off as one.
class AttackMoveCommand final : public MoveCommand {
public:
    using MoveCommand::MoveCommand;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    CommandType getType() const override { return CommandType::AttackMove; }

private:
    void onMoving() override;
    void engage(const Selection& targets);
};
