/*
 * Runs one weapon from its creation on a mount to its shots. bind() has to come first, since
 * nearly everything else reads the definition and the mount that it finds. In a step,
 * acquireTarget() settles m_ActualTarget and sets the lock, prepareAim() may work out tracking and
 * the line of fire ahead, and update() uses up the lock, tracks, tests readiness, range and line,
 * and ends in fire(). fireImmediate() reaches fire() by a shorter way, without a target. The
 * subclasses supply the reach, the tracking and the muzzle that these steps call for.
 */
#include "Ship/Weapon/Weapon.h"

#include "Debug/Debug.h"
#include "Math/Intersect.h"
#include "Rules/Subsystems/SubSystem.h"
#include "Ship/Missile.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Ship/Weapon/TargetOptions.h"
#include "Ship/Weapon/WeaponAnimatedTurret.h"
#include "Ship/Weapon/WeaponFixed.h"
#include "Ship/Weapon/WeaponStatic.h"
#include "Ship/Weapon/WeaponStaticInfo.h"
#include "Ship/WeaponFire/WeaponFire.h"
#include "Sim/GameRandomStreams.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Tuning/ITweak.h"
#include "Sim/Universe.h"
#include "Sob/Collision/Span.h"

#include <algorithm>
#include <utility>

namespace {

/// A weapon that has been ready for this long without firing counts as idle.
constexpr float kIdleTime = 0.1f;
// In seconds. Each update with a living target starts it afresh, so a turret that loses its target
// for a moment does not swing home at once.
constexpr float kReturnHomeDelay = 5.0f;
// In frames; see findSecondaryTarget() for how the weapons are spread over them.
constexpr std::uint32_t kSecondarySearchPeriod = 10;
// What the collision space is asked for along a line of fire. wouldBlockShotAt() then decides
// which of the objects found count.
constexpr std::uint32_t Solid = CollisionCategory::Ship | CollisionCategory::Resource | CollisionCategory::SubSystem;

// Null for a carrier that is neither a ship nor a subsystem, which bind() refuses.
const WeaponStaticInfo* slotsOf(const Sob& carrier) {
    if (const Ship* ship = carrier.asShip())
        return ship->getShipStatic().weaponSlots.get();
    const SubSystem* subSystem = carrier.asSubSystem();
    return subSystem ? subSystem->getSubSystemStatic().weaponSlots.get() : nullptr;
}

}  // namespace

std::unique_ptr<Weapon> WeaponStatic::createWeapon(SobWithMesh& owner, std::int32_t index) const {
    std::unique_ptr<Weapon> weapon;
    switch (weaponType) {
    case WeaponType::Fixed: weapon = std::make_unique<WeaponFixed>(owner, index); break;
    case WeaponType::Gimble: weapon = std::make_unique<WeaponGimble>(owner, index); break;
    case WeaponType::AnimatedTurret: weapon = std::make_unique<WeaponAnimatedTurret>(owner, index); break;
    default: dbFatalf("Bad weopon type defined!");
    }
    // bind() is virtual and so waits until the whole object is built. The caller has not stored
    // the weapon yet, so find() cannot return it; m_dataBound is still false and spares it that
    // check.
    weapon->bind();
    return weapon;
}

// m_static and m_slot are not saved: bind() finds them again from the owner and the index, which
// therefore have to be loaded before it runs.
const SaveTable Weapon::s_fields{"Weapon",
                                 {saveField<&Weapon::m_owner>("m_owner", Deterministic | NotNull),
                                  saveField<&Weapon::m_weaponIndex>("m_weaponIndex", Deterministic),
                                  saveField<&Weapon::m_slaveDriver>("m_slaveDriver", Deterministic),
                                  saveField<&Weapon::m_fireOffsetFrom>("m_fireOffsetFrom", Deterministic),
                                  saveField<&Weapon::m_timeTillNextFire>("m_timeTillNextFire", Deterministic),
                                  saveField<&Weapon::m_burstTimer>("m_burstTimer", Deterministic),
                                  saveField<&Weapon::m_burstState, BurstState::Waiting>("m_burstState", Deterministic),
                                  saveField<&Weapon::m_enabled>("m_enabled", Deterministic),
                                  saveField<&Weapon::m_useVelocityPred>("m_useVelocityPred", Deterministic),
                                  saveField<&Weapon::m_dataBound>("m_dataBound", Deterministic),
                                  saveField<&Weapon::m_isTargeted>("m_isTargeted", Deterministic),
                                  saveField<&Weapon::m_ActualTarget>("m_ActualTarget", Deterministic),
                                  saveField<&Weapon::m_bLockedOn>("m_bLockedOn", Deterministic),
                                  saveField<&Weapon::m_moveToHomeTimer>("m_moveToHomeTimer", Deterministic),
                                  saveField<&Weapon::m_pauseBeforeFiring>("m_pauseBeforeFiring", Deterministic)}};

