#include "Ship/Weapon/WeaponTargetInfo.h"

#include "Ship/Weapon/Weapon.h"
#include "Ship/Weapon/WeaponStatic.h"
#include "Sim/Save/SaveTable.h"
#include "Sob/Sob.h"

const SaveTable WeaponTargetInfo::s_fields{
    "WeaponTargetInfo",
    {saveField<&WeaponTargetInfo::m_sobID>("m_sobID", Deterministic),
     saveField<&WeaponTargetInfo::m_localPoint>("m_localPoint", Deterministic),
     saveField<&WeaponTargetInfo::m_localNormal>("m_localNormal", Deterministic),
     saveField<&WeaponTargetInfo::m_rangeTarget>("m_rangeTarget", Deterministic)}};

WeaponTargetInfo::WeaponTargetInfo(const Sob* sob) {
    if (sob)
        set(sob, {}, {}, sob->getPosition());
}

WeaponTargetInfo::WeaponTargetInfo(const Sob* sob, const vector3& localPoint, const vector3& localNormal,
                                   const vector3& rangeTarget) {
    if (sob)
        set(sob, localPoint, localNormal, rangeTarget);
}

WeaponTargetInfo WeaponTargetInfo::borrowing(const Sob* sob) {
    WeaponTargetInfo target;
    if (sob) {
        target.m_sobID = SobID::borrowed(sob);
        target.m_rangeTarget = sob->getPosition();
    }
    return target;
}

void WeaponTargetInfo::set(const Sob* sob, const vector3& localPoint, const vector3& localNormal,
                           const vector3& rangeTarget) {
    m_sobID = SobID::of(sob);
    m_localPoint = localPoint;
    m_localNormal = localNormal;
    m_rangeTarget = rangeTarget;
}

void WeaponTargetInfo::chooseSpot(const vector3& attackerPosition, float spread) {
    if (const Sob* sob = getSob()) {
        const TargetPoint spot = sob->getTargetPoint(attackerPosition, spread);
        m_localPoint = spot.offset;
        m_localNormal = spot.normal;
    }
}

vector3 WeaponTargetInfo::getTargetPosition() const {
    const Sob* sob = getLivingSob();
    return sob ? sob->localToWorld(m_localPoint) : vector3{};
}

vector3 WeaponTargetInfo::getTargetNormal() const {
    const Sob* sob = getLivingSob();
    return sob ? sob->getOrientation() * m_localNormal : vector3{};
}

vector3 WeaponTargetInfo::getAimPoint(const Weapon& weapon) const {
    return weapon.usesVelocityPrediction() ? getAimPoint(weapon, weapon.getMountWorldPosition()) : getTargetPosition();
}

vector3 WeaponTargetInfo::getAimPoint(const Weapon& weapon, const vector3& mountWorldPosition) const {
    if (!weapon.usesVelocityPrediction())
        return getTargetPosition();
    return predictIntercept(mountWorldPosition, weapon.getStatic().weaponFireSpeed);
}

vector3 WeaponTargetInfo::predictIntercept(const vector3& shooterPosition, float shotSpeed) const {
    const Sob* sob = getLivingSob();
    const vector3 now = getTargetPosition();
    if (!sob || shotSpeed == 0.0f)
        return now;
    const vector3 velocity = sob->getPointVelocity(m_localPoint);
    const auto afterFlightTo = [&](const vector3& point) {
        return now + velocity * (distance(point, shooterPosition) / shotSpeed);
    };
    return afterFlightTo(afterFlightTo(now));
}
