#pragma once

#include <cstdint>

/// An interface colour: four bytes red, green, blue, alpha, in the order data files give them. Alpha 0 means "not set"
/// wherever a style colour may be left out, and "draw nothing" for most primitives.
struct UIColor {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr bool isSet() const { return a != 0; }
    friend constexpr bool operator==(const UIColor&, const UIColor&) = default;
};

namespace UIColors {
constexpr UIColor OpaqueBlack{0, 0, 0, 255};
constexpr UIColor OpaqueWhite{255, 255, 255, 255};
}  // namespace UIColors