Ship* Weapon::shipOf(Sob* carrier) {
    if (!carrier)
        return nullptr;
    const SubSystem* subSystem = carrier->asSubSystem();
    return subSystem ? subSystem->getParentShip() : carrier->asShip();
}

// A negative index turns into a huge unsigned number and fails the size test, so -1 gives null
// like any index past the end. A carrier without weapons leaves the span empty, with the same
// result.
Weapon* Weapon::find(const Sob* carrier, std::int32_t index) {
    std::span<const std::unique_ptr<Weapon>> weapons;
    if (carrier && carrier->asShip())
        weapons = carrier->asShip()->getWeapons();
    else if (carrier && carrier->asSubSystem())
        weapons = carrier->asSubSystem()->getWeapons();
    return static_cast<std::size_t>(index) < weapons.size() ? weapons[index].get() : nullptr;
}

void Weapon::bind() {
    const WeaponStaticInfo* mounts = slotsOf(*m_owner);
    saveCheck(mounts && static_cast<std::size_t>(m_weaponIndex) < mounts->slots.size(), "weapon index");
    // Only a weapon that was bound before, as after a load, must already stand in its owner's list
    // at its own index.
    saveCheck(!m_dataBound || find(m_owner, m_weaponIndex) == this, "weapon's owner");
    m_slot = mounts->slots[m_weaponIndex].get();
    m_static = m_slot->weapon;
    // Without a fire speed there is no flight time by which to lead a target, so the prediction
    // stays off whatever the definition says.
    m_useVelocityPred = m_static->useVelocityPred && m_static->weaponFireSpeed != 0.0f;
    m_slaveDriver = find(m_owner, m_slot->slaveDriverIndex);
    // Only a slave has a partner to wait for; without a driver the slot's offset index is ignored.
    m_fireOffsetFrom = m_slaveDriver ? find(m_owner, m_slot->fireOffsetIndex) : nullptr;
    m_dataBound = true;
    // Makes update() call moveToHome() at least once more, as the pose may no longer be the one
    // that was found at rest.
    m_atRest = false;
}

// The owner and the mount

Ship* Weapon::getOwnerShip() const {
    return shipOf(m_owner);
}

Player* Weapon::getOwnerPlayer() const {
    const Ship* ship = getOwnerShip();
    return ship ? ship->getOwner() : nullptr;
}

// The definition's accuracy times the ship's multiplier; a weapon whose carrier has no ship keeps
// the plain figure.
float Weapon::getAccuracy(std::int32_t attackFamily) const {
    const Ship* ship = getOwnerShip();
    return m_static->getAccuracy(attackFamily) * (ship ? ship->getMultiplier(MultiplierType::WeaponAccuracy) : 1.0f);
}

float Weapon::getAccuracy(const Sob& target) const {
    return getAccuracy(target.getSobStatic().AttackFamily);
}

float Weapon::getDamageMultiplier() const {
    const Ship* ship = getOwnerShip();
    return ship ? ship->getMultiplier(MultiplierType::WeaponDamage) : 1.0f;
}

// With no ship to ask, normal and special attack weapons may fire and other activations may not.
WeaponActivation Weapon::getFireModeMask() const {
    const Ship* ship = getOwnerShip();
    return ship ? ship->getWeaponTargetMask() : WeaponActivation::Normal | WeaponActivation::SpecialAttack;
}

