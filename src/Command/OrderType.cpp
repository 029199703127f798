/*
 * Gives the name of an order type by using its numeric value as an index into a fixed table.
 */
#include "Command/OrderType.h"

#include <array>

std::string_view OrderTypeName(OrderType type) {
    // A name's position is its enumerator's value, so a new order type needs its name at the
    // matching place, and reordering either list breaks the lookup.
    static constexpr std::array<std::string_view, OrderTypeCount> names{
        "NoOrder", "Move", "Attack", "Build", "Dock", "Resource", "Idle", "WaypointMove", "Launch", "ToggleAutoLaunch",
        "Parade", "Alliance", "AllianceTransfer", "Research", "Halt", "CancelResearch", "PauseResearch", "PauseBuild",
        "MoveToTopOfBuildQueue", "MoveToTopOfResearchQueue", "FormStrikeGroup", "SetTactics", "Guard", "Capture",
        "Hyperspace", "Scuttle", "MoveToSob", "FormHyperspaceGate", "HyperspaceViaGate", "SensorPing", "Repair", "Cloak",
        "HyperspaceOffMap", "Retire", "SetRallyPoint", "Despawn", "LayMines", "DefenseField", "Kamikaze",
        "RetireSubSystems", "Salvage", "LeaveStrikeGroup", "AttackMove", "AddToStrikeGroup", "TempWaypointMove", "",
        "Chat", "", "", "Pause"};
    const auto index = static_cast<std::size_t>(type);
    // A value outside the table, including a negative one made huge by the cast, gives an empty
    // view.
    return index < names.size() ? names[index] : std::string_view();
}
