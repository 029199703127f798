#pragma once

#include "Sob/Static/SobWithMeshStatic.h"

/// The definition of a type of missile or mine, filled by its ".miss" script. Times are in seconds.
class MissileStatic final : public SobWithMeshStatic {
public:
    explicit MissileStatic(std::string_view name) : SobWithMeshStatic(name, SobType::Missile) {}

    /// SobStatic::findOrLoad() for missiles.
    static MissileStatic* find(std::string_view name) {
        return static_cast<MissileStatic*>(findOrLoad(SobType::Missile, name));
    }

    std::string weaponName;  ///< Whose results it applies when the launcher names no weapon.
    float lifeTime = 1.2f;
    float launchTime = 0.4f;  ///< For which it coasts, or a mine holds still.
    float detectionDistance = 4000.0f;
    float proximityDetonationDist = 0.0f;
    float trackingSpeedMultiplier = 5.0f;  ///< A mine ignores ships faster than this times its own top speed.
    float tumbleSpeed = 0.0f;              ///< At which a spent boarding missile drifts off.

    // Flight
    float targetAngle = 0.0f;          ///< Half the opening of its spiral, as a tangent.
    float spiralsPerSecondMin = 0.0f;  ///< In radians per second.
    float spiralsPerSecondMax = 0.0f;
    float missileAccelerationAngle = 0.0f;  ///< The script's "accelerationAngle", as a cosine.
    float slowdownFactor = 0.5f;            ///< Its share of top speed while the target is outside that cone.

    // Splitting up near the target
    std::string subMunitionName;
    std::int32_t numberSubMunitions = 0;
    float clusterDistance = 0.0f;
    float clusterAngle = 0.39269909f;  ///< In radians.
};