vector3 Weapon::getMountWorldPosition() const {
    return m_owner->localToWorld(m_slot->position);
}

vector3 Weapon::getMountVelocity() const {
    return m_owner->getPointVelocity(m_slot->position);
}

// Undoes toWorld() for a point, in reverse order: first into the owner's frame, then away from the
// mount's position, then into the mount's basis. The mount's position is given in the owner's
// frame, so it must be subtracted between the two turns.
vector3 Weapon::toMountLocal(const vector3& worldPoint) const {
    return m_slot->basis.toLocal(m_owner->getOrientation().toLocal(worldPoint - m_owner->getPosition()) -
                                 m_slot->position);
}

FireFrame Weapon::getFireFrame(FireFrameUp up) const {
    return toWorld(getLocalFireFrame(up), up);
}

FireFrame Weapon::toWorld(const FireFrame& local, FireFrameUp up) const {
    const matrix3& owner = m_owner->getOrientation();
    const matrix3& basis = m_slot->basis;
    // The position takes the mount's offset and the owner's place; the direction and the up are
    // only turned.
    return {m_owner->localToWorld(m_slot->position + basis * local.position, owner), owner * (basis * local.direction),
            up == FireFrameUp::Wanted ? owner * (basis * local.up) : vector3{}};
}

// Choosing a target

bool Weapon::acquireTarget(const WeaponTargetInfo& target, TargetOptions& options) {
    // A slave returns false here even when it has just copied a lock. It copies the driver's lock
    // as it stands, so the driver has to acquire first and must not have been updated yet, as its
    // update clears the lock. A disabled slave copies nothing.
    if (!m_enabled || copyFromSlaveDriver())
        return false;
    const std::optional<float> accuracy = findTarget(target, options);
    // The search may return zero for a target that is no longer living. That makes no lock, though
    // m_ActualTarget may have changed; the test written this way round also refuses a NaN.
    if (!accuracy || !(*accuracy > 0.0f))
        return false;
    m_bLockedOn = true;
    return true;
}

bool Weapon::copyFromSlaveDriver() {
    if (m_slaveDriver)
        copyFrom(*m_slaveDriver);
    return m_slaveDriver != nullptr;
}

void Weapon::copyFrom(const Weapon& driver) {
    m_ActualTarget = driver.m_ActualTarget;
    m_bLockedOn = driver.m_bLockedOn;
    m_isTargeted = driver.m_isTargeted;
}

std::optional<float> Weapon::findTarget(const WeaponTargetInfo& wanted, TargetOptions& options) {
    // For the same target only the range target is renewed, so that the aim point which
    // computeTargetPoint() settled on is kept from turn to turn.
    if (wanted.getSobID() == m_ActualTarget.getSobID()) {
        m_ActualTarget.setRangeTarget(wanted.getRangeTarget());
        if (const std::optional<float> accuracy = canTarget(m_ActualTarget))
            return accuracy;
    } else {
        // Worked on as a copy, so that a target which fails the test leaves m_ActualTarget alone
        // for the secondary search, which may want to stay with it.
        WeaponTargetInfo aimed = wanted;
        computeTargetPoint(aimed);
        if (const std::optional<float> accuracy = canTarget(aimed)) {
            m_ActualTarget = std::move(aimed);
            return accuracy;
        }
    }

    if (m_static->shootAtSecondaries)
        if (const std::optional<float> accuracy = findSecondaryTarget(wanted.getSobID(), options))
            return accuracy;
    // Such a weapon locks on to a living target that it cannot reach, and so goes on tracking it.
    // canFireAt() still holds its fire while the target is out of range.
    if (!m_static->trackOutOfArc || !wanted.getLivingSob())
        return std::nullopt;
    m_ActualTarget = wanted;
    return getAccuracyOnTarget();
}

