/*
 * Keeps the command icons in one table that startup fills and shutdown empties, looked up by the
 * command type's index.
 */
#include "SimVis/Icons/CommandIcons.h"

#include "UI/IconTable.h"

#include <array>

namespace {

IconTable s_icons;

}  // namespace

bool CommandIcons::startup() {
    return s_icons.load("data:UI\\CommandIcons\\CommandIcons.lua", kCommandTypeDataNames);
}

bool CommandIcons::shutdown() {
    s_icons.clear();
    return true;
}

UIGraphicTexture2D* CommandIcons::getIcon(CommandType type) {
    return s_icons.get(toIndex(type));
}

std::string_view CommandIcons::getName(CommandType type) {
    // An index past the last command gives an empty name instead of reading beyond the array.
    return toIndex(type) < kCommandTypeCount ? kCommandTypeDataNames[toIndex(type)] : std::string_view();
}
