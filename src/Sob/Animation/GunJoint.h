#pragma once

#include <cstdint>

class JointNode;

/// A joint of a type's model that follows one of the type's weapons.
struct GunJoint {
    enum Flags : std::uint8_t { Azimuth = 1, Declination = 2, Recoil = 4 };

    const JointNode* joint = nullptr;
    float recoilDistance = 0.0f;
    std::uint8_t weaponIndex = 0;
    std::uint8_t flags = 0;
};
