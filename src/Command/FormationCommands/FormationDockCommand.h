#pragma once

#include "Command/FormationCommands/FormationPathCommand.h"

/// Flies a formation along a dock path, and leaves it asleep in the hold or latched to the hull.
class FormationDockCommand final : public FormationPathCommand {
public:
    FormationDockCommand(Formation& formation, const SobID& carrier, int dockPathIndex)
        : FormationPathCommand(formation, carrier, dockPathIndex) {}
    FormationDockCommand() = default;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    FormationCommandKind getKind() const override { return FormationCommandKind::Dock; }
    bool update(float dt) override;

private:
    enum class State : std::int32_t { StartLeg = 0, Flying = 1, RidingDoor = 2 };  // saved by value

    /// Returns whether the command has finished.
    bool arrive(const Leg& leg);
    void finishDocking(const Leg& leg);

    State m_movementState = State::StartLeg;
};
