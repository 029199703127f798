#include "Ship/Weapon/WeaponStaticInfo.h"

#include "Debug/Debug.h"
#include "Ship/Weapon/WeaponStatic.h"
#include "Sob/Animation/JointTree.h"
#include "Sob/Static/SobStatic.h"

namespace {

const JointNode* findJoint(const SobStatic& owner, const std::string& name) {
    return owner.model ? owner.getJointTree()->findJoint(name) : nullptr;
}

std::string slaveName(std::string_view master, int number) {
    return std::string(master) + "Slave" + (number > 0 ? std::to_string(number) : "");
}

}  // namespace

void WeaponSlotStatic::computeMountBasis() {
    const vector3 side = cross(direction, rest).normalized();
    basis = matrix3::fromColumns(side, cross(rest, side).normalized(), cross(side, direction).normalized());
}

void WeaponStaticInfo::addWeapon(const SobStatic& owner, std::string_view weaponName, std::string_view jointName,
                                 std::string_view fireEvent) {
    const WeaponStatic& weapon = *WeaponStatic::getOrLoad(weaponName);
    WeaponSlotStatic& master = addSlot(owner, weapon, std::string(jointName));
    master.fireEvent = fireEvent;
    if (owner.type != SobType::SubSystem || weapon.weaponType == WeaponType::AnimatedTurret)
        addGunJoints(owner, master);

    for (int number = 0; findJoint(owner, slaveName(jointName, number) + "_Position"); ++number) {
        const auto previous = static_cast<std::int32_t>(slots.size()) - 1;
        WeaponSlotStatic& slave = addSlot(owner, weapon, slaveName(jointName, number));
        slave.slaveDriverIndex = slave.fireOffsetIndex = previous;
        addGunJoints(owner, slave);
    }
}

WeaponSlotStatic& WeaponStaticInfo::addSlot(const SobStatic& owner, const WeaponStatic& weapon,
                                            const std::string& jointName) {
    const JointNode* base = findJoint(owner, jointName + "_Position");
    if (!base)
        dbFatalf("Cannot find the %s_Position joint in weapon %s on ship/subsystem %s\n Are you sure you provided the "
                 "correct jointName in ShipTuning.xls?",
                 jointName.c_str(), weapon.name.c_str(), owner.name.c_str());

    if (slots.size() > std::numeric_limits<decltype(GunJoint::weaponIndex)>::max())
        dbFatalf("Too many weapons on ship/subsystem %s", owner.name.c_str());

    WeaponSlotStatic& slot = *slots.emplace_back(std::make_unique<WeaponSlotStatic>());
    slot.weaponName = weapon.name;
    slot.weapon = &weapon;
    slot.jointName = jointName;
    slot.position = base->getPosition();

    const auto axis = [&](const char* suffix, const vector3& fallback) {
        const JointNode* tip = findJoint(owner, jointName + suffix);
        return tip ? (tip->getPosition() - slot.position).normalized() : fallback;
    };
    slot.direction = axis("_Direction", {0.0f, 1.0f, 0.0f});
    slot.rest = axis("_Rest", {0.0f, 0.0f, 1.0f});
    slot.computeMountBasis();

    if (const JointNode* pivot = findJoint(owner, jointName + "_Latitude"))
        slot.latitudeOffset = slot.basis.toLocal(pivot->getPosition() - slot.position);
    const JointNode* muzzle = findJoint(owner, jointName + "_Muzzle");
    slot.muzzleJoint = muzzle ? muzzle : base;
    if (muzzle)
        slot.muzzleOffset = slot.basis.toLocal(muzzle->getPosition() - slot.position) - slot.latitudeOffset;
    return slot;
}

void WeaponStaticInfo::addGunJoints(const SobStatic& owner, const WeaponSlotStatic& slot) {
    const auto add = [&](const char* suffix, GunJoint::Flags kind, float recoilDistance) {
        if (const JointNode* joint = findJoint(owner, slot.jointName + suffix))
            gunJoints.push_back({joint, recoilDistance, static_cast<std::uint8_t>(slots.size() - 1), kind});
    };
    if (slot.weapon->weaponType == WeaponType::AnimatedTurret) {
        add("_Position", GunJoint::Azimuth, 0.0f);
        add("_Latitude", GunJoint::Declination, 0.0f);
    }
    if (slot.weapon->recoilDistance != 0.0f)
        add("_Muzzle", GunJoint::Recoil, slot.weapon->recoilDistance);
}
