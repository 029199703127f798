#pragma once

#include "Sob/LatchPoint.h"
#include "Sob/Static/SobWithMeshStatic.h"

/// The definition of something that can be harvested, filled by its ".resource" script.
class ResourceStatic : public SobWithMeshStatic {
public:
    using SobWithMeshStatic::SobWithMeshStatic;

    std::int32_t resourceValue = 0;  ///< Of a full one, in whole units.
    float blobRadius = 0.0f;         ///< In the sensors manager.

    // Above these speeds it brakes, with these factors.
    float maxVelocity = 0.0f;
    float maxAngularVelocity = 0.0f;
    float linearFriction = 0.5f;
    float angularFriction = 0.5f;

    std::vector<LatchPoint> latchPoints;  ///< One for each collector that can work on it at a time.
};

/// The definition of a kind of asteroid.
class AsteroidStatic final : public ResourceStatic {
public:
    explicit AsteroidStatic(std::string_view name) : ResourceStatic(name, SobType::Asteroid) {}
};

/// The definition of a kind of wreckage, which is towed home in one piece.
class SalvageStatic final : public ResourceStatic {
public:
    explicit SalvageStatic(std::string_view name) : ResourceStatic(name, SobType::Salvage) {}

    float salvageSpeedFraction = 1.0f;  ///< Of its top speed, for the ship that tows it.
};
