#pragma once

#include <cstdint>

/// One playing of a patch. It goes stale by itself when the sound ends; stale channels are ignored.
using SoundChannel = int;
inline constexpr SoundChannel kNoSoundChannel = -1;

/// A sound that stays in the world and moves with its owner: an engine, a turning turret. The default is "none".
struct SoundEntityHandle {
    std::uint32_t id = 0;

    explicit operator bool() const { return id != 0; }
    bool operator==(const SoundEntityHandle&) const = default;
};
