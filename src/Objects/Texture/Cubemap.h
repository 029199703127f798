#pragma once

#include "Objects/Texture/Texture.h"

#include <array>
#include <string>

/// Cube maps that are looked up by reflection.
class Cubemap {
public:
    Cubemap() = delete;

    /// From Targa files for +X, -X, +Y, -Y, +Z and -Z. Null when one cannot be read.
    static CorePtr<Texture> createTexture(const std::array<std::string, kCubeFaceCount>& files);

    /// Switches reflection in eye space on or off. The caller makes the unit active and binds the texture.
    static void eyespaceRenderSetup(const rndTable& gl, unsigned unit, bool enable);
    /// Can only switch off, which also resets the texture matrix. Switching on is fatal.
    static void worldspaceRenderSetup(const rndTable& gl, unsigned unit, bool enable);
};
