#pragma once

#include "Command/BaseCommandStaticInfo.h"
#include "Command/Move/TrailTargetCommand.h"
#include "Sim/Selection.h"
#include "Sim/SobID.h"

class GuardCommandStaticInfo;

/// Stays with some objects and attacks whoever attacks them.
class GuardCommand final : public TrailTargetCommand {
public:
    /// Shuffles the targets, so that several guards spread over them.
    GuardCommand(Squadron& squadron, const Selection& targets, CommandOrigin origin, const vector3& offset);
    GuardCommand() = default;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    CommandType getType() const override { return CommandType::Guard; }
    const char* getNameKey() const override { return "COMMAND_Guard"; }
    bool update(float dt) override;
    /// A new guard that includes the object being stayed with is merged into this one.
    bool acceptReplacement(CommandType newType, Command* newCommand) override;
    void reset() override;
    const Sob* getDestinationSob() const override { return getTrailTarget(); }

    const Selection& getSobsToGuard() const { return m_sobsToGuard; }
    /// The one that the squadron stays with.
    Sob* getGuardTarget() const { return m_GuardTarget.get(); }

private:
    enum class State : std::int32_t { Trailing = 0, Attacking = 1 };  // saved by value

    Sob* getTrailTarget() const override { return getGuardTarget(); }
    float getTrailDistance() const override;
    const GuardCommandStaticInfo& getInfo() const;

    bool tryToAttack();
    bool shouldReturn(const Sob& guarded) const;
    void updateAttackTargets();
    void returnToTrailing();
    /// Empty unless it is the squadron's turn to scan.
    Selection scanForTargets() const;

    Selection m_sobsToGuard;
    SobID m_GuardTarget;  // the first of them
    State m_State = State::Trailing;
};

/// How a ship type guards.
class GuardCommandStaticInfo final : public BaseCommandStaticInfo {
public:
    static constexpr CommandType Type = CommandType::Guard;

    GuardCommandStaticInfo() : BaseCommandStaticInfo(Type) {}

    float guardRadius = 3000.0f;
    float trailPadding = 50.0f;
};
