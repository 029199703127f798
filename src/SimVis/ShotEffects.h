// What the view does when shots, missiles and clouds tell it what has happened (Sim/ViewEvents.h). None of these
// changes the simulation.
#pragma once

#include "Math/Vector.h"

#include <string_view>

class Sob;
class WeaponFire;
class WeaponFireStatic;

/// The muzzle flash and the sound of a shot, at the object that fires it.
void showFireEffect(const WeaponFireStatic& look, Sob& shooter, const vector3& position, const vector3& direction);
/// The effect that travels with a bullet or a burst.
void attachRootEffect(WeaponFire& shot);
/// The body of a beam.
void attachCentreEffect(WeaponFire& shot);
void stopShotEffect(WeaponFire& shot);
/// `fade` is the share of the length after which the beam fades out.
void setBeamLength(WeaponFire& beam, float length, float fade);
void setBurstRadius(WeaponFire& burst, float radius);

/// A hit, or for no damage a shot that glanced off.
void attachDamageEffect(const WeaponFireStatic& look, Sob& target, float damage, const vector3& position,
                        const vector3& direction);
/// A beam passing through.
void attachImpactEffect(const WeaponFire& shot, Sob& target, const vector3& position, const vector3& direction);
void spawnEffectAt(std::string_view effect, const vector3& position, const vector3& direction);
void startStretchedEffect(std::string_view effect, const vector3& from, const vector3& to);
/// Lets the trails fade away, or has them follow the engines again.
void showEngineTrails(Sob& sob, bool show);

/// A scar where a shot struck, of the shot's scar type: on the target, and on every subsystem of its ship.
void addBattleScar(const WeaponFireStatic& look, const Sob& shot, Sob& target, const vector3& point,
                   const vector3& normal, float damage);
