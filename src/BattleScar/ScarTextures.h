// What the scar types share in reading their files: textures with their edges made clear, lists of names, and the
// choice of one of many by a random number.
#pragma once

#include "Lumenor/RenderTypes.h"
#include "Objects/Texture/TextureRegistry.h"

#include <string>
#include <string_view>
#include <vector>

class Scriptory;
class Texture;

/// How a scar texture is edited while it loads, and how it wraps.
struct ScarTextureStyle {
    TextureRegistry::MipMapEditCB edit = nullptr;
    TextureWrap s = TextureWrap::Clamp;
    TextureWrap t = TextureWrap::Clamp;
    TextureWrap r = TextureWrap::Clamp;
};

/// A texture of the scar folder, with one reference taken; null when it cannot be loaded.
Texture* loadScarTexture(std::string_view folder, std::string_view name, const ScarTextureStyle& style);
void reloadScarTexture(Texture& texture, const ScarTextureStyle& style);
void releaseScarTexture(Texture* texture);

/// The texts of a table in the order of its keys; nothing when the key holds no table.
std::vector<std::string> readScarNames(Scriptory& config, std::string_view key);

/// One of `count` things for a random number in [0, 1]: never past the last, also when the number is 1.
int pickScarIndex(float draw, int count);
