/*
 * Builds a cube map texture from six image files and switches reflection lookup for a texture
 * unit. Creation goes through the TextureRegistry, which must exist by then. The world-space setup
 * undoes its own matrix change and leaves the rest to the eye-space one.
 */
#include "Objects/Texture/Cubemap.h"

#include "Debug/Debug.h"
#include "Lumenor/rndTable.h"
#include "Objects/Texture/TextureFile.h"

CorePtr<Texture> Cubemap::createTexture(const std::array<std::string, kCubeFaceCount>& files) {
    TextureRegistry& registry = *TextureRegistry::i();
    CorePtr<Texture> texture(registry.createBlank(registry.genTextureName(), TextureTarget::CubeMap));
    for (int face = 0; face < kCubeFaceCount; ++face) {
        const std::optional<Image> image = imageReadTargaFile(aliasedTexturePath(files[face]));
        // One unreadable face abandons the whole map, even if earlier faces were already uploaded.
        if (!image)
            return nullptr;
        // The target decides which face the next setTexture fills. It is put back to CubeMap after
        // the loop, so that the finished texture stands for the whole map and not its last face.
        texture->setTextureTarget(cubeFace(face));
        texture->setTexture(image->format, 0, image->width(), image->height(), 0, image->pixels().data(),
                            TextureFilter::Linear, 0, TextureWrap::Clamp);
    }
    texture->setTextureTarget(TextureTarget::CubeMap);
    return texture;
}

void Cubemap::eyespaceRenderSetup(const rndTable& gl, unsigned unit, bool enable) {
    // The unit only selects the cube map state; the texgen calls below carry no unit, which is why
    // the right one must already be active.
    gl.setState(cubeMapState(static_cast<int>(unit)), enable);
    for (const TexCoord coord : {TexCoord::S, TexCoord::T, TexCoord::R}) {
        gl.setTexgenMode(coord, TexgenMode::ReflectionMap);
        gl.setState(texgenState(coord), enable);
    }
}

void Cubemap::worldspaceRenderSetup(const rndTable& gl, unsigned unit, bool enable) {
    if (enable)
        dbFatalf("This function isn't fully implemented yet.  Please finish it.");
    gl.setMatrixMode(MatrixMode::Texture);
    gl.loadIdentity();
    // Later matrix calls expect the model-view matrix to be current, so the mode is not left on
    // Texture.
    gl.setMatrixMode(MatrixMode::ModelView);
    eyespaceRenderSetup(gl, unit, false);
}
