#pragma once

#include "Assets/Modelling/Design.h"

namespace Assets {

/// Makes a finished model of a design: textures, materials, four levels of detail, hulls and engine effects.
ModelData assemble(Design design);

}  // namespace Assets
