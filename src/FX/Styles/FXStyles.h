#pragma once

#include "FX/FXType.h"

// Each style of effect keeps its classes to itself. These make a type with the default properties.

/// Emits other effects as particles.
namespace FXSpray {
std::unique_ptr<FXManager::Type> makeType();
}
/// A textured square or a small mesh.
namespace FXRing {
std::unique_ptr<FXManager::Type> makeType();
}
/// A band along the effect's forward axis, straight, bowed or jagged.
namespace FXBeam {
std::unique_ptr<FXManager::Type> makeType();
}
/// A ribbon through the places where the effect has been.
namespace FXTrail {
std::unique_ptr<FXManager::Type> makeType();
}
/// Up to eight effects at once, until the last has ended.
namespace FXCombo {
std::unique_ptr<FXManager::Type> makeType();
}
/// Two effects at once: the end of one stops the other.
namespace FXConditional {
std::unique_ptr<FXManager::Type> makeType();
}
/// A point light.
namespace FXLight {
std::unique_ptr<FXManager::Type> makeType();
}
/// The window through which a ship jumps.
namespace FXHyperspace {
std::unique_ptr<FXManager::Type> makeType();
}
/// A flare in the camera's lens.
namespace FXLensFlare {
std::unique_ptr<FXManager::Type> makeType();
}
