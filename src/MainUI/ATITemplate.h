#pragma once

#include "Math/Vector.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class Scriptory;
class UIGraphic;

/// What one entry of an overlay's parameter list holds; the template reads its entries by number and kind.
enum class ATIParamType : std::int32_t {
    None = 0,
    Float = 1,
    Colour = 2,
    String = 3,
    Position = 4,
    Scale = 5,
    Graphic2D = 6,
    Graphic3D = 7
};

struct ATIParameter {
    ATIParamType type = ATIParamType::None;
    float number = 0.0f;
    vector4 colour;
    std::u16string text;
    vector3 vector;                      ///< a position or a scale
    const UIGraphic* graphic = nullptr;  ///< borrowed from whoever keeps the graphics
};

/// The layout of a tactical-overlay element, read from a script table, that draws itself from a parameter list.
class ATITemplate {
public:
    /// From the script's current table, under the name of its key.
    ATITemplate(Scriptory& config, std::string_view name) {}  // PENDING(MainUI): the template reader and drawing

    /// Into the debug-render channel, within the rectangle (x, y, width, height).
    void display(std::string_view channel, const vector4& rectangle, std::span<const ATIParameter> parameters,
                 std::uint32_t flags) const {}
};
