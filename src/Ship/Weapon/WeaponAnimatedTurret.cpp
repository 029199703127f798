/*
 * Aims a turret in two stages. prepareTracking() works out the aim angles, and the line of fire
 * from where the coming turn will end, without moving the turret; trackTarget() then takes that
 * track if it is of the same round, or works out its own, and makes the turn. Both go through
 * turn(), so that the turn foreseen and the turn made agree. The angles are radians in the mount's
 * frame, and fire frames are built from them on request. Sines, cosines and the last aim are
 * cached in mutable members, so const methods write too.
 */
#include "Ship/Weapon/WeaponAnimatedTurret.h"

#include "Debug/Debug.h"
#include "Math/Intersect.h"
#include "Rules/Players/Player.h"
#include "Ship/Ship.h"
#include "Ship/Weapon/WeaponStatic.h"
#include "Ship/Weapon/WeaponStaticInfo.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Universe.h"
#include "Sim/ViewEvents.h"

#include <bit>
#include <cstdint>
#include <utility>

namespace {

constexpr float kReturnHomeRate = 0.5f;

// A positive angle swings the forward axis from +z towards -x: a quarter turn makes it (-1, 0, 0).
// computeAimAngles() negates its atan2 to match.
matrix3 azimuthRotation(float sin, float cos) {
    return matrix3::fromColumns({cos, 0.0f, sin}, vector3::unitY(), {-sin, 0.0f, cos});
}

// A positive angle raises the forward axis towards +y.
matrix3 declinationRotation(float sin, float cos) {
    return matrix3::fromColumns(vector3::unitX(), {0.0f, cos, -sin}, {0.0f, sin, cos});
}

// Unlike ==, this tells 0.0 from -0.0 and finds a NaN equal to itself, so a cached result is
// reused just for the exact input that it was made from.
bool sameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

bool sameBits(const vector3& a, const vector3& b) {
    return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z);
}

/// For an angle that is less than a turn outside (-pi, pi].
float wrapAngle(float angle) {
    return angle > kPi ? angle - kTwoPi : angle <= -kPi ? angle + kTwoPi : angle;
}

void checkLimits(const std::string& weapon, const char* axis, float min, float max, float bound) {
    // The test is a negated <= so that a NaN limit, which fails every comparison, is reported as
    // well.
    for (const auto& [which, limit] : {std::pair("Max", max), std::pair("Min", min)})
        if (!(std::abs(limit) <= bound)) {
            const int degrees = roundToInt(radToDeg(bound));
            dbFatalf("The %s %s for weapon %s is not between -%d and %d degrees. This needs to be fixed.", which, axis,
                     weapon.c_str(), degrees, degrees);
        }
    if (min > max)
        dbFatalf("The Min %s for weapon %s is bigger than the Max %s. It always needs to be lower. This needs to be "
                 "fixed.",
                 axis, weapon.c_str(), axis);
}

}  // namespace

// Hands out the cache itself: a reference kept from one call shows other values once the same
// cache is asked for another angle.
const WeaponAnimatedTurret::SineCosine& WeaponAnimatedTurret::SineCosine::of(float angle) {
    if (!known || !sameBits(angle, this->angle)) {
        known = true;
        this->angle = angle;
        sin = Math::sin(angle);
        cos = Math::cos(angle);
    }
    return *this;
}

const SaveTable WeaponAnimatedTurret::s_fields{
    "WeaponAnimatedTurret",
    Weapon::s_fields,
    {saveField<&WeaponAnimatedTurret::m_bThreeSixty>("m_bThreeSixty", Deterministic),
     saveField<&WeaponAnimatedTurret::m_azimuthOffset>("m_azimuthOffset", Deterministic),
     saveField<&WeaponAnimatedTurret::m_declinationOffset>("m_declinationOffset", Deterministic)}};

WeaponAnimatedTurret::~WeaponAnimatedTurret() {
    stopTurningSound();
}

void WeaponAnimatedTurret::bind() {
    Weapon::bind();
    const WeaponStatic& type = getStatic();
    // Limits of -180 and 180 degrees make a full circle. The checks below allow nothing wider, so
    // any narrower span leaves a gap that the turret may not cross.
    m_bThreeSixty = std::abs(type.maxAzimuth - type.minAzimuth) >= kTwoPi;
    checkLimits(type.name, "Azimuth", type.minAzimuth, type.maxAzimuth, kPi);
    checkLimits(type.name, "Declination", type.minDeclination, type.maxDeclination, kHalfPi);
    m_lastAim.known = false;  // the mount, whose pivot the angles turn on, may be another one now
}

