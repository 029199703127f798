#pragma once

#include <vector>

namespace Assets {

// The game's music, mono at Synth::kRate. Each track is a loop: every note that rings past the end sounds on at the
// start, so the end joins the start without a step.

/// The menus: slow, open chords over a soft pulse.
std::vector<float> menuMusic();
/// A game while no one fights: a dark drone with distant bells.
std::vector<float> calmMusic();
/// A game while the fleet fights: drums and a driving bass under a minor riff.
std::vector<float> battleMusic();

}  // namespace Assets
