#pragma once

#include "Assets/Sound/SoundEffects.h"

#include <vector>

namespace Assets {

/// Every spoken line of the game, spoken by the speech synthesiser (espeak-ng, which must be installed) and encoded
/// as Ogg Vorbis, each with its subtitle beside it: the same name with ".txt". Empty, with a warning, when the
/// synthesiser cannot be run.
std::vector<SynthesisedSound> speakLines();

}  // namespace Assets
