/*
 * Brings a formation into weapon range by an intercept course and then hands it a circle around
 * the target. Approach sets the course or goes straight to the circle, Closing waits, and Circling
 * lasts until the target is out of range, which leads back to Approach. The target and weapon
 * range are measured anew on each call of fly.
 */
#include "Command/Attack/Styles/CircleStrafeAttackStyle.h"

#include "Scriptory/Scriptory.h"
#include "Ship/Ship.h"
#include "Sim/RandomStream.h"
#include "Sim/Save/SaveTable.h"
#include "Squadron/Formation.h"

#include <algorithm>

namespace {

/// The circle begins within this share of the weapons' range.
constexpr float kCloseEnough = 0.9f;

}  // namespace

const SaveTable CircleStrafeAttackStyle::s_fields{
    "CircleStrafeAttackStyle",
    AttackStyle::s_fields,
    {saveField<&CircleStrafeAttackStyle::m_State, State::Circling>("m_State", Deterministic)}};

void CircleStrafeStatic::load(Scriptory& lua) {
    lua.Get("inRangeMultiplier", inRangeMultiplier);
    lua.Get("optimumRangeMultiplier", optimumRangeMultiplier);
    lua.Get("rangeMultiplierForHeight", rangeMultiplierForHeight);
    AttackStyleStatic::load(lua);
}

AttackStyle::Result CircleStrafeAttackStyle::fly(const Sob& target, const Ship& lead, float) {
    const float distance = (target.getPosition() - lead.getPosition()).length();
    const float range = lead.getMaxWeaponRange();
    switch (m_State) {
    case State::Approach:
        if (distance > range) {
            IntersectTarget goal(m_pAttackers, &target);
            goal.m_maxVelocity = lead.getScaledMaxSpeed();
            m_pAttackers->setGoal(goal);
        }
        m_State = distance > range ? State::Closing : State::StartCircle;
        break;
    case State::Closing:
        // Closing ends nearer than the range at which Circling gives up, so small changes of
        // distance do not switch between them. With a range of 1000 it ends below 900, while a
        // circle is left beyond 1000.
        if (distance < kCloseEnough * range)
            m_State = State::StartCircle;
        else if (m_pAttackers->isAtGoal(false))
            m_State = State::Approach;
        break;
    case State::StartCircle: startCircle(target, lead); break;
    case State::Circling:
        if (distance > range)
            m_State = State::Approach;
        break;
    }
    return Result::GoOn;
}

void CircleStrafeAttackStyle::startCircle(const Sob& target, const Ship& lead) {
    const bool clockwise = randomBit();
    float radius = 0.0f;
    float height = 0.0f;
    if (const auto* tuning = getStatic<CircleStrafeStatic>()) {
        // The preferred radius yields to the weapons. A ship of radius 50 and a target of radius
        // 100 prefer 50 * 15 + 100 = 850, but a weapon range of 800 allows only 720. The height is
        // then drawn between -72 and 72.
        radius = std::min(lead.getBoundingRadius() * tuning->optimumRangeMultiplier + target.getBoundingRadius(),
                          lead.getMaxWeaponRange() * tuning->inRangeMultiplier);
        const float greatestHeight = tuning->rangeMultiplierForHeight * radius;
        height = random().getFloat(-greatestHeight, greatestHeight);
    }
    DynamicPoint centre;
    centre.setSob(&target);
    m_pAttackers->startCircleStrafe(centre, radius, height, vector3::unitY(), clockwise, 0.0f);
    m_State = State::Circling;
}
