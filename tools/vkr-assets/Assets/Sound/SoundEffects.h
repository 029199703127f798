#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Assets {

/// A sound of the starter game, synthesised from its recipe and written as Ogg Vorbis.
struct SynthesisedSound {
    std::string fileName;  // relative to the sound folder
    std::vector<std::uint8_t> bytes;
};

/// Mono samples, -1 to 1, at `rate` per second, encoded as Ogg Vorbis of good quality.
std::vector<std::uint8_t> encodeVorbis(const std::vector<float>& samples, int rate);

/// Every synthesised sound of the game: the effects of each weapon family, hits, explosions, engines, docking,
/// harvesting, hyperspace and the interface, and the music of the menus, of calm and of battle.
std::vector<SynthesisedSound> synthesiseSoundEffects();

}  // namespace Assets
