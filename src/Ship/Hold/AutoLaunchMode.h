#pragma once

#include <cstdint>

/// When docked squadrons leave a hold. Scripts and saves use the values.
enum class AutoLaunchMode : std::int32_t { Launch = 0, StayDockedUpToLimit = 1, StayDockedAlways = 2 };
