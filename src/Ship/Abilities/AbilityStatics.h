// A ship type's figures for the abilities that have a manager. The definition's addAbility calls make them.
#pragma once

#include "Rules/Modifiers/ModifierEffect.h"
#include "Sim/StepRate.h"
#include "Sob/LatchPoint.h"

#include <string>
#include <string_view>
#include <vector>

/// The places on a ship type where other ships latch on for one purpose.
class LatchPointManagerStatic {
public:
    virtual ~LatchPointManagerStatic() = default;

    virtual std::string_view getPointPrefix() const = 0;
    /// False when the type's model has none.
    bool findPoints(const SobStatic& type) {
        points = findLatchPoints(getPointPrefix(), type);
        return !points.empty();
    }

    std::vector<LatchPoint> points;
};

/// How a type is captured.
class CaptureStatic final : public LatchPointManagerStatic {
public:
    /// A time of 0 seconds or less means a single step.
    CaptureStatic(float captureTime, float speedFactor)
        : progressPerStep(captureTime > 0.0f ? kNominalStepTime / captureTime : 1.0f), speedFactor(speedFactor) {}

    std::string_view getPointPrefix() const override { return "CapturePoint"; }

    float progressPerStep = 0.0f;
    float speedFactor = 1.0f;  ///< On its top speed while it is being boarded.
};

/// Where a type is repaired.
class RepairManagerStatic final : public LatchPointManagerStatic {
public:
    std::string_view getPointPrefix() const override { return "RepairPoint"; }
};

/// Where a type is taken in tow.
class SalvageManagerStatic final : public LatchPointManagerStatic {
public:
    std::string_view getPointPrefix() const override { return "SalvagePoint"; }
};

/// A cloak. It builds up usage while it is on, and fails when that reaches the capacity.
struct CloakStatic {
    float strength = 0.0f;
    float radius = 0.0f;  ///< 0 hides the ship alone.
    float capacity = 0.0f;
    float drain = 0.0f;  ///< Usage per step.
    float activationCost = 0.0f;
    float recharge = 0.0f;  ///< Usage removed per step while it is off.
    float reserve = 0.0f;   ///< The capacity that must be left to switch it on.
};

/// A sphere that stops shots. Its usage works like a cloak's.
struct DefenseFieldStatic {
    bool startActive = false;
    float radius = 0.0f;
    float capacity = 0.0f;
    float minimumUse = 0.0f;  ///< Before it can be switched off.
    float drain = 0.0f;
    float recharge = 0.0f;
    float reactivationLimit = 0.0f;  ///< The most usage at which it can be switched on.
    std::string effectName;
};

/// Shelter from dust clouds and nebulae for friendly ships nearby.
struct DefenseFieldShieldStatic {
    DefenseFieldShieldStatic(float radius, float dustCloudFactor, float nebulaFactor);

    ModifierEffects modifierEffects;
};

/// A sweep that shows what is hidden.
struct SensorPingStatic {
    bool global = false;
    float duration = 0.0f;    ///< In seconds.
    float expandTime = 0.0f;  ///< How long the sphere grows.
};

/// A sphere in which enemies cannot jump.
struct HyperspaceInhibitorStatic {
    float radius = 0.0f;
};
