#pragma once

#include "Command/FormationCommands/FormationCommand.h"

class SobID;
struct matrix3;

/// Brings a formation down onto a point of another object and latches it there.
class FormationLatchCommand final : public FormationCommand {
public:
    // PENDING(Command): the whole of FormationLatchCommand; for now it finishes at once
    FormationLatchCommand(Formation& formation, const SobID& latchWith, const vector3& point, const matrix3& rotation,
                          bool salvage)
        : FormationCommand(formation) {}

    FormationCommandKind getKind() const override { return FormationCommandKind::Latch; }
    bool update(float dt) override { return true; }
};
