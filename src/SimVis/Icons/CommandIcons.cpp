#include "SimVis/Icons/CommandIcons.h"

#include "UI/IconTable.h"

#include <array>

namespace {

constexpr std::array<std::string_view, kCommandTypeCount> kIconNames{"Idle",
                                                                     "Move",
                                                                     "Attack",
                                                                     "Build",
                                                                     "Dock",
                                                                     "Resource",
                                                                     "Launch",
                                                                     "WaypointMove",
                                                                     "Parade",
                                                                     "Guard",
                                                                     "Capture",
                                                                     "Hyperspace",
                                                                     "MoveToSob",
                                                                     "FormHyperspaceGate",
                                                                     "HyperspaceViaGate",
                                                                     "Repair",
                                                                     "Retire",
                                                                     "Despawn",
                                                                     "LayMines",
                                                                     "Salvage",
                                                                     "AttackMove",
                                                                     "Parade"};

IconTable s_icons;

}  // namespace

bool CommandIcons::startup() {
    return s_icons.load("data:UI\\CommandIcons\\CommandIcons.lua", kIconNames);
}

bool CommandIcons::shutdown() {
    s_icons.clear();
    return true;
}

UIGraphicTexture2D* CommandIcons::getIcon(CommandType type) {
    return s_icons.get(toIndex(type));
}

std::string_view CommandIcons::getName(CommandType type) {
    return toIndex(type) < kIconNames.size() ? kIconNames[toIndex(type)] : std::string_view();
}
