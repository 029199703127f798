#pragma once

#include <cstdint>
#include <vector>

namespace Assets {

/// How a movie's sound is coded.
enum class MovieSound { Vorbis, Opus };

/// The campaign's opening: a few seconds of a ship crossing a field of stars towards a burning sun, drawn here, with
/// a low drone and the boom of its arrival, as a WebM file (VP8 pictures; Vorbis sound at 44.1 kHz, or Opus at its
/// 48 kHz). Empty when the encoders fail.
std::vector<std::uint8_t> openingMovie(MovieSound sound = MovieSound::Vorbis);

}  // namespace Assets
