#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

/// What a machine says about its DirectX, for the check at start-up.
struct DirectXReport {
    struct Version {
        std::uint32_t major = 0;
        std::uint32_t minor = 0;
        char letter = ' ';
    };

    /// The answer of the diagnostics service; nothing when it cannot be asked.
    std::optional<Version> diagnostics;
    /// The versions of the system's libraries by lower-case file name ("ddraw.dll"); a.b.c.d is four 16-bit fields,
    /// a in the highest.
    std::map<std::string, std::uint64_t, std::less<>> fileVersions;
};

namespace Plat {

/// This platform layer does all that the game needs of DirectX 9.0c, and says so.
inline DirectXReport getDirectXReport() {
    return {DirectXReport::Version{9, 0, 'c'}, {}};
}

}  // namespace Plat
