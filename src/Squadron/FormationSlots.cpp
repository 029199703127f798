// Where a formation's slots are, and which ship flies in each.
#include "Squadron/Formation.h"

#include "Debug/Debug.h"
#include "Math/Rotation.h"
#include "Memory/Prefetch.h"
#include "Ship/Motion/ShipController.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/GameRandomStreams.h"
#include "Sim/Parallel/SideBySideTurn.h"
#include "Sim/Tuning/ITweak.h"
#include "Sim/Universe.h"
#include "Sob/Physics/RigidBody.h"
#include "Squadron/FormationController.h"
#include "Squadron/FormationPatternManager.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr vector3 Origin;
constexpr float kDefaultSpacing = 100.0f;
constexpr float kShortestSwayPeriod = 0.01f;
/// A formation that jumps to its lead ship lands this many seconds of flight ahead of it.
constexpr float kSnapLeadTime = 0.4f;

/// 0 for a type that does not sway.
float swayPeriodOf(const ShipStatic& type) {
    return type.swayUpdateTime > 0.0f ? std::max(type.swayUpdateTime, kShortestSwayPeriod) : 0.0f;
}

float randomSway(float range) {
    return range * (SideBySideTurn::drawFrom(gameRandom().m_randyGame).randFloat() - 0.5f);
}

matrix3 orientationOf(const Formation::SlotTransform& slot) {
    return matrix3::fromColumns(cross(slot.up, slot.forward), slot.up, slot.forward);
}

}  // namespace

Ship* Formation::getFirstShip() const {
    return m_Ships.empty() ? nullptr : m_Ships.front()->asShip();
}

Ship* Formation::getLeadShip() const {
    for (Ship* ship : m_shipsFormationPosition)
        if (ship)
            return ship;
    return nullptr;
}

const vector3& Formation::getLeadShipPosition() const {
    const Ship* lead = getLeadShip();
    return lead ? lead->getPosition() : Origin;
}

void Formation::setPattern(std::string_view name, bool reassign) {
    const FormationPattern* pattern = FormationPatternManager::instance().find(name);
    if (!pattern)
        dbFatalf("FormationPatternManager::loadPattern :  Cannot find formation script %s.lua in ship %s! The ship is "
                 "probably an old ship that is still referenced in a level. Remove the ship from the level and from "
                 "perforce.",
                 std::string(name).c_str(), m_Ships.empty() ? "" : m_Ships.front()->getSobName().c_str());
    m_patternName = name;
    m_pattern = pattern;
    resizeSway();
    assignShipsToSlots(reassign || getSlotCount() > pattern->getSlots().size());
}

void Formation::assignShipsToSlots(bool reassign) {
    m_currentReinitializeTime = 0.0f;
    if (reassign || m_Ships.empty()) {
        // A step of orders regroups hundreds of squadrons, each into new formations: the free ships' room is kept
        // for the next, and the slots take theirs at once.
        thread_local std::vector<Sob*> free;
        free.assign(m_Ships.begin(), m_Ships.end());
        const std::size_t slots = m_pattern->getSlots().size();
        m_shipsFormationPosition.clear();
        m_shipsFormationPosition.reserve(std::min(free.size(), slots));
        // Filling the slots moves nothing, so they all stand in one frame.
        const std::optional<SlotFrame> frame = free.empty() ? std::nullopt : std::optional(getSlotFrame());
        while (!free.empty() && getSlotCount() < slots) {
            const vector3 place = getSlotTransform(getSlotCount(), *frame).position;
            const auto nearest = std::ranges::min_element(
                free, {}, [&](const Sob* ship) { return distanceSq(ship->getPosition(), place); });
            m_shipsFormationPosition.push_back((*nearest)->asShip());
            free.erase(nearest);
        }
    }
    configureController();
}

void Formation::placeShipsInSlots() {
    assignShipsToSlots(true);
    for (std::size_t slot = 0; slot < getSlotCount(); ++slot) {
        Ship& ship = *m_shipsFormationPosition[slot];
        const SlotTransform place = getSlotTransform(slot);
        ship.setVelocity(getVelocity());
        ship.setAngularVelocity(getAngularVelocity());
        ship.teleport(place.position, orientationOf(place));
    }
    updateShipGoals();  // or they would make for their old ones in the next physics step
}

// The base's setter leaves the goal alone: the formation goes on from its new place.
void Formation::snapToLeadShip(bool reassign) {
    if (const Ship* lead = getLeadShip()) {
        const matrix3& orientation = lead->getOrientation();
        const float ahead = kSnapLeadTime * lead->getVelocity().length();
        const vector3 position = lead->getPosition() + orientation.forward() * ahead;
        SobRigidBody::setPositionAndOrientation(position, orientation);
        setVelocity(lead->getVelocity());
        setAngularVelocity(lead->getAngularVelocity());
        if (reassign)
            m_pathRecalculateTime = ITweak::i()->formation.recalcPathTime;
    }
    if (reassign) {
        assignShipsToSlots(true);
        updateShipGoals();
    }
}

