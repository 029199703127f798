#pragma once

#include <string_view>

class Mesh;

namespace memtracker {

/// The option that asks for the memory statistics.
inline constexpr const char* dumpMemoryStatisticsCMDLine = "-produceVKMMemoryInfo";

/// Estimates the memory that meshes and textures take, and writes the figures when the game shuts down.
class GameMemoryUsage {
public:
    // PENDING(Core): the statistics
    static bool Startup() { return true; }
    static bool Shutdown() { return true; }
    static void DumpMemoryUsage(const Mesh& mesh, std::string_view path) {}
};

}  // namespace memtracker
