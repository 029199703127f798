#pragma once

#include "Sob/Static/SobBodyStatic.h"

#include <array>

/// The moments in a shot's life that can have an effect and a sound.
enum class WeaponFireMoment { Fire, Bullet, Hit, Anticipate, Miss, NoPenetrate, BlowThrough };
inline constexpr std::size_t kWeaponFireMomentCount = 7;

/// What is seen and heard at one such moment.
struct WeaponFireEffect {
    std::string effectName;
    std::string soundPath;
    SoundPatchID sound = SoundPatchID::None;
    float nlips = 0.0f;
    // The effect is scaled by the damage, within these limits.
    float minScale = 0.0f;
    float maxScale = SobStatic::kUnlimited;
    bool inSensorsManager = false;
};

/// The look and sound of a kind of shot, from its ".wf" file.
class WeaponFireStatic final : public SobZeroMassBodyStatic {
public:
    explicit WeaponFireStatic(std::string_view name);

    /// SobStatic::findOrLoad() for weapon fire.
    static WeaponFireStatic* find(std::string_view name) {
        return static_cast<WeaponFireStatic*>(findOrLoad(SobType::WeaponFire, name));
    }

    /// False when the file is missing or fails.
    bool loadDefinition();

    const WeaponFireEffect& getEffect(WeaponFireMoment moment) const {
        return effects[static_cast<std::size_t>(moment)];
    }

    std::array<WeaponFireEffect, kWeaponFireMomentCount> effects;
    std::string deathType = "cannon";
    std::string scarType = "default";
};
