#pragma once

#include "MainUI/ATIElement.h"
#include "Math/Vector.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class Scriptory;
class UIGraphic;

/// The layout of a tactical-overlay element, read from a script table, that draws itself from a parameter list.
class ATITemplate {
public:
    /// From the script's current table, under the name of its key.
    ATITemplate(Scriptory& config, std::string_view name) {}  // PENDING(MainUI): the template reader and drawing

    /// Into the debug-render channel, within the rectangle (x, y, width, height).
    void display(std::string_view channel, const vector4& rectangle, std::span<const ATIParameter> parameters,
                 std::uint32_t flags) const {}
};
