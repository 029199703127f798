#pragma once

#include <cstdint>
#include <string_view>

/// Alignment of a child in its parent, a graphic in its element, or a text in its box. Layouts write the keywords.
namespace UIAlign {
constexpr std::int32_t Left = 0;
constexpr std::int32_t Centre = 1;
constexpr std::int32_t Right = 2;
constexpr std::int32_t Top = 0;
constexpr std::int32_t Middle = 1;
constexpr std::int32_t Bottom = 2;
}  // namespace UIAlign

namespace UI {

/// "Left" 0, "Center" or "Middle" 1, "Right" 2; exact and case-sensitive, anything else 0.
std::int32_t parseHorizontalAlign(std::string_view keyword);
/// "Top" 0, "Center" or "Middle" 1, "Bottom" 2; exact and case-sensitive, anything else 0.
std::int32_t parseVerticalAlign(std::string_view keyword);

}  // namespace UI
