#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

/// The kind of a command. It indexes a ship type's command data and the command icons.
enum class CommandType : std::int32_t {
    Idle = 0,
    Move = 1,
    Attack = 2,
    Build = 3,  ///< An icon only: no command reports it.
    Dock = 4,
    Resource = 5,
    Launch = 6,
    WaypointMove = 7,
    Parade = 8,
    Guard = 9,
    Capture = 10,
    HyperSpace = 11,
    MoveToSob = 12,
    FormHyperspaceGate = 13,
    HyperSpaceViaGate = 14,
    RepairByLatching = 15,
    Retire = 16,
    DeSpawn = 17,
    LayMines = 18,
    Salvage = 19,
    AttackMove = 20,
    RallyParade = 21,  ///< No command reports it: a rally parade says Parade.
};

inline constexpr std::size_t kCommandTypeCount = 22;

/// The name of each kind where data names it (command icons, order feedback); the rally parade reads "Parade".
inline constexpr std::string_view kCommandTypeDataNames[kCommandTypeCount] = {"Idle",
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

constexpr std::size_t toIndex(CommandType type) {
    return static_cast<std::size_t>(type);
}

/// Who gave a command. Saved by value.
enum class CommandOrigin : std::int32_t {
    Player = 0,  ///< An order, from a person or a computer player.
    Game = 1,    ///< Retaliation, idling, holds, strike groups.
    Script = 2,  ///< A mission script or a cinematic.
};

/// How a squadron gets to its place in a parade. Saved by value.
enum class ParadeMode : std::int32_t { Fly = 0, Hyperspace = 1, Appear = 2 };
