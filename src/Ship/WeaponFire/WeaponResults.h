// What a shot or a missile does to what it hits: damage, a push, paralysis, a further shot, or latching on.
#pragma once

#include "Math/Vector.h"

#include <span>

class Ship;
class Sob;
class WeaponFireStatic;
class WeaponStatic;
struct WeaponResult;

/// The weapon fire or missile whose results are being applied.
struct Shot {
    Sob& projectile;
    const WeaponStatic& weapon;
    const WeaponFireStatic* look;  ///< May be null.
    Ship* firingShip;              ///< Null when it is gone.
    int playerIndex;
    float damageScale;
    float lifeLeft;
};

/// Applies each in turn and returns the health that they took. Without a target only further shots are spawned.
float applyWeaponResults(const Shot& shot, std::span<const WeaponResult> results, Sob* target, const vector3& point,
                         const vector3& normal);
