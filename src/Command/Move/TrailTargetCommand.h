#pragma once

#include "Command/Command.h"

#include <cstdint>

/// A command that keeps its squadron near an object: following while it is far, holding still once it is close.
class TrailTargetCommand : public Command {
public:
    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

protected:
    /// `offset` is where the squadron keeps itself, from the target, in world space; zero for where it is now.
    TrailTargetCommand(Squadron& squadron, CommandOrigin origin, const vector3& offset)
        : Command(squadron, origin), m_wsOffsetFromTarget(offset) {}
    TrailTargetCommand() = default;

    /// Null for nothing to stay with.
    virtual Sob* getTrailTarget() const = 0;
    virtual float getTrailDistance() const = 0;
    /// The distance at which the squadron's formation just clears the target and whatever flies with it.
    float getClearanceFrom(const Sob& target) const;

    /// One step of trailing.
    void trail();

private:
    enum class Movement : std::int32_t {
        SetUpOffset = 0,
        Decide = 1,
        FlyingNear = 2,
        Following = 3
    };  // saved by value

    bool isFar(const Sob& target, float range) const;
    void waitForAvoidance(const Sob& target);
    void flyNearTarget(const Sob& target);
    void followTarget(const Sob& target);

    vector3 m_wsOffsetFromTarget{};
    std::int32_t m_timeForAvoidanceToWork = 0;  // steps
    Movement m_movementState = Movement::Decide;
};

/// The object is a ship that docks with, repairs or parades round one of the squadron's: chasing it would never end.
bool isTargetWorkingWith(const Sob& target, const Squadron& squadron);
