#include "Ship/Weapon/WeaponFixed.h"

#include "Ship/Weapon/WeaponStatic.h"
#include "Ship/Weapon/WeaponStaticInfo.h"
#include "Sim/Save/SaveTable.h"

#include <utility>

const SaveTable WeaponFixed::s_fields{"WeaponFixed", Weapon::s_fields, {}};

FireFrame WeaponFixed::getLocalFireFrame(FireFrameUp up) const {
    return {getSlot().muzzleOffset, vector3::unitZ(), vector3::unitY()};
}

bool WeaponFixed::isReloading() {
    return getStatic().weaponFireType != WeaponFireType::InstantHit && !isReadyToFire();
}

WeaponRange WeaponFixed::getRange() const {
    return {.squared = square(getStatic().weaponFireRange), .endIncluded = false};
}

std::optional<vector3> WeaponFixed::findDirectionTo(const WeaponTargetInfo& target) const {
    const vector3 mount = getMountWorldPosition();
    if (getRange().isBeyond(target.rangeDistanceSquared(mount)))
        return std::nullopt;
    const vector3 direction = toMountLocal(target.getAimPoint(*this, mount)).normalized();
    return direction.z >= getStatic().cosMaxAngleFromNorm ? std::optional(direction) : std::nullopt;
}

bool WeaponFixed::canReach(const WeaponTargetInfo& target) {
    return isReloading() || findDirectionTo(target);
}

// A gun that reloads takes any target, in range or not. Asking whether it reloads moves a burst on, which must happen
// only where canReach() is called.
std::optional<WeaponRange> WeaponFixed::getRangeForScan() {
    if (firesInBursts() || isReloading())
        return std::nullopt;
    return getRange();
}

// A weapon that will still be reloading after this step's count down does not look at its target in the update.
void WeaponFixed::prepareTracking() {
    if (getStatic().weaponFireType != WeaponFireType::InstantHit && reloadsThroughStep())
        return;
    m_preparedDirection = findDirectionTo(getTarget());
    m_preparedRound = aimRound();
    if (m_preparedDirection)
        prepareLineOfFire(getFireFrame(FireFrameUp::NotWanted).position);
}

// A direction prepared in this round still holds: in the weapons' update nothing moves, and only a slave, which
// prepares nothing, changes its target there.
void WeaponFixed::trackTarget() {
    if (isReloading() || copyFromSlaveDriver())
        return;
    const std::optional<vector3> direction =
        std::exchange(m_preparedRound, 0) == aimRound() ? m_preparedDirection : findDirectionTo(getTarget());
    setTargeted(direction.has_value());
    if (direction)
        aimAt(*direction);
}

const SaveTable WeaponGimble::s_fields{
    "WeaponGimble", Weapon::s_fields, {saveField<&WeaponGimble::m_cachedAim>("m_cachedAim", Deterministic)}};

FireFrame WeaponGimble::getLocalFireFrame(FireFrameUp up) const {
    return {getSlot().muzzleOffset, m_cachedAim,
            up == FireFrameUp::Wanted ? cross(m_cachedAim, cross(m_cachedAim, vector3::unitY())).normalized()
                                      : vector3{}};
}

void WeaponGimble::copyFrom(const Weapon& driver) {
    WeaponFixed::copyFrom(driver);
    if (const std::optional<vector3> aim = driver.getGimbalAim())
        m_cachedAim = *aim;
}
