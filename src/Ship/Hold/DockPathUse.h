#pragma once

#include <cstdint>

/// Which way ships fly along a dock path. Model files use the values.
enum class DockPathUse : std::int32_t { Dock = 0, Launch = 1 };
