#pragma once

#include "Sob/SobWithMesh.h"

class WeaponStatic;
class WeaponTargetInfo;

/// A guided shot or a mine.
class Missile final : public SobWithMesh {
public:
    // PENDING(Ship/Missile): all but these entry points
    Missile(std::string_view typeName, Sob* launcher, const WeaponStatic* weapon, const WeaponTargetInfo& target,
            Player* player)
        : SobWithMesh(SobType::Missile, typeName, true, player) {}

    int getPlayerIndex() const { return getOwnerIndex(); }
    /// Returns whether the missile is spent; the caller then kills it.
    bool onHit(Sob& target, const vector3& point, const vector3& normal) { return false; }
};
