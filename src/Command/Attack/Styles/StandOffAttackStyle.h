#pragma once

#include "Command/Attack/AttackStyle.h"
#include "Sim/StepRate.h"

#include <array>

/// The tuning that the two stand-off styles share.
class StandOffStatic : public AttackStyleStatic {
public:
    static constexpr std::uint32_t kClassBit = 1u << 1;
    StandOffStatic() { addClass(kClassBit); }

    static constexpr std::size_t kStateCount = 13;

    void load(Scriptory& lua) override;

    bool tryToGetAboveTarget = false;
    float angleFromUpCosine = Math::cos(degToRad(70.0f));  ///< Within this cone round its up is above the target.
    float maxTimeToSpendFlyingToAbove = 10.0f;
    /// By state: for how many seconds on end it must be called for before it is entered.
    std::array<float, kStateCount> stateDelays{};
};

/// What the styles of big ships have in common: they hold a position in range, shift it only when there is lasting
/// cause, and let the player move them about while they go on firing.
class StandOffAttackStyle : public AttackStyle {
public:
    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    Sob* getTargetShip() const override { return nullptr; }
    bool canHandleMoveRequest() const override;
    bool handleMoveRequest(const vector3& point) override;

protected:
    /// What the states go by in one step.
    struct Situation {
        const Sob& target;
        const Ship& lead;
        float distance;       ///< To the spot aimed at.
        float closeDistance;  ///< At which the hulls all but touch.
        bool blocked;         ///< Something has been in the line of fire for a while.
        bool latchedOnUs;
        bool shouldBeAbove;
        bool isAbove;

        bool needsClimb() const { return shouldBeAbove && !isAbove; }
        bool isHindered() const { return blocked || latchedOnUs; }
    };

    static constexpr std::int32_t kDecide = 0;

    /// Sets the formation's goal for a requested move, and enters the state of moving.
    virtual void startRequestedMove(const Sob& target, const Ship& lead) = 0;
    virtual bool isMovingOnRequest() const = 0;
    void onTargetChanged() override;

    static float getOwnClearance(const Ship& lead);
    /// Also counts the time limit down.
    Situation assess(const StandOffStatic& tuning, const Sob& target, const Ship& lead, float dt);
    void requestState(std::int32_t state);
    void decideAgainIf(bool cause);
    void enterState(std::int32_t state);
    void holdStill();
    bool isClimbOver(const Situation& now) const;
    bool isRepositioningOver(const Situation& now) const;
    bool hasLeftTheFight(const Situation& now) const;
    /// Makes the requested move the squadron's command.
    /// Gives the squadron a move to the requested destination. With `attackWaits`, its attack refuses to be replaced by
    /// the move, which waits as its frustrated command.
    void handOnMove(bool attackWaits = false);

    std::int32_t m_State = kDecide;
    vector3 m_moveDestination{};
    float m_timeToSucceed = -kStep;  // the limit of a climb or a change of height

private:
    /// What one request for a state counts, in seconds.
    static constexpr float kStep = kNominalStepTime;

    float m_stateTransitionTime = -kStep;
    std::int32_t m_desiredState = kDecide;
    bool m_canHandleMoveRequests = true;
};