// Geometry

vector3 Formation::getSlotOffset(std::size_t slot) const {
    const Ship* ship = getFirstShip();
    return m_pattern->getSlots()[slot].offset * (ship ? ship->getShipStatic().formationSpacing : kDefaultSpacing);
}

Formation::SlotFrame Formation::getSlotFrame() const {
    SlotFrame frame;
    frame.orientation = getOrientation();
    frame.position = getPosition();
    const Ship* first = getFirstShip();
    frame.spacing = first ? first->getShipStatic().formationSpacing : kDefaultSpacing;
    frame.swayPeriod = m_Ships.empty() ? 0.0f : swayPeriodOf(getFirstShip()->getShipStatic());

    // Slots lean into the turn towards the goal, less and less as it comes near.
    const FormationController& controller = *m_formationController;
    if (!controller.hasNewGoal() || !controller.m_enforceMaximumAngles)
        return frame;
    const vector3 toGoal = controller.getGoal().getPosition() - frame.position;
    const float range = toGoal.length();
    if (range <= 1.0f)
        return frame;
    frame.banks = true;
    frame.toGoal = toGoal / range;
    frame.maxBank = controller.getMaxBankingAmount();
    frame.approachShare = controller.getApproachShare(range);
    return frame;
}

Formation::SlotTransform Formation::getSlotTransform(std::size_t slot) const {
    return getSlotTransform(slot, getSlotFrame());
}

// Inlined, as the slots of every formation are placed each step.
VKR_INLINE vector3 Formation::getSlotPosition(std::size_t slot, const SlotFrame& frame, float swayShare) const {
    vector3 offset = m_pattern->getSlots()[slot].offset * frame.spacing;
    if (m_inverted)
        offset.x = -offset.x;
    vector3 position = frame.position + frame.orientation * offset;
    const SlotSway& sway = m_sway[slot];
    position += vector3::lerp(sway.newOffset, sway.offset, swayShare) * m_swayFactor;
    return position;
}

VKR_INLINE float Formation::getSwayShare(std::size_t slot, const SlotFrame& frame) const {
    const float period = frame.swayPeriod;
    return period > 0.0f ? m_sway[slot].time / period : 0.0f;
}

// Compared by bits: 0 and -0 are equal, yet may turn out headings that differ. Inlined, as most slots of a pattern
// face alike and find the heading kept.
VKR_INLINE const Formation::SlotHeading&
Formation::getSlotHeading(const vector3& patternForward, const vector3& patternUp, const SlotFrame& frame) const {
    const auto sameBits = [](const vector3& a, const vector3& b) { return std::memcmp(&a, &b, sizeof(vector3)) == 0; };
    if (frame.kept && sameBits(frame.kept->patternForward, patternForward) &&
        sameBits(frame.kept->patternUp, patternUp))
        return *frame.kept;
    const matrix3& axes = frame.orientation;
    SlotTransform place{{}, axes * patternForward, axes * patternUp};
    if (const float bank = getBankAngle(place, frame); bank != 0.0f) {
        const BankTurn& turn = getBankTurn(bank);
        place.up = rotatedAbout(place.up, place.forward, turn.cosine, turn.sine);
    }
    frame.kept =
        SlotHeading{patternForward, patternUp, place.forward, place.up, cross(place.up, place.forward).normalized()};
    return *frame.kept;
}

Formation::SlotTransform Formation::getSlotTransform(std::size_t slot, const SlotFrame& frame) const {
    const FormationPattern::Slot& pattern = m_pattern->getSlots()[slot];
    const SlotHeading& heading = getSlotHeading(pattern.forward, pattern.up, frame);
    const float oldShare = getSwayShare(slot, frame);
    SlotTransform place{getSlotPosition(slot, frame, oldShare), heading.forward, heading.up};

    const SlotSway& sway = m_sway[slot];
    const float tilt = lerpFloat(sway.newUp, sway.up, oldShare) * m_swayFactor;
    place.up = (heading.up - heading.side * tilt).normalized();
    return place;
}

float Formation::getBankAngle(const SlotTransform& place, const SlotFrame& frame) const {
    if (!frame.banks)
        return 0.0f;
    float lean = dot(cross(place.forward, place.up), frame.toGoal);
    if (dot(place.forward, frame.toGoal) < 0.0f)
        lean = lean < 0.0f ? -1.0f : 1.0f;
    return lean * frame.maxBank * frame.approachShare;
}

