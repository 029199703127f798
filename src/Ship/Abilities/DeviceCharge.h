#pragma once

// What the cloak and the defense field share: a usage that grows while the device is on, up to its capacity.

#include "Sim/GameEvents.h"

#include <algorithm>

/// Whether adding `drain` takes the usage past the point at which the player is warned.
inline bool passesUsageWarning(float usage, float drain, float capacity) {
    constexpr float WarningShare = 0.8f;
    return usage < WarningShare * capacity && WarningShare * capacity < usage + drain;
}

/// The usage after one step switched off. A multiplier that speeds the drain slows the recharge.
inline float rechargedUsage(float usage, float recharge, float multiplier) {
    return multiplier > 0.0f ? std::max(usage - recharge / multiplier, 0.0f) : 0.0f;
}

inline DeviceStatus statusOnSwitchingOff(float usage, float capacity) {
    return usage >= capacity ? DeviceStatus::Exhausted : DeviceStatus::SwitchedOff;
}
