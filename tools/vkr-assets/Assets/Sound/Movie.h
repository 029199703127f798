#pragma once

#include <cstdint>
#include <vector>

namespace Assets {

/// The campaign's opening: a few seconds of a ship crossing a field of stars towards a burning sun, drawn here, with
/// a low drone and the boom of its arrival, as a WebM file (VP8 pictures, Vorbis sound). Empty when the encoders fail.
std::vector<std::uint8_t> openingMovie();

}  // namespace Assets
