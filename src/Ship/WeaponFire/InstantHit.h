#pragma once

#include "Ship/WeaponFire/WeaponFire.h"

/// A beam.
class InstantHit final : public WeaponFire {
public:
    // PENDING(Ship/WeaponFire): all of it
    InstantHit(std::string_view typeName, Sob* owner, const WeaponTargetInfo& target) : WeaponFire(typeName) {}
};
