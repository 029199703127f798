#pragma once

#include "Math/Matrix.h"
#include "Sob/Animation/GunJoint.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class JointNode;
class SobStatic;
class WeaponStatic;

/// One weapon mount of a type of ship or subsystem. Vectors are in the owner's frame unless they say otherwise.
class WeaponSlotStatic {
public:
    static constexpr std::int32_t kNoSlot = -1;

    /// From `direction` and `rest`.
    void computeMountBasis();

    std::string weaponName;
    const WeaponStatic* weapon = nullptr;
    std::string jointName;  ///< Without "_Position".
    std::string fireEvent;  ///< Played on the owner's model at each shot; empty for a slave.
    const JointNode* muzzleJoint = nullptr;

    vector3 position{};
    vector3 direction{};       ///< The axis about which a turret turns.
    vector3 rest{};            ///< Where the weapon points at rest.
    matrix3 basis{};           ///< Its columns are the mount's right, up and forward.
    vector3 latitudeOffset{};  ///< The pivot of the barrel, in the mount's frame.
    vector3 muzzleOffset{};    ///< From that pivot, in the mount's frame.

    std::int32_t slaveDriverIndex = kNoSlot;  ///< The slot whose aim it copies.
    std::int32_t fireOffsetIndex = 0;         ///< The slot whose shots it follows, if it is a slave.
};

/// The weapon mounts of a type of ship or subsystem, in the order of its definition.
class WeaponStaticInfo {
public:
    /// Adds a mount on a joint of the owner's model, and its slaves. A missing weapon, model or joint is fatal.
    void addWeapon(const SobStatic& owner, std::string_view weaponName, std::string_view jointName,
                   std::string_view fireEvent);

    std::vector<std::unique_ptr<WeaponSlotStatic>> slots;
    std::vector<GunJoint> gunJoints;

private:
    WeaponSlotStatic& addSlot(const SobStatic& owner, const WeaponStatic& weapon, const std::string& jointName);
    void addGunJoints(const SobStatic& owner, const WeaponSlotStatic& slot);
};
