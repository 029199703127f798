#pragma once

#include <filesystem>

// Found from the running program, not compiled in, so that object files are the same in every checkout.

/// build/<preset>/bin: the programs and shared libraries.
inline std::filesystem::path programFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

/// build/<preset>/data: the game's data as the build made it.
inline std::filesystem::path builtDataFolder() {
    return programFolder().parent_path() / "data";
}

/// The top of the checkout.
inline std::filesystem::path sourceFolder() {
    return programFolder().parent_path().parent_path().parent_path();
}