// The angle is compared by bits, which are all that its cosine and sine are worked out from.
const Formation::BankTurn& Formation::getBankTurn(float angle) const {
    if (std::memcmp(&m_lastBankTurn.angle, &angle, sizeof(float)) != 0)
        m_lastBankTurn = {angle, Math::cos(angle), Math::sin(angle)};
    return m_lastBankTurn;
}

float Formation::getExtent() const {
    if (getSlotCount() == 0 || m_Ships.empty())
        return 0.0f;
    const Ship* last = m_shipsFormationPosition.back();
    const SlotFrame frame = getSlotFrame();
    const std::size_t lastSlot = getSlotCount() - 1;
    const float span = distance(getSlotPosition(0, frame, getSwayShare(0, frame)),
                                getSlotPosition(lastSlot, frame, getSwayShare(lastSlot, frame)));
    return 2.0f * (span + (last ? last->getBoundingRadius() : 0.0f));
}

AABB Formation::getOccupiedSlotBounds() const {
    AABB bounds;
    for (std::size_t slot = 0; slot < getSlotCount(); ++slot)
        if (m_shipsFormationPosition[slot])
            bounds.include(getSlotOffset(slot));
    return bounds;
}

vector3 Formation::getBoundingExtents() const {
    if (getSlotCount() == 0 || m_Ships.empty())
        return {};
    const AABB slots = getOccupiedSlotBounds();
    vector3 extents = slots.max;
    extents.maxComponents(-slots.min);
    return extents + m_Ships.front()->getModelOBB().halfExtents;
}

AABB Formation::getBoundingBox() const {
    if (getSlotCount() == 0 || m_Ships.empty())
        return {};
    const AABB slots = getOccupiedSlotBounds();
    const OBB& hull = m_Ships.front()->getModelOBB();
    return {slots.min + hull.centre - hull.halfExtents, slots.max + hull.centre + hull.halfExtents};
}

// Sway

// The timers are staggered, so that the slots do not all change course at once.
void Formation::resizeSway() {
    const std::size_t count = m_pattern->getSlots().size();
    if (m_sway.size() == count)
        return;
    m_sway.resize(count);
    const float period = m_Ships.empty() ? 0.0f : swayPeriodOf(getFirstShip()->getShipStatic());
    for (std::size_t slot = 0; slot < count; ++slot)
        m_sway[slot].time = period / static_cast<float>(count) * static_cast<float>(slot);
}

// From the type's bobbing at rest to the full sway at full speed.
void Formation::updateSwayFactor() {
    const float atRest = getFirstShip()->getShipStatic().swayBobbingFactor;
    const float topSpeed = m_formationController->getMainEngineMaxSpeed();
    m_swayFactor = atRest;
    if (topSpeed != 0.0f)
        m_swayFactor += (1.0f - atRest) * getVelocity().lengthSq() / square(topSpeed);
}

Formation::SwayStep Formation::getSwayStep() const {
    const ShipStatic& type = getFirstShip()->getShipStatic();
    return {type, swayPeriodOf(type), Universe::instance().getTimeStep()};
}

void Formation::updateSway(std::size_t slot, const SwayStep& step) {
    const float period = step.period;
    if (period == 0.0f)
        return;
    const ShipStatic& type = step.type;
    SlotSway& sway = m_sway[slot];
    for (sway.time -= step.dt; sway.time < 0.0f; sway.time += period) {
        vector3 next;
        next.x = randomSway(type.swayOffsetRandomX);
        next.y = randomSway(type.swayOffsetRandomY);
        next.z = randomSway(type.swayOffsetRandomZ);
        sway.offset = std::exchange(sway.newOffset, next);

        const float drift = next.x - sway.offset.x;
        const float tilt =
            type.swayOffsetRandomX == 0.0f ? 0.0f : drift * type.swayRotateFactor / type.swayOffsetRandomX;
        sway.up = std::exchange(sway.newUp, tilt);
    }
}

void Formation::fetchSwayEarly() const {
    // The first line and the last: the walk over the slots runs ahead of itself in between.
    if (!m_sway.empty()) {
        __builtin_prefetch(m_sway.data());
        __builtin_prefetch(&m_sway.back());
    }
}

