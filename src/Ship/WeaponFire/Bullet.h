#pragma once

#include "Ship/WeaponFire/WeaponFire.h"

/// A shot that flies.
class Bullet final : public WeaponFire {
public:
    // PENDING(Ship/WeaponFire): all of it
    Bullet(std::string_view typeName, Sob* owner, const WeaponTargetInfo& target) : WeaponFire(typeName) {}
};
