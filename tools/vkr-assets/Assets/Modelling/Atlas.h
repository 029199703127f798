#pragma once

#include "Assets/Modelling/Design.h"

namespace Assets {

/// A model's two textures, as Paint describes them.
struct Atlas {
    Image first;
    Image second;
};

/// Gives each patch its own piece of the textures, as large as all of them allow, and paints it. Thrusters and badges
/// have textures of their own and are left out. Fatal when the textures are too small.
Atlas unwrapAndPaint(Design& design);

}  // namespace Assets
