/*
 * Turns a weapon's list of results into effects on what was struck. applyWeaponResults() takes the
 * entries in order and hands each to a helper, while the Shot says who fired, for which player,
 * how to scale the damage and how much life is left. Damage to a ship passes through friendly
 * fire, armour, shield, penetration and damage scale in that order, and the sum is returned for
 * the scar event in WeaponFire::onHit(). Amounts are drawn from the weapon random stream, so the
 * order of the list also sets the order of the draws.
 */
#include "Ship/WeaponFire/WeaponResults.h"

#include "Rules/Players/AllianceManager.h"
#include "Ship/Missile.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Ship/Weapon/WeaponStatic.h"
#include "Ship/WeaponFire/WeaponFire.h"
#include "Sim/GameRandomStreams.h"
#include "Sim/StepRate.h"
#include "Sim/Tuning/ITweak.h"
#include "Sim/ViewEvents.h"
#include "Sob/Animation/MADState.h"
#include "Sob/Environment/DustCloud.h"

#include <algorithm>

namespace {

// Angles between a ship's heading and the surface that is hit.
constexpr float kSideArmourAngle = kPi / 4.0f;
constexpr float kRearArmourAngle = 3.0f * kPi / 4.0f;

/// The result's amount, which is next to nothing against a friend.
float drawAmount(const Shot& shot, const WeaponResult& result, const Sob& target) {
    // Drawn before the friend test, so the stream moves on alike for friend and foe.
    const float amount = gameRandom().m_randyWeapon.getFloat(result.parameter1, result.parameter2);
    const int owner = target.getOwnerIndex();
    // A target without an owner is nobody's friend and takes the full amount, whatever its owner
    // index says.
    const bool friendly =
        target.getOwner() && (owner == shot.playerIndex || AllianceManager::areAllied(owner, shot.playerIndex));
    return friendly ? amount * ITweak::i()->weaponFire.friendlyFireRatio : amount;
}

// A normal along the heading means a hit on the nose: angle 0, factor 1. One at 90 degrees takes
// the side factor and one at 180 the rear factor. Exactly 45 degrees still counts as the front,
// and exactly 135 as the side.
float armourFactor(const Ship& ship, const vector3& normal) {
    const float angle = safeAcos(dot(ship.getHeading(), normal));
    const ShipStatic& type = ship.getShipStatic();
    return angle > kRearArmourAngle ? type.rearArmourDamage : angle > kSideArmourAngle ? type.sideArmourDamage : 1.0f;
}

/// Returns what gets through.
float strikeShield(Ship& ship, const WeaponStatic& weapon, float damage) {
    // A negative factor lets the weapon pass through shields without touching them. Otherwise the
    // factor changes only what the shield loses, not what it stops: 30 damage on a shield of 20
    // with a factor of 0.5 costs the shield 10 and lets 10 through.
    const float shield = ship.getShield(ShieldType::Bullet);
    if (shield <= 0.0f || weapon.shieldDamageFactor < 0.0f)
        return damage;
    const float absorbed = std::min(damage, shield);
    ship.damageShield(ShieldType::Bullet, weapon.shieldDamageFactor * absorbed);
    return damage - absorbed;
}

/// A beam hits in every step, so its effects are spread over its life.
bool isEffectDue(const Shot& shot) {
    // A life of 60 steps with at most 4 effects gives an interval of 15, so effects are due when
    // 0, 15, 30 and 45 steps have passed. A life shorter than the number of effects gives an
    // interval of 0, which means an effect at every hit and must be caught before the remainder is
    // taken.
    const auto life = toInt<std::uint32_t>(shot.weapon.weaponFireLifetime * kNominalStepsPerSecond);
    const std::uint32_t interval = life / std::max(shot.weapon.maxEffectSpawned, 1u);
    return interval == 0 || (life - toInt<std::uint32_t>(shot.lifeLeft * kNominalStepsPerSecond)) % interval == 0;
}

float damageHealth(const Shot& shot, const WeaponResult& result, Sob& target, const vector3& point,
                   const vector3& normal) {
    float damage = drawAmount(shot, result, target);
    if (target.getSobType() == SobType::DustCloud) {
        static_cast<DustCloud&>(target).addCharge(damage * ITweak::i()->dustCloud.damageToChargeFactor *
                                                  shot.damageScale);
        // The cloud takes the amount as charge, so nothing is left for health and the function
        // reports no damage.
        damage = 0.0f;
    } else if (Ship* ship = target.asShip()) {
        damage = strikeShield(*ship, shot.weapon, damage * armourFactor(*ship, normal));
    }

    // When the shield has stopped everything, health and the firing ship's tally are left alone,
    // but the effect below is still raised with a damage of 0.
    if (damage > 0.0f) {
        damage = damage * shot.weapon.getPenetration(target.getSobStatic().getArmourFamily()) * shot.damageScale;
        if (const Missile* missile = shot.projectile.asMissile())
            target.applyDamageFromMissile(damage, missile);
        else
            target.applyDamageFrom(damage, shot.projectile.asWeaponFire());
        if (shot.firingShip)
            shot.firingShip->addDamageDone(damage);
    }
    if (shot.look && isEffectDue(shot))
        raiseGameEvent(GameEvent_ShotStruck{nullptr, shot.look, &target, damage, point, normal});
    return damage;
}

/// How much of a push is needed, given the speed that it would lead to and the one that it aims for.
float pushShare(float speed, float limit) {
    if (limit < 0.0f)
        return limit >= speed ? limit / speed : speed < 0.0f ? (limit - speed) / limit : 1.0f;
    if (speed >= limit)
        return speed > 0.0f ? limit / speed : 0.0f;
    return speed > 0.0f ? (limit - speed) / limit : 1.0f;
}

void push(const Shot& shot, const WeaponResult& result, SobWithMesh& target, const vector3& normal) {
    const float mass = target.getMeshStatic().mass;
    // The push is directed away from the firing ship and measured against its velocity, so it
    // needs that ship; the mass is divided by below and must be above zero.
    if (!shot.firingShip || !target.getRigidBody() || mass <= 0.0f)
        return;
    const float drift = (orientationFromHeading(normal) * (target.getVelocity() - shot.firingShip->getVelocity())).y;
    const float strength = result.parameter1 * (shot.weapon.weaponFireSpeed == 0.0f ? shot.damageScale : 1.0f);
    const vector3 impulse = (target.getPosition() - shot.firingShip->getPosition()).normalized() * strength;
    target.setVelocity(target.getVelocity() + impulse * pushShare(impulse.length() / mass + drift, result.parameter2));
}

void disable(const Shot& shot, const WeaponResult& result, Ship& ship) {
    if (ship.isDisabled())
        return;
    // One draw serves twice, as the damage to the EMP shield and as the disabled time. A draw of 8
    // against a shield of 5 breaks it and disables the ship for 8.
    const float amount = drawAmount(shot, result, ship);
    if (amount > 0.0f && ship.getShipStatic().shieldMax[toIndex(ShieldType::EMP)] > 0.0f)
        ship.damageShield(ShieldType::EMP, amount);
    if (ship.getShield(ShieldType::EMP) > 0.0f)
        return;
    // Negative damage of the full maximum builds the shield up again, so the next attempt has to
    // wear it down first.
    ship.damageShield(ShieldType::EMP, -ship.getMaxShield(ShieldType::EMP));
    ship.setDisabledTime(amount);
    if (amount > 0.0f)
        ship.showEngineTrails(false);
}

// The new shot leaves along the surface normal and belongs to the same player, but has no shooter.
// An empty name means that there is nothing to spawn.
void spawnFurtherShot(const Shot& shot, const WeaponResult& result, const vector3& point, const vector3& normal) {
    if (!result.spawnedWeaponFireName.empty())
        spawnWeaponFireFromDefinition(*WeaponStatic::getOrLoad(result.spawnedWeaponFireName), point, normal,
                                      shot.playerIndex);
}

void latchNoseFirst(Missile& missile, SobWithMesh& target, const vector3& point, const vector3& normal) {
    if (missile.isLatched())
        return;
    const vector3 right = cross(missile.getUp(), -normal).normalized();
    // The centre is set one bounding radius out from the surface with the nose pointing into it.
    // This comes before latching, which then takes the missile in that place.
    missile.setPositionAndOrientation(point + normal * missile.getBoundingRadius(),
                                      orientationFromForwardAndRight(-normal, right));
    if (MADState* animation = missile.getMadState())
        animation->setState(MadStateID::Docked);
    target.latchInPlace(missile, true);
}

}  // namespace

float applyWeaponResults(const Shot& shot, std::span<const WeaponResult> results, Sob* target, const vector3& point,
                         const vector3& normal) {
    // Null for a miss and for targets without a mesh, such as dust clouds, so these are never
    // pushed, disabled or latched to.
    SobWithMesh* body = target ? target->asSobWithMesh() : nullptr;
    float damage = 0.0f;
    for (const WeaponResult& result : results) {
        switch (result.resultType) {
        case WeaponResultType::DamageHealth:
            if (target)
                damage += damageHealth(shot, result, *target, point, normal);
            break;
        case WeaponResultType::Push:
            if (body)
                push(shot, result, *body, normal);
            break;
        case WeaponResultType::Disable:
            if (body && body->asShip())
                disable(shot, result, *body->asShip());
            break;
        case WeaponResultType::SpawnWeaponFire: spawnFurtherShot(shot, result, point, normal); break;
        case WeaponResultType::LatchWithTarget:
            if (body && shot.projectile.asMissile())
                latchNoseFirst(*shot.projectile.asMissile(), *body, point, normal);
            break;
        }
    }
    return damage;
}
