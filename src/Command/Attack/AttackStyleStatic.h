#pragma once

#include "Ship/Motion/FlightManeuverID.h"

#include <cstdint>
#include <vector>

class Scriptory;

// Attack-style scripts know the values of these three by their names.

enum class AttackStyleType : std::int32_t {
    JustShoot = 0,
    MoveToTargetAndShoot = 1,
    DogFight = 2,
    CircleStrafe = 3,
    FlyRound = 4,
    FaceTarget = 5,
    Kamikaze = 6,
    AttackRun = 7,
};

/// How a squadron comes apart into the small formations that fight.
enum class BreakStyle : std::int32_t { StraightAndScatter = 0, ClimbAndPeelOff = 1, BreakImmediately = 2 };

enum class AttackActionType : std::int32_t {  // saved by value
    NoAction = 0,
    PickNewTarget = 1,
    FlightManeuver = 2,
    InterpolateTarget = 3,  ///< The parameters are seconds.
    MoveRoundTarget = 4,    ///< The parameters are radians.
};

/// Something that a formation may do when its style leaves it free to.
struct AttackAction {
    AttackActionType type = AttackActionType::NoAction;
    std::uint32_t weighting = 0;
    float minParam = 0.0f;
    float maxParam = 0.0f;
    FlightManeuverID maneuver{};
};

/// The tuning that every attack style has: the table "Data" of its script. A key that is missing keeps its default.
class AttackStyleStatic {
public:
    virtual ~AttackStyleStatic() = default;

    /// Reads the current table. An override reads its own keys, then calls this.
    virtual void load(Scriptory& lua);

    /// This tuning as one of its classes, null when it is not of that one: what a dynamic_cast would give, told by the
    /// bits that the constructors of its classes set, as the styles look up their tuning at every step.
    template <class Static>
    const Static* as() const {
        return (m_classes & Static::kClassBit) ? static_cast<const Static*>(this) : nullptr;
    }

    /// Each class of tuning has a bit of its own.
    static constexpr std::uint32_t kClassBit = 1u << 0;

    BreakStyle howToBreakFormation = BreakStyle::ClimbAndPeelOff;
    std::vector<AttackAction> RandomActions;
    std::vector<AttackAction> BeingAttackedActions;
    std::vector<AttackAction> FiringActions;
    /// How far, in weapon ranges, a move may take the formation from its target before the attack is given up.
    float moveAttackMaxDistanceMultiplier = 1.2f;

protected:
    /// For the constructor of each derived class, with its own bit.
    void addClass(std::uint32_t bit) { m_classes |= bit; }

private:
    std::uint32_t m_classes = kClassBit;
};

/// Defines the names of the styles, the actions, the break styles and an attack run's frames.
void setAttackStyleConstants(Scriptory& lua);
/// Empty for a value that names no style.
const char* getAttackStyleName(AttackStyleType type);
