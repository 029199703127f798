// The command modes and interface states of the in-game interface, with their script names.
//
// The command mode says what a click on the objects under the mouse does; the interface state says whether a disc
// or a waypoint tool is up. The two are independent.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

/// What a click on the objects under the mouse does. Scripts and the priorities file use the numbers.
enum class CommandMode : std::int32_t {
    Normal = 0,
    Attack = 1,
    ForceAttack = 2,
    Add = 3,
    Eye = 4,
    Guard = 5,
    Harvest = 6,
    Dock = 7,
    Repair = 8,
    Cloak = 9,
    Mine = 10,
    Capture = 11,
    WaypointMove = 12,
    Move = 13,
    ShipRelativeMove = 14,
    Hyperspace = 15,
    FormGate = 16,
    HyperspaceViaGate = 17,
    SpecialAttack = 18,
    SetRallyObject = 19,
    DefenseField = 20,
    MoveAttack = 21,
    Salvage = 22,
    Military = 23,
};

inline constexpr int kCommandModeCount = 24;

/// The global that the priorities file and scripts see for each mode, by number.
inline constexpr std::array<std::string_view, kCommandModeCount> kCommandModeNames{"MUI_CM_Normal",
                                                                                   "MUI_CM_Attack",
                                                                                   "MUI_CM_ForceAttack",
                                                                                   "MUI_CM_Add",
                                                                                   "MUI_CM_Eye",
                                                                                   "MUI_CM_Guard",
                                                                                   "MUI_CM_Harvest",
                                                                                   "MUI_CM_Dock",
                                                                                   "MUI_CM_Repair",
                                                                                   "MUI_CM_Cloak",
                                                                                   "MUI_CM_Mine",
                                                                                   "MUI_CM_Capture",
                                                                                   "MUI_CM_WaypointMove",
                                                                                   "MUI_CM_Move",
                                                                                   "MUI_CM_ShipRelativeMove",
                                                                                   "MUI_CM_Hyperspace",
                                                                                   "MUI_CM_FormGate",
                                                                                   "MUI_CM_HyperspaceViaGate",
                                                                                   "MUI_CM_SpecialAttack",
                                                                                   "MUI_CM_SetRallyObject",
                                                                                   "MUI_CM_DefenseField",
                                                                                   "MUI_CM_MoveAttack",
                                                                                   "MUI_CM_Salvage",
                                                                                   "MUI_CM_Military"};

constexpr bool isCommandMode(int mode) {
    return mode >= 0 && mode < kCommandModeCount;
}

/// Whether a disc or a waypoint tool is up. Every confirm and every cancel returns to Normal.
enum class InterfaceState : std::int32_t {
    MoveDisc = 0,           ///< the pie plate places a move, or moves the selected waypoints
    BandBox = 1,            ///< the left button drags a selection rectangle
    WaypointPlacement = 2,  ///< the pie plate places the points of a path
    Unused = 3,             ///< never entered; clicks do nothing in it
    WaypointPathMove = 4,   ///< the next click sends the selection along the picked path
    HyperspaceDisc = 5,
    RallyPointDisc = 6,
    MineDisc = 7,  ///< while up, nothing is picked under the mouse
    MoveAttackDisc = 8,
    TempWaypoint = 9,
    Normal = 10,
};

/// The states in which the pie plate is shown for a destination.
constexpr bool isDiscState(InterfaceState state) {
    const int n = static_cast<int>(state);
    return n == 0 || (n >= 4 && n <= 9);
}

/// The states in which a left drag adjusts the pie plate.
constexpr bool isPiePlateState(InterfaceState state) {
    const int n = static_cast<int>(state);
    return n == 0 || n == 2 || (n >= 5 && n <= 9);
}

/// What lies under the mouse, as the pointer shows it.
enum class CursorRelation : std::int32_t {
    Own = 0,
    Allied = 1,
    Enemy = 2,  ///< also when nothing is under the mouse
    HarvestSoon = 3,
    Harvestable = 4,
    Mixed = 5,
};

/// Bits of what the selected ships can do between them; recomputed whenever the selection changes.
namespace SelectionCapability {
enum : std::uint32_t {
    Attack = 0x1,
    Guard = 0x2,
    Dock = 0x4,
    Repair = 0x8,
    Capture = 0x10,  ///< every selected ship can capture
    Harvest = 0x20,
    HyperspaceViaGate = 0x40,
    FormGate = 0x80,
    Salvage = 0x100,
};
}  // namespace SelectionCapability
