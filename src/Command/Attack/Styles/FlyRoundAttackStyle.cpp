/*
 * Flies a formation round its target along straight legs between points on a tilted circle. Plan
 * tries an action first and otherwise sets the next leg, Flying waits for arrival or a change of
 * target, and both it and Action lead back to Plan. The circle is planned anew for each leg from
 * where the lead ship is at that moment, while its axis carries over and drifts a little from leg
 * to leg. The axis, radius and rotations are saved with the state.
 */
#include "Command/Attack/Styles/FlyRoundAttackStyle.h"

#include "Math/Rotation.h"
#include "Scriptory/Scriptory.h"
#include "Ship/Ship.h"
#include "Sim/RandomStream.h"
#include "Sim/Save/SaveTable.h"
#include "Squadron/Formation.h"

#include <algorithm>

namespace {

constexpr float kArrivalDistance = 150.0f;
// Bounds the loop in flyNextSegment, which turns the circle once for each segment: 361 times at
// the most.
constexpr int kMostSegmentsToCut = 360;

// The script gives degrees. A missing key leaves the value as it was, already in radians.
void readAngle(const Scriptory& lua, const char* key, float& radians) {
    if (float degrees = 0.0f; lua.Get(key, degrees))
        radians = degToRad(degrees);
}

}  // namespace

const SaveTable FlyRoundAttackStyle::s_fields{
    "FlyRoundAttackStyle",
    AttackStyle::s_fields,
    {saveField<&FlyRoundAttackStyle::m_State, State::Action>("m_State", Deterministic),
     saveField<&FlyRoundAttackStyle::m_circlestrafeRadius>("m_circlestrafeRadius", Deterministic),
     saveField<&FlyRoundAttackStyle::m_circleStrafeAdder>("m_circleStrafeAdder", Deterministic),
     saveField<&FlyRoundAttackStyle::m_circleStrafeCurrent>("m_circleStrafeCurrent", Deterministic),
     saveField<&FlyRoundAttackStyle::m_circleStrafeTarget>("m_circleStrafeTarget", Deterministic),
     saveField<&FlyRoundAttackStyle::m_Axis>("m_Axis", Deterministic),
     saveField<&FlyRoundAttackStyle::m_bClockWise>("m_bClockWise", Deterministic)}};

void FlyRoundStatic::load(Scriptory& lua) {
    readAngle(lua, "axisRotation", axisRotation);
    readAngle(lua, "circleSegmentAngle", circleSegmentAngle);
    readAngle(lua, "angleVariation", angleVariation);
    // Kept as a cosine because planCircle compares it directly with the y of the axis; 60 degrees
    // becomes 0.5.
    if (float degrees = 0.0f; lua.Get("maxAxisRotation", degrees))
        maxAxisRotationCosine = Math::cos(degToRad(degrees));
    lua.Get("distanceFromTarget", distanceFromTarget);
    lua.Get("percentChanceOfCutting", percentChanceOfCutting);
    lua.Get("distanceVariation", distanceVariation);
    minSegmentsToCut = std::clamp(lua.GetOr("minSegmentsToCut", minSegmentsToCut), 0, kMostSegmentsToCut);
    // The lower bound is the minimum just read, so the pair handed to randRange is in order and
    // not negative. A minimum of 5 with a maximum of 3 gives 5 and 5.
    maxSegmentsToCut =
        std::clamp(lua.GetOr("maxSegmentsToCut", maxSegmentsToCut), minSegmentsToCut, kMostSegmentsToCut);
    lua.Get("circleHeight", circleHeight);
    AttackStyleStatic::load(lua);
}

