/*
 * Maps alignment keywords to numbers by testing the two middle spellings first, then the far edge,
 * and letting everything else, an empty keyword included, fall to the near edge.
 */
#include "UI/Draw/UIAlign.h"

namespace UI {

std::int32_t parseHorizontalAlign(std::string_view keyword) {
    if (keyword == "Center" || keyword == "Middle")
        return UIAlign::Centre;
    return keyword == "Right" ? UIAlign::Right : UIAlign::Left;
}

std::int32_t parseVerticalAlign(std::string_view keyword) {
    if (keyword == "Center" || keyword == "Middle")
        return UIAlign::Middle;
    return keyword == "Bottom" ? UIAlign::Bottom : UIAlign::Top;
}

}  // namespace UI