// Inlined into both callers, as the frame is asked for at every shot and every line of fire.
VKR_INLINE FireFrame WeaponAnimatedTurret::getLocalFireFrame(const Angles& angles, FireFrameUp up) const {
    const SineCosine& azimuth = m_azimuthTrig.of(angles.azimuth);
    const SineCosine& declination = m_declinationTrig.of(angles.declination);
    const matrix3 base = azimuthRotation(azimuth.sin, azimuth.cos);
    const matrix3 barrel = declinationRotation(declination.sin, declination.cos);
    // The barrel tilts about latitudeOffset, so that offset follows the azimuth alone, while the
    // muzzle follows both angles.
    return {base * (barrel * getSlot().muzzleOffset + getSlot().latitudeOffset), base * barrel.forward(),
            up == FireFrameUp::Wanted ? base * barrel.up() : vector3{}};
}

FireFrame WeaponAnimatedTurret::getLocalFireFrame(FireFrameUp up) const {
    return getLocalFireFrame({m_azimuthOffset, m_declinationOffset}, up);
}

WeaponAnimatedTurret::Angles WeaponAnimatedTurret::computeAimAngles(const vector3& aimPoint) const {
    const vector3 point = toMountLocal(aimPoint);
    if (m_lastAim.known && sameBits(point, m_lastAim.point))
        return m_lastAim.angles;
    // The azimuth has to come first, as it decides where the barrel's pivot stands, and the
    // declination is measured from there. A point at (-10, 0, 10) gives atan2(-10, 10), or -45
    // degrees, and so an azimuth of +45.
    const vector3 bearing = vector3(point.x, 0.0f, point.z).normalized();
    const float azimuth = -Math::atan2(bearing.x, bearing.z);
    const SineCosine& turn = m_azimuthTrig.of(azimuth);
    const vector3 fromPivot = (point - azimuthRotation(turn.sin, turn.cos) * getSlot().latitudeOffset).normalized();
    // The arc cosine gives the angle without a sign, so the height of the point relative to the
    // pivot supplies it.
    const float elevation = safeAcos(dot(fromPivot, bearing));
    m_lastAim = {point, {azimuth, fromPivot.y < 0.0f ? -elevation : elevation}, true};
    return m_lastAim.angles;
}

WeaponRange WeaponAnimatedTurret::getRange() const {
    return {.squared = square(getStatic().weaponFireRange), .endIncluded = true};
}

bool WeaponAnimatedTurret::canReach(const WeaponTargetInfo& target) {
    const vector3 mount = getMountWorldPosition();
    if (getRange().isBeyond(target.rangeDistanceSquared(mount)))
        return false;
    const WeaponStatic& type = getStatic();
    // Judges the angles that the target calls for, not the present ones: a target behind the
    // barrel is in reach if the limits let the turret turn to it. Both ends of each limit count as
    // inside.
    const Angles aim = computeAimAngles(target.getAimPoint(*this, mount));
    return aim.azimuth >= type.minAzimuth && aim.azimuth <= type.maxAzimuth && aim.declination >= type.minDeclination &&
           aim.declination <= type.maxDeclination;
}

void WeaponAnimatedTurret::computeTargetPoint(WeaponTargetInfo& target) const {
    target.chooseSpot(getMountWorldPosition(), 1.0f);
}

// Inlined into both callers: the plain update calls it for every turret that aims.
VKR_INLINE WeaponAnimatedTurret::Track WeaponAnimatedTurret::workOutTrack(const Ship* ship) const {
    const bool onTarget = ship && isPointingAt(*ship);
    return {computeAimAngles(getTarget().getAimPoint(*this)), onTarget};
}

float WeaponAnimatedTurret::rateFor(const Track& track) const {
    return track.onTarget ? getStatic().speedMultiplierWhenPointingAtTarget : 1.0f;
}

// The line of fire is looked along from where the turn that the update will make ends.
void WeaponAnimatedTurret::prepareTracking() {
    const Track track = workOutTrack(getTarget().getSobID().getShip());
    m_preparedRound = aimRound();
    m_preparedAim = track.aim;
    m_preparedOnTarget = track.onTarget;
    // Only foresees the turn; the members stay as they are until trackTarget(). When the turn will
    // end neither at its goal nor with the barrel already on the ship, trackTarget() will not mark
    // the target as targeted, and no line of fire is prepared.
    const Turn turned = workOutTurn(track.aim, rateFor(track));
    if (turned.reached || track.onTarget)
        prepareLineOfFire(
            toWorld(getLocalFireFrame(turned.to, FireFrameUp::NotWanted), FireFrameUp::NotWanted).position);
}

// A track prepared in this round still holds: in the weapons' update nothing moves, a turret turns only in its own
// update, and only a slave, which prepares nothing, changes its target there.
void WeaponAnimatedTurret::trackTarget() {
    if (copyFromSlaveDriver())
        return;
    const Ship* ship = getTarget().getSobID().getShip();
    Track track;
    if (m_preparedRound == aimRound()) {
        track = {m_preparedAim, m_preparedOnTarget};
        // A prepared track is used once. A second call in the same round would start from angles
        // that have since turned, so it works out its own.
        m_preparedRound = 0;
    } else {
        track = workOutTrack(ship);
    }
    if (ship && !track.onTarget)
        playTurningSound(*ship);
    else
        stopTurningSound();

    // The turn stands before the || because it must be made even when the barrel is on the target
    // already; the other way round, it would be skipped then.
    setTargeted(turnTowards(track.aim, rateFor(track)) || track.onTarget);
}