AttackStyle::Result FlyRoundAttackStyle::fly(const Sob&, const Ship& lead, float) {
    const auto* tuning = getStatic<FlyRoundStatic>();
    if (!tuning)
        return Result::ManeuverOver;
    switch (m_State) {
    case State::Plan:
        if (chooseAction())
            m_State = State::Action;
        else if (const Sob* target = getCurrentTarget())  // the action may have picked another
            flyNextSegment(*tuning, *target, lead);
        break;
    case State::Flying:
        // A new target makes the leg pointless, since its goal was placed round the old one. The
        // arrival distance is passed squared.
        if (m_circleStrafeTarget != m_CurrentTarget.getSobID() ||
            m_pAttackers->isAtFinalGoal(kArrivalDistance * kArrivalDistance))
            m_State = State::Plan;
        break;
    case State::Action:
        if (ActionFinished())
            m_State = State::Plan;
        break;
    }
    return Result::GoOn;
}

void FlyRoundAttackStyle::flyNextSegment(const FlyRoundStatic& tuning, const Sob& target, const Ship& lead) {
    aimAfresh();
    planCircle(tuning, target, lead);
    // One segment is always flown. When a cut is drawn, the extra ones are added: with steps of 30
    // degrees and 2 drawn, the goal lies 90 degrees further round, and the leg cuts across the
    // circle.
    std::uint32_t segments = 1;
    if (random().getFloat(0.0f, 100.0f) < tuning.percentChanceOfCutting)
        segments += random().randRange(static_cast<std::uint32_t>(tuning.minSegmentsToCut),
                                       static_cast<std::uint32_t>(tuning.maxSegmentsToCut));
    for (; segments > 0; --segments)
        m_circleStrafeCurrent = combineRotations(m_circleStrafeAdder, m_circleStrafeCurrent);

    FlyToPoint goal(target.getPosition() + m_circleStrafeCurrent.toMatrix3().forward() * m_circlestrafeRadius +
                    vector3(0.0f, tuning.circleHeight, 0.0f));
    // Each goal is a point to pass through, not a place to stop, so the formation keeps its speed
    // from one leg to the next.
    goal.m_forceBehaviour = ApproachBehaviour::Fly;
    goal.m_matchGoalHeading = true;
    goal.m_infinitelyClose = false;
    goal.m_slowDownAtGoal = false;
    goal.m_doPathFinding = true;
    m_pAttackers->setGoal(goal);
    m_State = State::Flying;
}

void FlyRoundAttackStyle::planCircle(const FlyRoundStatic& tuning, const Sob& target, const Ship& lead) {
    m_circleStrafeTarget = target.getSobID();

    const float tiltX = random().getFloat(-tuning.axisRotation, tuning.axisRotation);
    const float tiltZ = random().getFloat(-tuning.axisRotation, tuning.axisRotation);
    const vector3 tilted = rotatedAbout(rotatedAbout(m_Axis, vector3::unitX(), tiltX), vector3::unitZ(), tiltZ);
    // A tilt that would lean too far from the world's up is dropped and the old axis stays, so the
    // drift cannot build up beyond the limit. With a limit of 60 degrees, a tilted y of 0.45 is
    // refused.
    if (tilted.y > tuning.maxAxisRotationCosine)
        m_Axis = tilted;

    // For a distance of 1000 and a variation of 0.2 the gap lies between 800 and 1200. Both hull
    // radii are added to it, so it is measured between the hulls and not the centres.
    const float gap =
        random().getFloat(1.0f - tuning.distanceVariation, 1.0f + tuning.distanceVariation) * tuning.distanceFromTarget;
    m_circlestrafeRadius = gap + target.getBoundingRadius() + lead.getBoundingRadius();
    const float step =
        random().getFloat(1.0f - tuning.angleVariation, 1.0f + tuning.angleVariation) * tuning.circleSegmentAngle;
    m_circleStrafeAdder = rotationAbout(m_Axis, m_bClockWise ? -step : step);

    const vector3 up = m_Axis.normalized();
    // The third column built from this points from the target to the lead ship, flattened into the
    // plane of the circle. With up along +y and the ship towards +x, right is -z and the third
    // column +x. The steps are therefore counted from the ship's present bearing.
    const vector3 right = cross(up, (lead.getPosition() - target.getPosition()).normalized()).normalized();
    m_circleStrafeCurrent = quaternion::fromMatrix3(matrix3::fromColumns(right, up, cross(right, up)));
}
