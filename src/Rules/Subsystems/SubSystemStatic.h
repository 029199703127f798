#pragma once

#include "Rules/Modifiers/ModifierEffect.h"
#include "Rules/Subsystems/SubSystemType.h"
#include "Ship/Weapon/WeaponStaticInfo.h"
#include "Sob/Static/SobWithMeshStatic.h"

/// The definition of a type of subsystem, filled by its ".subs" script, whose variables the members are named after.
class SubSystemStatic final : public SobWithMeshStatic {
public:
    explicit SubSystemStatic(std::string_view name) : SobWithMeshStatic(name, SobType::SubSystem) {}

    /// SobStatic::findOrLoad() for subsystems.
    static SubSystemStatic* find(std::string_view name) {
        return static_cast<SubSystemStatic*>(findOrLoad(SobType::SubSystem, name));
    }

    void prepareReload() override;

    SubSystemType::Type subSystemType = SubSystemType::Type::Unknown;  ///< The script's "type".
    std::string typeString = "Empty";                                  ///< What prerequisites and scripts count it as.
    std::uint32_t typeStringId = 0;
    bool isResearch = false;
    bool innate = false;
    bool visible = true;

    std::int32_t costToBuild = 1;
    std::int32_t timeToBuild = 1;  ///< In seconds.

    float collateralDamage = 0.0f;  ///< To its ship, when it is knocked out.
    float inactiveTimeAfterDamage = 1.0f;
    float activateHealthPercentage = 0.2f;  ///< The share of its health at which it works again.

    ModifierEffects modifierEffects;
    std::unique_ptr<WeaponStaticInfo> weaponSlots = std::make_unique<WeaponStaticInfo>();  ///< Never null.
};
