#pragma once

#include "Ship/WeaponFire/WeaponFire.h"

/// A blast that hits everything round it.
class SphereBurst final : public WeaponFire {
public:
    // PENDING(Ship/WeaponFire): all of it
    SphereBurst(std::string_view typeName, Sob* owner) : WeaponFire(typeName) {}
};
