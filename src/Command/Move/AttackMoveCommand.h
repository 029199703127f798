#pragma once

#include "Command/Move/MoveCommand.h"
#include "Memory/FixedSizeObjAllocator.h"

class Selection;

/// A move that breaks off to fight what it meets, and goes on afterwards. A strike group breaks off as one.
///
/// The computer players' move orders give hundreds of squadrons a new one in a step, so they come from a pool.
class AttackMoveCommand final : public MoveCommand, public Pooled<AttackMoveCommand, 256> {
public:
    using MoveCommand::MoveCommand;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    CommandType getType() const override { return CommandType::AttackMove; }

private:
    void onMoving() override;
    void engage(const Selection& targets);
};
