#pragma once

#include <filesystem>

namespace Assets {

/// Runs every ".model", ".sky", ".cinematic" and ".art" description under `source`, and writes what each makes to the
/// same place under `output`, followed by the synthesised sound effects in `output`/sound. The scripts in the folder
/// `kit` run before each one. Any fault throws FatalError.
void buildFolder(const std::filesystem::path& source, const std::filesystem::path& output,
                 const std::filesystem::path& kit);

}  // namespace Assets
