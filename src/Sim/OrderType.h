#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

/// What a player has asked for. The values travel between peers and are stored in recordings.
/// An order is not a command: some start one (see CommandType), many do not.
enum class OrderType : std::int32_t {
    NoOrder = 0,
    Move = 1,
    Attack = 2,
    Build = 3,
    Dock = 4,
    Resource = 5,
    Idle = 6,
    WaypointMove = 7,
    Launch = 8,
    ToggleAutoLaunch = 9,
    Parade = 10,
    Alliance = 11,
    AllianceTransfer = 12,
    Research = 13,
    Halt = 14,
    CancelResearch = 15,
    PauseResearch = 16,
    PauseBuild = 17,
    MoveToTopOfBuildQueue = 18,
    MoveToTopOfResearchQueue = 19,
    FormStrikeGroup = 20,
    SetTactics = 21,
    Guard = 22,
    Capture = 23,
    Hyperspace = 24,
    Scuttle = 25,
    MoveToSob = 26,
    FormHyperspaceGate = 27,
    HyperspaceViaGate = 28,
    SensorPing = 29,
    Repair = 30,
    Cloak = 31,
    HyperspaceOffMap = 32,
    Retire = 33,
    SetRallyPoint = 34,
    Despawn = 35,
    LayMines = 36,
    DefenseField = 37,
    Kamikaze = 38,
    RetireSubSystems = 39,
    Salvage = 40,
    LeaveStrikeGroup = 41,
    AttackMove = 42,
    AddToStrikeGroup = 43,
    TempWaypointMove = 44,
    Surrender = 45,
    Chat = 46,
    Pause = 49,
    Unpause = 50,
    DropPlayer = 51,
    SkipCinematic = 52,
    MissionKey = 53,
};

inline constexpr std::size_t kOrderTypeCount = 54;

/// The name by which interface files know the type; empty for Surrender, Unpause, DropPlayer and unused values.
std::string_view OrderTypeName(OrderType type);
