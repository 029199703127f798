// Sound patches as the definitions name them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// A sound patch that a definition names. The simulation keeps the id and never asks whether the patch loads; the
/// presentation turns it into something to play. Ids are not saved: they last as long as the program.
enum class SoundPatchID : std::uint32_t { None = 0 };

/// The same name always gives the same id. An empty name gives None.
SoundPatchID soundPatchID(std::string_view name);
/// Empty for None.
const std::string& soundPatchName(SoundPatchID id);
