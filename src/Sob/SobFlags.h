#pragma once

#include <cstdint>

/// State of a space object that is the same on every machine. Saved by value.
enum class SobFlag : std::uint32_t {
    Dead = 0x1,
    InHyperspace = 0x4,   ///< Detached from space: nothing hits or avoids it.
    Newborn = 0x8,        ///< Made during the current step.
    Retired = 0x10,       ///< Out of the world with its handle released: a zombie that waits for deletion.
    Invulnerable = 0x20,  ///< Ignores ordinary damage.
    QuietDeath = 0x80,    ///< A cinematic holds it: it is not interpolated and leaves no remains.
    Sleeping = 0x100,     ///< Kept, but out of the simulation (in a hold, say): nothing hits or avoids it.
};

/// State of a space object on this machine only. The simulation never reads it. Saved by value.
enum class SobLocalFlag : std::uint32_t {
    Selected = 0x1,
    SelectionPreview = 0x2,  ///< Marks that the interface sets while the player picks objects.
    SelectionHighlight = 0x4,
    FirstHotkeyGroup = 0x8,  ///< One bit for each of the kHotkeyGroupCount groups from here up.
    NotSelectable = 0x800000,
    Hidden = 0x1000000,  ///< Neither the mesh nor the engine effects are drawn.
    InCinematic = 0x2000000,
    Culled = 0x4000000,  ///< Outside the view this frame.
};

/// Hotkey groups are numbered from 1 to this.
inline constexpr int kHotkeyGroupCount = 20;

/// Why an object was killed. From Retired on, it leaves at once instead of playing out its die time.
enum class KillReason : std::uint32_t {
    Unspecified = 0,
    Weapon = 1,
    Retired = 2,
    CarrierLost = 3,
    PlayerKilled = 4,
};

constexpr bool removesAtOnce(KillReason reason) {
    return reason > KillReason::Weapon;
}

/// What an entry of the collision or avoidance index is, and what it wants to meet.
namespace CollisionCategory {
enum : std::uint32_t {
    Ship = 0x1,
    Missile = 0x2,
    Resource = 0x4,
    SubSystem = 0x8,
    DustCloud = 0x10,
    Nebula = 0x20,
    DefenseField = 0x40,
};
}
