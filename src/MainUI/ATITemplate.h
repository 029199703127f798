#pragma once

#include "MainUI/ATIElement.h"
#include "Math/Vector.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class Scriptory;

/// A script's overlay: a list of elements read from one of its tables, drawn from the script's parameters.
class ATITemplate {
public:
    /// From the script's current table, the table of the key `name`.
    ATITemplate(Scriptory& config, std::string_view name) : m_name(name) { m_elements.readCurrent(config); }

    /// Onto the DebugRender display `channel`, around the rectangle (x, y, width, height).
    void display(std::string_view channel, const vector4& rectangle, std::span<const ATIParameter> parameters,
                 std::uint32_t flags) const {
        const std::string previous = UIGraphic::getDisplay();
        UIGraphic::setDisplay(channel);
        m_elements.draw2D({rectangle.x, rectangle.y, rectangle.z, rectangle.w}, parameters, flags, 0.0f);
        UIGraphic::setDisplay(previous);
    }

    const std::string& getName() const { return m_name; }
    const ATIElementList& elements() const { return m_elements; }

private:
    std::string m_name;
    ATIElementList m_elements;
};
