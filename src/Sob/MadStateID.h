#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

/// What the game tells a model about its object. Saved by value.
enum class MadStateID : std::int32_t {
    Normal,
    Open,
    Closed,
    CodeRed,
    CodeGreen,
    ResourceStart,
    ResourceDo,
    ResourceEnd,
    RepairStart,
    RepairDo,
    RepairEnd,
    DockPathOpen,
    DockPathClosed,
    Launched,
    Docked,
    DefenseFieldActivate,
    DefenseFieldDeActivate,
    CloakFieldActivate,
    CloakFieldDeactivate,
    HyperspaceGateActivate,
    HyperspaceGateDeActivate,
    DoingFlightManeuver,
    CaptureActive,
    CaptureInActive,
    NIS00,
    NIS01,
    NIS02,
};

inline constexpr MadStateID kLastMadState = MadStateID::NIS02;
inline constexpr std::size_t kMadStateCount = static_cast<std::size_t>(kLastMadState) + 1;

constexpr std::size_t toIndex(MadStateID state) {
    return static_cast<std::size_t>(state);
}

/// As scripts write it: "DockPathOpen".
std::string_view madStateName(MadStateID state);

/// When a type's script and effects hear of a state: as it is set, and as an animation that it started pauses or ends.
enum class MadMoment { OnSet, OnPause, OnEnd };
inline constexpr std::size_t kMadMomentCount = 3;

/// What an animation player reports.
enum class MadEvent : std::int32_t { Finished = 0, Paused = 1, RemovedEarly = 2 };
