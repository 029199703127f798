/*
 * Fixes the numbers of the interface commands in two forms: an array of script names, where a
 * name's index is its command's number, and an enumeration that gives C++ code names for some of
 * those numbers. The handler table of the interface commands is keyed by the same numbers, written
 * out as plain integers. Nothing checks at compile time that the three agree. A name put in or
 * taken out before the end therefore shifts all later commands, and the enumerators and handler
 * keys must be moved with it.
 */
#pragma once

#include <string_view>

/// The commands of the in-game interface, as scripts name them. A command's number is its place here.
inline constexpr std::string_view kMainUICommandNames[] = {"MUI_CancelCommand",
                                                           "MUI_WaypointCommand",
                                                           "MUI_WaypointModeCommand",
                                                           "MUI_DeleteCommand",
                                                           "MUI_FocusCommand",
                                                           "MUI_NextFocusCommand",
                                                           "MUI_PreviousFocusCommand",
                                                           "MUI_AttackCommand",
                                                           "MUI_MoveCommand",
                                                           "MUI_StopCommand",
                                                           "MUI_CreateGroupCommand",
                                                           "MUI_SelectGroupCommand",
                                                           "MUI_SetSelectionCommand",
                                                           "MUI_TacticalOverlayToggleCommand",
                                                           "MUI_DockCommand",
                                                           "MUI_GuardCommand",
                                                           "MUI_ParadeCommand",
                                                           "MUI_HarvestCommand",
                                                           "MUI_ShiftModifierCommand",
                                                           "MUI_ControlModifierCommand",
                                                           "MUI_FocusModifierCommand",
                                                           "MUI_ZoomCommand",
                                                           "MUI_SensorsManagerToggleCommand",
                                                           "MUI_OrderFeedbackCommand",
                                                           "MUI_SelectAllVisibleCommand",
                                                           "MUI_FocusHomeCommand",
                                                           "MUI_HyperspaceCommand",
                                                           "MUI_RepairCommand",
                                                           "MUI_SpecialAttackCommand",
                                                           "MUI_SetRallyPoint",
                                                           "MUI_SetRallyObject",
                                                           "MUI_RetireCommand",
                                                           "MUI_DropMinesCommand",
                                                           "MUI_MoveAttackCommand",
                                                           "MUI_MilitaryCommand",
                                                           "MUI_DefenseFieldCommand",
                                                           "MUI_CloakCommand",
                                                           "MUI_CaptureCommand",
                                                           "MUI_SensorPingCommand",
                                                           "MUI_DeployMinesCommand",
                                                           "MUI_ScuttleCommand",
                                                           "MUI_TempWaypointCommand"};

// Derived from the array, so a name added at the end raises it by itself. The 42 names here have
// the numbers 0 to 41.
inline constexpr int kMainUICommandCount = std::size(kMainUICommandNames);

/// The commands that code outside the interface refers to.
enum class MainUICommand {
    // MainUI::disableAllCommands() sets this bit again after it has cleared all the others.
    Cancel = 0,
    // The value is the zero-based place in the array: seven names stand before MUI_AttackCommand.
    Attack = 7,
    SelectGroup = 11,
    // The number alone selects nothing: the handler needs a selection handed over by
    // selectThroughCommand().
    SetSelection = 12,
    // Run with argument 2 at 0, this docks the ships anywhere; a target counts only when argument
    // 2 is set.
    Dock = 14,
    Guard = 15,
    Harvest = 17,
    // Argument 1 switches the feedback: 0 turns it off, another value turns it on.
    OrderFeedback = 23,
    SelectAllVisible = 24,
    // Argument 2 is more than a flag here: it is the number of the special attack, counted from 1.
    SpecialAttack = 28,
    Capture = 37,
};
