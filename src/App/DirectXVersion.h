#pragma once

#include <cstdint>
#include <string>

struct DirectXReport;

/// A DirectX release, such as 9.0c.
struct DirectXVersion {
    /// The least that the game runs on: 9.0.
    static constexpr std::uint32_t Required = 0x90000;

    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    char letter = ' ';  ///< anything but a letter means none

    /// One byte each for the major, the minor and the letter (1 for "a"), so that later releases compare higher.
    std::uint32_t packed() const;
    std::string text() const;
};

/// What the diagnostics service says or, when it is silent, what the system's libraries imply: 0.0 when nothing does.
DirectXVersion getDirectXVersion(const DirectXReport& report);