void Formation::fetchUpdateEarly(UpdateFetch stage) const {
    constexpr std::size_t CacheLine = 64;
    // Not the whole formation: the lines of the next stage's reads come first, then the body's own, then the goal that
    // the commands compare with and the queue. The rest of the goal and the circle strafe are read only while the
    // ships point at a target or the formation circles, which the next stage knows.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winvalid-offsetof"
    constexpr std::size_t Parts = offsetof(Formation, m_pParentSquadron);
    constexpr std::size_t PartsBytes = offsetof(Formation, m_swayFactor) + sizeof(m_swayFactor) - Parts;
    constexpr std::size_t Goal = offsetof(Formation, m_originalGoal);
    constexpr std::size_t GoalBytes = offsetof(FormationTargetInfo, m_pointToTarget);
    constexpr std::size_t GoalEnd = Goal + offsetof(FormationTargetInfo, m_angleToTarget);
    constexpr std::size_t GoalEndBytes = offsetof(Formation, m_formationGoals) + sizeof(m_formationGoals) - GoalEnd;
    constexpr std::size_t Strafe = offsetof(Formation, m_circlestrafeRadius);
    constexpr std::size_t StrafeBytes = offsetof(Formation, m_circleStrafeCurrent) + sizeof(quaternion) - Strafe;
#pragma clang diagnostic pop
    const auto* start = reinterpret_cast<const char*>(this);
    switch (stage) {
    case UpdateFetch::Formation:
        prefetchSpan<PartsBytes>(start + Parts);
        prefetchSpan<Parts>(start);
        prefetchSpan<GoalBytes>(start + Goal);
        prefetchSpan<GoalEndBytes>(start + GoalEnd);
        break;
    case UpdateFetch::Parts:
        if (m_pointShips)
            prefetchObject(&m_originalGoal.m_pointToTarget);
        if (m_circleStrafing)
            prefetchSpan<StrafeBytes>(start + Strafe);
        if (m_formationController)
            m_formationController->fetchEarly();
        if (m_pCommand)
            prefetchSpan<2 * CacheLine>(m_pCommand.get());
        if (!m_Ships.empty())
            __builtin_prefetch(std::to_address(m_Ships.begin()));
        __builtin_prefetch(m_shipsFormationPosition.data());
        fetchSwayEarly();
        if (const RigidBody* body = getRigidBody())
            body->fetchMotionEarly();
        break;
    }
}

void Formation::updateShipGoals() {
    if (m_Ships.empty())
        return;
    std::optional<SlotFrame> frame;  // reading the goal refreshes it, so not before a slot needs it
    // Setting the ships' goals moves nothing: the formation's motion is read once for all of its slots.
    vector3 velocity;
    vector3 spin;
    // The commands' searches since the ships' own updates have mostly pushed their steering out of the caches, and
    // each goal set writes several lines of it: the goals of the first slots are asked for at once, and then each a
    // few slots ahead. So is each slot's sway, whose entries run across lines that the walk reaches too late to ask:
    // the line of an entry's end, as the line of its start is that of the entry before or the same.
    constexpr std::size_t GoalsAhead = 4;
    const auto fetchGoal = [this](std::size_t slot) {
        if (slot < m_sway.size())
            __builtin_prefetch(reinterpret_cast<const char*>(&m_sway[slot] + 1) - 1);
        if (slot < getSlotCount())
            if (const Ship* ship = m_shipsFormationPosition[slot])
                if (const ShipController* controller = ship->getController())
                    controller->fetchGoalEarly();
    };
    for (std::size_t slot = 0; slot < GoalsAhead; ++slot)
        fetchGoal(slot);
    // Every slot sways as the first ship's type says, which setting the goals leaves as it is.
    const SwayStep swayStep = getSwayStep();
    for (std::size_t slot = 0; slot < getSlotCount(); ++slot) {
        fetchGoal(slot + GoalsAhead);
        updateSway(slot, swayStep);
        Ship* ship = m_shipsFormationPosition[slot];
        if (!ship)
            continue;
        if (!frame) {
            frame = getSlotFrame();
            velocity = getVelocity();
            spin = getAngularVelocity();
        }
        const SlotTransform place = getSlotTransform(slot, *frame);
        // As getPointVelocity() works it out, with the orientation that the frame holds.
        const vector3 slotVelocity = velocity + cross(spin, frame->orientation * m_pattern->getSlots()[slot].offset);
        // The ship's setters would each look its controller up again, and do nothing without one.
        ShipController* controller = ship->getController();
        if (!controller)
            continue;
        controller->setMaxSpeed(0.0f);
        controller->setFixedGoal(place.position, orientationOf(place), slotVelocity);
        controller->setEnforceMaximumAngles(m_formationController->m_enforceMaximumAngles);
        controller->setPointToBehaviour(m_pointShips ? PointToBehaviour::Target : PointToBehaviour::GoalOrientation);
        if (m_pointShips)
            controller->setPointToTarget(m_originalGoal.m_pointToTarget, m_originalGoal.m_angleToTarget);
    }
}
