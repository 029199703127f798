#pragma once

#include "Objects/Texture/Texture.h"

#include <array>

/// The textures that shading uses as lookup tables.
class MiscTextureManager {
public:
    enum class GeneratedTextures {
        NormalCubeMap = 0,  ///< each texel holds the unit direction towards it
        PassThrough3D = 1,  ///< each texel holds its own coordinates
        White = 2,
    };

    /// False when already started, or not started.
    static bool startup();
    static bool shutdown();
    /// Null while stopped.
    static MiscTextureManager* i();

    void initialize(rndTable* table);
    /// Null for one that the renderer cannot hold.
    Texture* getGeneratedTexture(GeneratedTextures which) const;
    rndTable* getGL() const { return m_gl; }

private:
    MiscTextureManager() = default;

    CorePtr<Texture> createNormalCubeMap() const;
    CorePtr<Texture> createPassThrough3Dmap() const;
    CorePtr<Texture> createWhiteTexture() const;

    rndTable* m_gl = nullptr;
    std::array<CorePtr<Texture>, 3> m_textures;
};