// Between searches the weapon stays with what it has.
std::optional<float> Weapon::findSecondaryTarget(const SobID& primary, TargetOptions& options) {
    const Selection& candidates = options.candidates();
    const Universe& universe = Universe::instance();
    // The serial spreads the searches of many weapons over the frames: an owner with serial 23
    // searches in frames 7, 17 and 27, as 7 + 23 = 30 divides by 10. In the frames between, the
    // reach is not tested again; a target that has died gives zero, and so no lock.
    if ((universe.getFrameCount() + m_owner->getSobID().getSerial()) % kSecondarySearchPeriod != 0)
        return getAccuracyOnTarget();

    // A secondary target that is still a candidate is kept before others are looked at, so the
    // weapon does not hop between targets. The primary is left out because findTarget() has just
    // tried it.
    if (const Sob* current = m_ActualTarget.getSob();
        current && current != primary.get() && candidates.contains(current)) {
        m_ActualTarget.setRangeTarget(current->getPosition());
        if (const std::optional<float> accuracy = canTarget(m_ActualTarget))
            return accuracy;
    }
    // Takes the first that fits in the order of the list, not the nearest or the one hit best;
    // reordering the candidates changes the choice.
    if (const std::optional<float> accuracy = takeFirstInReach(candidates, primary))
        return accuracy;
    if (!m_static->shootAtSurroundings)
        return std::nullopt;
    // The wider circle is gathered only when no candidate fitted, and is shared with the ship's
    // other weapons through the options.
    return takeFirstInReach(options.enemiesAround(*m_owner, m_static->weaponFireRange), primary);
}

// The candidates lie all over memory, and a handle of one's own would write to each one's record as it came and went:
// they are tested through borrowed handles, and only the one taken gets a handle of the weapon's own. Memory is asked
// for each candidate some turns ahead, and once that is near, for its handle's record and where it is. Most of them
// are out of range: where the weapon can tell that from where they are (their origin, the range target of a borrowed
// handle), it passes over them before it makes a handle, and reads nothing more of them.
std::optional<float> Weapon::takeFirstInReach(const Selection& sobs, const SobID& except) {
    constexpr std::size_t SobsAhead = 8;
    constexpr std::size_t LinksAhead = 4;
    const std::optional<WeaponRange> range = getRangeForScan();
    const vector3 mount = range ? getMountWorldPosition() : vector3{};
    // Null when the primary is gone, and then nothing in the list is skipped.
    const Sob* const skipped = except.get();
    for (std::size_t i = 0, count = sobs.size(); i < count; ++i) {
        // Each object is asked for twice: sobs[8] at i = 0 for its own memory, and at i = 4 for
        // what its handle points to, which can only be followed once the object has arrived. Near
        // the end of the list the bounds leave the requests out.
        if (i + SobsAhead < count) {
            const Sob* later = sobs[i + SobsAhead];
            later->prefetchTargetState();
            __builtin_prefetch(&later->getSobID());
        }
        if (i + LinksAhead < count) {
            const Sob* next = sobs[i + LinksAhead];
            next->getSobID().fetchEarly();
            __builtin_prefetch(&next->getPosition());
        }
        const Sob* sob = sobs[i];
        // Without a range from getRangeForScan() this passes over the primary alone, and
        // canTarget() judges the distance.
        if (sob == skipped || (range && range->isBeyond(distanceSq(mount, sob->getPosition()))))
            continue;
        if (const std::optional<float> accuracy = canTarget(WeaponTargetInfo::borrowing(sob))) {
            m_ActualTarget = WeaponTargetInfo(sob);
            return accuracy;
        }
    }
    return std::nullopt;
}

std::optional<float> Weapon::canTarget(const WeaponTargetInfo& target) {
    const Sob* sob = target.getLivingSob();
    if (!sob)
        return std::nullopt;
    // Accuracy is asked first: a weapon that cannot hurt the target is spared canReach(), which is
    // left free to change the weapon.
    const float accuracy = getAccuracy(*sob);
    if (accuracy == 0.0f || !canReach(target))
        return std::nullopt;
    return accuracy;
}

float Weapon::getAccuracyOnTarget() const {
    const Sob* sob = m_ActualTarget.getLivingSob();
    return sob ? getAccuracy(*sob) : 0.0f;
}

// Firing

void Weapon::fetchTargetLinkEarly() const {
    if (m_bLockedOn)
        m_ActualTarget.getSobID().fetchEarly();
}

