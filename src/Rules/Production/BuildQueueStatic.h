#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

/// What a type of ship can build, as indices into the family list.
class BuildQueueStatic {
public:
    bool hasBuildFamily(std::int32_t family) const { return std::ranges::count(buildFamilies, family) > 0; }
    bool hasDisplayFamily(std::int32_t family) const { return std::ranges::count(displayFamilies, family) > 0; }

    std::vector<std::int32_t> buildFamilies;
    std::vector<std::int32_t> displayFamilies;  ///< The tabs of its build menu.
};
