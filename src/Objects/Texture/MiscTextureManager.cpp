/*
 * Owns a few small textures that are computed instead of loaded: a cube map of unit directions, a
 * volume whose colours are its own coordinates, and a white texel. startup creates the single
 * instance, initialize then builds the textures with the given renderer table, and
 * getGeneratedTexture hands out plain pointers that the manager keeps owning until shutdown.
 */
#include "Objects/Texture/MiscTextureManager.h"

#include "Lumenor/rndTable.h"
#include "Objects/Texture/TextureRegistry.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kTableSide = 32;

MiscTextureManager* s_instance = nullptr;

CorePtr<Texture> createUnnamed(TextureTarget target) {
    // The texture registry has to exist before this is called.
    TextureRegistry& registry = *TextureRegistry::i();
    return CorePtr<Texture>(registry.createBlank(registry.genTextureName(), target));
}

/// Towards the point (a, b) of a face, both from -1 to 1.
vector3 cubeDirection(int face, float a, float b) {
    // In face order: positive and negative x, then y, then z.
    const vector3 directions[kCubeFaceCount] = {{1, -b, -a}, {-1, -b, a}, {a, 1, b},
                                                {a, -1, -b}, {a, -b, 1},  {-a, -b, -1}};
    return directions[face].normalized();
}

std::vector<std::uint8_t> normalCubeFace(int face, int side) {
    // Samples texel centres, not edges: with 32 texels they run from -0.96875 to 0.96875.
    const auto centre = [side](int texel) { return (static_cast<float>(texel) + 0.5f) / side * 2 - 1; };
    std::vector<std::uint8_t> pixels;
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            const vector3 direction = cubeDirection(face, centre(column), centre(row));
            // Packs -1 to 1 into a byte: -1 gives 1, 0 gives 128 and 1 gives 255.
            for (int axis = 0; axis < 3; ++axis)
                pixels.push_back(static_cast<std::uint8_t>(direction[axis] * 127 + 128));
        }
    }
    return pixels;
}

}  // namespace

bool MiscTextureManager::startup() {
    if (s_instance)
        return false;
    s_instance = new MiscTextureManager;
    return true;
}

bool MiscTextureManager::shutdown() {
    // The pointer is cleared before the instance is deleted, so i() is already null while the
    // textures are released.
    return std::unique_ptr<MiscTextureManager>(std::exchange(s_instance, nullptr)) != nullptr;
}

MiscTextureManager* MiscTextureManager::i() {
    return s_instance;
}

void MiscTextureManager::initialize(rndTable* table) {
    m_gl = table;
    // Listed in the order of GeneratedTextures, whose values index the array. m_gl must be set
    // first, since the create functions ask it for limits.
    m_textures = {createNormalCubeMap(), createPassThrough3Dmap(), createWhiteTexture()};
}

Texture* MiscTextureManager::getGeneratedTexture(GeneratedTextures which) const {
    const auto index = static_cast<std::size_t>(which);
    return index < m_textures.size() ? m_textures[index].get() : nullptr;
}

CorePtr<Texture> MiscTextureManager::createNormalCubeMap() const {
    const int side = std::min(m_gl->getLimit(RenderLimit::CubeMapSize), kTableSide);
    if (!m_gl->hasFeature(RenderFeature::CubeMaps) || side < 1)
        return nullptr;

    CorePtr<Texture> texture = createUnnamed(TextureTarget::CubeMap);
    for (int face = 0; face < kCubeFaceCount; ++face) {
        // Each face is loaded under its own target; afterwards the texture goes back to being a
        // whole cube map.
        texture->setTextureTarget(cubeFace(face));
        texture->setTexture(TextureFormat::RGB888, 0, side, side, 0, normalCubeFace(face, side).data(),
                            TextureFilter::Linear, 0, TextureWrap::Clamp);
    }
    texture->setTextureTarget(TextureTarget::CubeMap);
    return texture;
}

CorePtr<Texture> MiscTextureManager::createPassThrough3Dmap() const {
    const int side = std::min(m_gl->getLimit(RenderLimit::Texture3DSize), kTableSide);
    if (!m_gl->hasFeature(RenderFeature::Textures3D) || side < 1)
        return nullptr;

    // Colours sit in the middle of their step: with 32 texels the step is 8, and they run from 4
    // to 252.
    const int step = 256 / side;
    std::vector<std::uint8_t> pixels;
    for (int z = 0; z < side; ++z)
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                for (const int texel : {x, y, z})
                    pixels.push_back(static_cast<std::uint8_t>(step * texel + step / 2));

    CorePtr<Texture> texture = createUnnamed(TextureTarget::Texture3D);
    texture->setTexture(TextureFormat::RGB888, 0, side, side, side, pixels.data(), TextureFilter::Linear, 0,
                        TextureWrap::Clamp);
    return texture;
}

CorePtr<Texture> MiscTextureManager::createWhiteTexture() const {
    constexpr std::uint32_t White = 0xFFFFFFFF;
    CorePtr<Texture> texture = createUnnamed(TextureTarget::Texture2D);
    texture->setTexture(TextureFormat::RGBA8888, 0, 1, 1, 0, &White, TextureFilter::Nearest, 0, TextureWrap::Clamp);
    return texture;
}