void Weapon::fetchTargetEarly() const {
    if (!m_bLockedOn)
        return;
    if (const Sob* target = m_ActualTarget.getSob())
        target->prefetchTargetState();
}

void Weapon::prepareAim() {
    // A slave's target is settled only when it copies its driver, so there is nothing to work out
    // ahead. A weapon left out here does the work in its own update.
    if (!m_bLockedOn || m_slaveDriver)
        return;
    const Sob* target = m_ActualTarget.getLivingSob();
    const SobRigidBody* body = target ? target->asSobRigidBody() : nullptr;
    if (body && body->isOrientationCurrent() && m_owner->isOrientationCurrent())
        prepareTracking();
}

// The lock is taken and cleared in one go, so each acquireTarget() is good for a single update,
// and a weapon that nobody locks again falls idle by itself.
bool Weapon::update(float dt) {
    updateTimers(dt);
    // Only a locked weapon looks for its target, which lies outside the line of the timers.
    Sob* target = std::exchange(m_bLockedOn, false) ? m_ActualTarget.getLivingSob() : nullptr;
    if (!target) {
        // Called in each step after the delay until it reports rest, then no more until the weapon
        // has aimed again.
        if (m_moveToHomeTimer <= 0.0f && !m_atRest)
            m_atRest = moveToHome();
        return false;
    }

    m_atRest = false;
    m_moveToHomeTimer = kReturnHomeDelay;
    // Must come before the test below, which reads the m_isTargeted that tracking sets.
    trackTarget();
    // canFireAt() stands last because it has effects: it moves the burst phases on, uses up the
    // prepared line and tells the ship of blocked or clear shots. None of that should happen for a
    // weapon off target or of an activation not allowed now.
    if (!m_isTargeted || !overlaps(getFireModeMask(), m_static->activation) || !canFireAt(m_ActualTarget))
        return false;
    announceAttackOn(*target);
    fire(m_ActualTarget, m_owner->getPosition());
    return true;
}

void Weapon::updateTimers(float dt) {
    m_moveToHomeTimer = std::max(0.0f, m_moveToHomeTimer - dt);
    m_timeTillNextFire -= dt;
    m_pauseBeforeFiring -= dt;
    m_burstTimer += dt;
    // Example with steps of 0.1: a timer at 0.05 goes to -0.05, which is ready but not idle, then
    // to -0.15, which is past -0.1. It is set back to zero and a new pause may be drawn. A weapon
    // that fires as soon as it is ready jumps to its fireTime before that and draws none.
    if (m_timeTillNextFire >= -kIdleTime)
        return;
    m_timeTillNextFire = 0.0f;
    // No new pause is drawn while one is running, and slaves and dropped weapons draw none. The
    // stream is shared by the weapons, so a change in who draws, or in what order, changes the
    // numbers that the others get.
    if (m_pauseBeforeFiring <= 0.0f && !m_slaveDriver && m_static->activation != WeaponActivation::Dropped) {
        // With a fireTime of 2 and a maximum offset of 0.5, the pause lies between 0 and 0.5
        // seconds.
        const float longest = std::min(m_static->fireTime, ITweak::i()->combatInfo.maxWeaponOffsetTime);
        m_pauseBeforeFiring = gameRandom().m_randyWeapon.getFloat(0.0f, longest);
    }
}

bool Weapon::isReadyToFire() {
    // A weapon that fires in bursts does not wait for its partner. The phase is looked at before
    // the timers, so bursts move on even while the weapon reloads.
    const bool mayFire = firesInBursts() ? isInBurst() : !isWaitingForPartner();
    return mayFire && m_timeTillNextFire <= 0.0f && m_pauseBeforeFiring <= 0.0f;
}

bool Weapon::firesInBursts() const {
    return m_static->burstFireTime != 0.0f;
}

bool Weapon::reloadsThroughStep() const {
    return m_timeTillNextFire - Universe::instance().getTimeStep() > 0.0f;
}