// The ship's own world box is a step old by now.
bool WeaponAnimatedTurret::isPointingAt(const Ship& ship) const {
    // Any part of the ship's box on the line of fire will do, so this can hold well before the
    // angles reach the aim point.
    const OBB& model = ship.getModelOBB();
    const FireFrame muzzle = getFireFrame(FireFrameUp::NotWanted);
    const matrix3& orientation = ship.getOrientation();
    return obbIntersectsSegment({ship.localToWorld(model.centre, orientation), orientation, model.halfExtents},
                                {muzzle.position, muzzle.direction * getStatic().weaponFireRange});
}

// The turn home depends on nothing but the angles, so once it leaves them as they were, it always will. A slave follows
// its driver, and never rests.
bool WeaponAnimatedTurret::moveToHome() {
    stopTurningSound();
    if (copyFromSlaveDriver())
        return false;
    const Angles before{m_azimuthOffset, m_declinationOffset};
    // Home is zero on both axes, or the nearest limit where zero lies outside. With azimuth limits
    // of 0.2 and 1.0, the turret stops at 0.2, the next call changes nothing, and the turret
    // counts as at rest.
    turnTowards({}, kReturnHomeRate);
    return sameBits(m_azimuthOffset, before.azimuth) && sameBits(m_declinationOffset, before.declination);
}

// A slave takes the driver's angles at once, with no turn of its own.
void WeaponAnimatedTurret::copyFrom(const Weapon& driver) {
    Weapon::copyFrom(driver);
    m_azimuthOffset = driver.getAzimuth();
    m_declinationOffset = driver.getDeclination();
}

// Inlined into both callers: the update turns every turret that aims.
VKR_INLINE bool WeaponAnimatedTurret::turn(const Angles& goal, float rate, float& azimuth, float& declination) const {
    // Kept in a variable so that both axes turn in the same step. Joined directly by &&, the
    // declination would wait until the azimuth had arrived.
    const bool azimuthReached = turnAzimuth(goal.azimuth, getStatic().azimuthStep * rate, azimuth);
    return turnDeclination(goal.declination, getStatic().declinationStep * rate, declination) && azimuthReached;
}

WeaponAnimatedTurret::Turn WeaponAnimatedTurret::workOutTurn(const Angles& goal, float rate) const {
    // Works on a copy of the present angles.
    Turn worked{{m_azimuthOffset, m_declinationOffset}};
    worked.reached = turn(goal, rate, worked.to.azimuth, worked.to.declination);
    return worked;
}

bool WeaponAnimatedTurret::turnTowards(const Angles& goal, float rate) {
    return turn(goal, rate, m_azimuthOffset, m_declinationOffset);
}

bool WeaponAnimatedTurret::turnAzimuth(float goal, float step, float& azimuth) const {
    // A full circle takes the shorter way: from 170 to -170 degrees the difference of -340 wraps
    // to 20, and a step of 15 leads to 185, which wraps to -175. With limits the difference is
    // left alone, since the shorter way may lead through the gap.
    const float difference = m_bThreeSixty ? wrapAngle(goal - azimuth) : goal - azimuth;
    const bool reached = std::abs(difference) <= step;
    azimuth = wrapAngle(reached ? goal : azimuth + std::copysign(step, difference));
    if (!m_bThreeSixty)
        azimuth = clampRef(azimuth, getStatic().minAzimuth, getStatic().maxAzimuth);
    return reached;
}

bool WeaponAnimatedTurret::turnDeclination(float goal, float step, float& declination) const {
    // Needs no wrapping, as bind() holds the limits within a quarter turn of level.
    const float difference = goal - declination;
    const bool reached = std::abs(difference) <= step;
    declination = clampRef(reached ? goal : declination + std::copysign(step, difference), getStatic().minDeclination,
                           getStatic().maxDeclination);
    return reached;
}

void WeaponAnimatedTurret::playTurningSound(const Ship& target) {
    m_turningToldFor = getOwner().getSobID().getId();
    raiseGameEvent(GameEvent_TurretTurning{nullptr, m_turningToldFor, getWeaponIndex(), this, &target});
}

void WeaponAnimatedTurret::stopTurningSound() {
    // Uses the id that the view was told, so the two events match, and clears it, so that repeated
    // calls raise one event at most.
    if (const std::uint32_t carrier = std::exchange(m_turningToldFor, 0))
        raiseGameEvent(GameEvent_TurretStill{nullptr, carrier, getWeaponIndex()});
}
