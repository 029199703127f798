#pragma once

/// The simulation's nominal rhythm: ten steps a second.
///
/// Data that counts in steps (timings, effect lifetimes, progress per step) is written for this rate. The universe may
/// step at another rate when the option "updaterate" asks for one (Universe::getUpdateRate()); this is its default.
inline constexpr float kNominalStepsPerSecond = 10.0f;

/// The seconds of one nominal step.
inline constexpr float kNominalStepTime = 1.0f / kNominalStepsPerSecond;

static_assert(kNominalStepTime == 0.1f, "one step is the float nearest to a tenth of a second");
