#pragma once

class Scriptory;

/// A textured rectangle of the interface.
class UIGraphicTexture2D {
public:
    /// From the script's current table.
    explicit UIGraphicTexture2D(Scriptory& config) {}  // PENDING(UI): the graphic's settings, textures and drawing
};
