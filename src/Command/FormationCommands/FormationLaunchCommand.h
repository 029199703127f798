#pragma once

#include "Command/FormationCommands/FormationPathCommand.h"

/// Flies a formation out along a launch path and sends it clear of the carrier.
class FormationLaunchCommand final : public FormationPathCommand {
public:
    FormationLaunchCommand(Formation& formation, const SobID& carrier, int launchPathIndex)
        : FormationPathCommand(formation, carrier, launchPathIndex) {}
    FormationLaunchCommand() = default;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    FormationCommandKind getKind() const override { return FormationCommandKind::Launch; }
    bool update(float dt) override;

private:
    enum class State : std::int32_t { Start = 0, RidingDoor = 1, StartLeg = 2, Flying = 3 };  // saved by value

    void start(const Leg& leg);
    void startLeg(const Leg& leg);
    void flyClear(const Leg& leg);
    /// Small ships find their way round obstacles even while they launch.
    bool avoidsWhileLaunching() const;

    State m_movementState = State::Start;
};
