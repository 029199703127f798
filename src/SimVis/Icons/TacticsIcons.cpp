/*
 * Loads the stance icons into one table and looks them up by the stance's number.
 */
#include "SimVis/Icons/TacticsIcons.h"

#include "UI/IconTable.h"

#include <array>
#include <string_view>

namespace {

// The order must follow the values of TacticsType, because getIcon uses the value as the index.
constexpr std::array<std::string_view, kTacticsTypeCount> kIconNames{"AGGRESSIVE", "DEFENSIVE", "PASSIVE"};

IconTable s_icons;

}  // namespace

UIGraphicTexture2D* TacticsIcons::getIcon(TacticsType tactics) {
    return s_icons.get(static_cast<std::size_t>(tactics));
}

bool TacticsIcons::startup() {
    return s_icons.load("data:UI\\TacticsIcons\\TacticsIcons.lua", kIconNames);
}

bool TacticsIcons::shutdown() {
    s_icons.clear();
    return true;
}
