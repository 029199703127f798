#pragma once

#include "Command/BaseCommandStaticInfo.h"
#include "Command/Command.h"
#include "Sim/SobID.h"

/// Latches boarding craft onto an enemy ship until it changes sides.
class CaptureCommand final : public Command {
public:
    CaptureCommand(Squadron& squadron, const SobID& target, CommandOrigin origin);
    CaptureCommand() = default;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    CommandType getType() const override { return CommandType::Capture; }
    const char* getNameKey() const override { return "COMMAND_Capture"; }
    bool update(float dt) override;
    bool acceptReplacement(CommandType newType, Command* newCommand) override;
    void release() override;
    void reset() override;
    Sob* getCollisionExemptSob() const override;
    Sob* getAvoidanceExemptSob() const override { return getCollisionExemptSob(); }
    WeaponActivation getWeaponUseMask() const override { return WeaponActivation::Dropped; }
    const Sob* getDestinationSob() const override { return m_Target.get(); }
    /// The target's place, or where it was last seen while it is searched for.
    vector3 getDestination() const override;
    ShownGoal getShownDestination() const override;

private:
    enum class State : std::int32_t {  // saved by value
        Start = 0,
        Approaching = 1,
        Searching = 2,
        ChoosingPoint = 3,
        Latching = 4,
        Capturing = 5,
        Aborted = 6,
    };

    bool isHoldingOn() const { return m_State == State::Latching || m_State == State::Capturing; }
    bool isOver(const Ship& target) const;
    bool isSeen(const Ship& target) const;

    void follow(const Ship& target);
    void approach(const Ship& target);
    void choosePoint(Ship& target);
    void board(const Ship& target);
    void abortCapture();
    /// Returns false, for update() to hand on.
    bool fail(Ship* target);

    SobID m_Target;
    State m_State = State::Start;
    vector3 m_lastKnownPosition{};
};

/// How a ship type captures.
class CaptureCommandStaticInfo final : public BaseCommandStaticInfo {
public:
    static constexpr CommandType Type = CommandType::Capture;

    CaptureCommandStaticInfo() : BaseCommandStaticInfo(Type) {}

    float latchPointOffset = 0.0f;  ///< How far above the capture point it latches.
};
