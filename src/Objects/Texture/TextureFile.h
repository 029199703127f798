#pragma once

#include "Objects/Texture/Image.h"
#include "Objects/Texture/TextureRegistry.h"

/// The levels that a texture file gives a texture, read in full before any is uploaded.
struct TextureFile {
    /// By its extension a ".tga", ".dds", ".rot" or ".mtga" file. The last is a script whose table "mips" names a Targa
    /// file for each level.
    static std::optional<TextureFile> read(const std::string& path, bool generateMipMaps);

    /// The texture must be bound.
    void upload(Texture& texture, TextureRegistry::MipMapEditCB edit);

    Image image;
    bool editable = true;
};

/// The path itself when it has an alias, and else under "data": a name from a file never reaches the machine's files.
std::string aliasedTexturePath(std::string_view path);
