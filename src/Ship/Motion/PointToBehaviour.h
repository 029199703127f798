#pragma once

#include <cstdint>

/// Which way a ship faces once it is near its goal. Saved by value.
enum class PointToBehaviour : std::int32_t {
    GoalOrientation = 0,
    Target = 1,
    MatchGoal = 2,  ///< Steers like GoalOrientation.
};