bool Weapon::isWaitingForPartner() const {
    // A partner that is not on target may not fire for a long while, so it is not waited for.
    if (!m_fireOffsetFrom || !m_fireOffsetFrom->m_isTargeted)
        return false;
    const float partnerReload = m_fireOffsetFrom->m_timeTillNextFire;
    // Example with a fireTime of 2 and an offset of 0.5: a partner that is ready goes first; just
    // after its shot it stands at 2.0, above 1.5, so this weapon waits; at 1.4 it may fire, about
    // half a second behind.
    return partnerReload <= 0.0f || partnerReload > m_static->fireTime - m_static->offsetFireTime;
}

// m_burstTimer runs in every update, but the phase moves only when asked here. A weapon left in
// Firing for longer than its burst time therefore begins with a full wait, and one left in Waiting
// for long enough fires at once.
bool Weapon::isInBurst() {
    const auto enter = [this](BurstState state) {
        m_burstState = state;
        m_burstTimer = 0.0f;
    };
    if (m_burstState == BurstState::NotStarted)
        enter(BurstState::Firing);
    // Entering a phase sets the timer to zero, so with a positive wait time the next test does not
    // end the wait in the same call.
    if (m_burstState == BurstState::Firing && m_burstTimer > m_static->burstFireTime)
        enter(BurstState::Waiting);
    if (m_burstState == BurstState::Waiting && m_burstTimer > m_static->burstWaitTime)
        enter(BurstState::Firing);
    return m_burstState == BurstState::Firing;
}

// A line of fire worked out in this round still holds: in the weapons' update nothing moves, a turret turns only in its
// own update, only a slave, which prepares nothing, changes its target there, and nothing that it starts, shot or
// missile, can block a line.
bool Weapon::canFireAt(const WeaponTargetInfo& target) {
    const Sob* sob = target.getLivingSob();
    if (!sob || !isReadyToFire())
        return false;
    // A line of fire is prepared only for a target in range, which it still is in the round.
    const bool prepared = m_static->doLineOfFireCheck && std::exchange(m_lineOfFireRound, 0) == aimRound();
    // The prepared result is taken once, as the exchange sets its round back to 0. Without one,
    // the range is tested before the far dearer search for obstacles.
    if (!prepared && isBeyondFireRange(target))
        return false;

    // A weapon whose definition asks for no check counts as clear.
    const bool clear = !m_static->doLineOfFireCheck ||
                       (prepared ? m_lineOfFireClear : hasClearLineOfFire(*sob, target.getTargetPosition()));
    // Only shots that were ready and in range get here. The ship hears from all its weapons, so
    // one clear line clears what another has reported as blocked.
    if (Ship* ship = getOwnerShip())
        clear ? ship->clearBlockedShots() : ship->addBlockedShot();
    return clear;
}

bool Weapon::isBeyondFireRange(const WeaponTargetInfo& target) const {
    const vector3 mount = getMountWorldPosition();
    // Compares squares to save the root; a target exactly at the range is not beyond it.
    return distanceSq(target.getAimPoint(*this, mount), mount) > square(m_static->weaponFireRange);
}

bool Weapon::hasClearLineOfFire(const Sob& target, const vector3& aimPoint) const {
    // The line starts at the muzzle and not at the mount, so a turret's barrel may see past what
    // its base cannot.
    const lineSegment line = lineSegment::between(getFireFrame(FireFrameUp::NotWanted).position, aimPoint);
    std::vector<Sob*> nearby;
    Universe::instance().getCollisionSpace().querySegment(line, Solid, nearby);
    return isLineClearOf(nearby, target, line);
}

bool Weapon::isLineClearOf(std::span<Sob* const> nearby, const Sob& target, const lineSegment& line) const {
    // The query finds objects near the line; the box test settles whether one is really crossed,
    // and is spared for objects that would not block anyway.
    return std::ranges::none_of(nearby, [&](Sob* obstacle) {
        return wouldBlockShotAt(*obstacle, target) && obbIntersectsSegment(obstacle->getWorldOBB(), line);
    });
}

