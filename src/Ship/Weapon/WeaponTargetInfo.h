#pragma once

class Sob;

/// What a weapon is to shoot at.
class WeaponTargetInfo {
public:
    // PENDING(Ship/Weapon): all but this entry point
    Sob* getSob() const { return nullptr; }
};
