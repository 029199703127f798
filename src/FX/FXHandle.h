#pragma once

#include <cstdint>

/// Names a running effect, and may safely outlive it. The default one names none.
struct FXHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    explicit operator bool() const { return generation != 0; }
    bool operator==(const FXHandle&) const = default;
};
