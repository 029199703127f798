#pragma once

#include <cstdint>
#include <vector>

/// What a type of ship can build, as indices into the family list.
class BuildQueueStatic {
public:
    std::vector<std::int32_t> buildFamilies;
    std::vector<std::int32_t> displayFamilies;  ///< The tabs of its build menu.
};
