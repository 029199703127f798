// The definitions of what fills a level's empty space.
#pragma once

#include "Rules/Modifiers/ModifierEffect.h"
#include "Sob/Static/SobWithMeshStatic.h"

/// A kind of nebula, from its ".nebula" script.
class NebulaStatic final : public SobWithMeshStatic {
public:
    explicit NebulaStatic(std::string_view name) : SobWithMeshStatic(name, SobType::Nebula) {}

    void prepareReload() override {
        SobWithMeshStatic::prepareReload();
        modifierEffects.clear();
    }

    float damageMultiplier = 1.0f;
    ModifierEffects modifierEffects;  ///< Applied to each ship inside.
};

/// A kind of dust cloud, from its ".dustcloud" script.
class DustCloudStatic final : public SobStatic {
public:
    explicit DustCloudStatic(std::string_view name) : SobStatic(name, SobType::DustCloud) {}

    bool chargeable = true;  ///< By beams.
    std::string lightningEffectName;
    std::string chargedLightningEffectName;
    float damageMultiplier = 1.0f;  ///< 0 or 1.
};

/// A kind of cloud, which is only scenery, from its ".cloud" script.
class CloudStatic final : public SobStatic {
public:
    explicit CloudStatic(std::string_view name) : SobStatic(name, SobType::Cloud) {}
};

/// A kind of pebble, which is only scenery, from its ".pebble" script.
class PebbleStatic final : public SobStatic {
public:
    explicit PebbleStatic(std::string_view name) : SobStatic(name, SobType::Pebble) {}

    float pixelSize = 2.0f;
    vector4 pixelColour{1.0f, 1.0f, 1.0f, 1.0f};

    // In the sensors manager
    float SMFadeDistance = 50000.0f;
    float SMFadeMinAlpha = 0.1f;
    float SMPixelSize = 2.0f;
};