// Asks only for a weapon that the update will find ready once it has counted down its timers, and in range.
void Weapon::prepareLineOfFire(const vector3& muzzle) {
    // The timers have not been counted down for this step yet, so the step is taken off here: with
    // a step of 0.1, a pause of 0.05 will be over when the update asks, and one of 0.15 will not.
    if (!m_static->doLineOfFireCheck || reloadsThroughStep() ||
        m_pauseBeforeFiring - Universe::instance().getTimeStep() > 0.0f)
        return;
    const Sob* target = m_ActualTarget.getLivingSob();
    if (!target || isBeyondFireRange(m_ActualTarget))
        return;
    // One per thread, since several weapons may be prepared at once; its memory is used again from
    // query to query.
    thread_local WeaponFire::ProbeRoom room;
    const lineSegment line = lineSegment::between(muzzle, m_ActualTarget.getTargetPosition());
    m_lineOfFireClear = isLineClearOf(room.querySegment(line, Solid), *target, line);
    // Marks the result above as belonging to this round; canFireAt() ignores it under any other
    // number.
    m_lineOfFireRound = aimRound();
}

// Enemies never block: hitting one of them is no loss.
bool Weapon::wouldBlockShotAt(Sob& obstacle, const Sob& target) const {
    // The target, the shooter's own carrier and ship, and the subsystems on a target ship do not
    // stand in the way.
    if (&obstacle == &target || &obstacle == m_owner || &obstacle == getOwnerShip() || shipOf(&obstacle) == &target)
        return false;
    // A target latched on to the obstacle touches it, so the box test could report a block from
    // every side. With the obstacle's centre at the origin, a target at (100, 0, 0) and an owner
    // at (500, 200, 0) give a dot product of 50000: both are on the same side, and the obstacle
    // does not block. With the owner at (-500, 0, 0) it is negative, and the ownership below
    // decides.
    if (const SobRigidBody* body = target.asSobRigidBody(); body && body->getLatchedObject() == &obstacle) {
        const vector3& centre = obstacle.getPosition();
        if (dot(target.getPosition() - centre, m_owner->getPosition() - centre) > 0.0f)
            return false;
    }
    const SobWithMesh* solid = obstacle.asSobWithMesh();
    // What belongs to nobody blocks, as do the objects of allies.
    return solid && (!solid->getOwner() || solid->isAlliedWith(m_owner->getOwner()));
}

void Weapon::announceAttackOn(Sob& target) const {
    Ship* attacker = getOwnerShip();
    Ship* victim = shipOf(&target);
    // An attack on a subsystem alerts the ship that carries it. If either side has no ship, nobody
    // is told.
    if (attacker && victim) {
        victim->onAttackedBy(*attacker);
        attacker->setFiredAtPlayer(target.getOwnerIndex());
    }
}

// Needs no lock and tests neither range nor line of fire, but readiness still counts, and the shot
// starts the reload as usual.
Sob* Weapon::fireImmediate(WeaponActivation activation, const vector3& launchPoint) {
    return overlaps(m_static->activation, activation) && isReadyToFire() ? fire({}, launchPoint) : nullptr;
}

Sob* Weapon::fire(const WeaponTargetInfo& target, const vector3& launchPoint) {
    // The reload starts before anything is made, so it runs even if no missile type is found
    // below.
    m_timeTillNextFire = m_static->fireTime;
    const FireFrame muzzle = getFireFrame(m_static->firesMissiles() ? FireFrameUp::Wanted : FireFrameUp::NotWanted);
    if (!m_static->firesMissiles())
        return wfSpawnWeaponFire(*this, muzzle.position, orientationFromHeading(muzzle.direction), target);

    const MissileStatic* type = m_static->findMissile();
    if (!type)
        return nullptr;
    // Only a missile launched at a target takes over the muzzle's roll; without one its heading
    // alone sets the orientation.
    const matrix3 orientation = target.getSob() ? orientationFromHeadingAndUp(muzzle.direction, muzzle.up)
                                                : orientationFromHeading(muzzle.direction);
    return launchMissile({.launcher = m_owner,
                          .player = getOwnerPlayer(),
                          .fireEvent = m_slot->fireEvent,
                          .type = *type,
                          .look = m_static->findWeaponFire(),
                          .position = muzzle.position,
                          .orientation = orientation,
                          .mountVelocity = getMountVelocity(),
                          .weapon = *m_static,
                          .target = target,
                          .referencePoint = launchPoint});
}
