/*
 * Loads, reloads and releases scar textures under a temporary mipmap edit, reads name lists from a
 * script table, and turns a random draw into an index.
 */
#include "BattleScar/ScarTextures.h"

#include "Objects/Texture/Texture.h"
#include "Scriptory/Scriptory.h"

#include <algorithm>

namespace {

/// Puts the registry's edit back however the load ends.
class ScopedEdit {
public:
    // The registry holds one edit for everyone, so the previous one is remembered here and set
    // again by the destructor.
    explicit ScopedEdit(TextureRegistry::MipMapEditCB edit) : m_previous(TextureRegistry::i()->getMipMapEditCB()) {
        TextureRegistry::i()->setMipMapEditCB(edit);
    }
    ~ScopedEdit() { TextureRegistry::i()->setMipMapEditCB(m_previous); }
    ScopedEdit(const ScopedEdit&) = delete;

private:
    TextureRegistry::MipMapEditCB m_previous;
};

void prepare(Texture& texture, const ScarTextureStyle& style) {
    texture.bind();
    Texture::setWrap(style.s, style.t, style.r);
}

}  // namespace

Texture* loadScarTexture(std::string_view folder, std::string_view name, const ScarTextureStyle& style) {
    if (name.empty())
        return nullptr;
    // Must stay alive across the find, because the edit applies while the texture loads.
    const ScopedEdit edit(style.edit);
    Texture* texture = TextureRegistry::i()->find(std::string(folder) + "/" + std::string(name));
    if (texture)
        prepare(*texture, style);
    return texture;
}

void reloadScarTexture(Texture& texture, const ScarTextureStyle& style) {
    const ScopedEdit edit(style.edit);
    TextureRegistry::i()->reloadTexture(&texture);
    prepare(texture, style);
}

void releaseScarTexture(Texture* texture) {
    if (texture)
        TextureRegistry::i()->releaseTexture(texture);
}

std::vector<std::string> readScarNames(Scriptory& config, std::string_view key) {
    std::vector<std::string> names;
    const auto table = config.Enter(key);
    if (!table)
        return names;
    for (const Scriptory::Entry& entry : config.Entries()) {
        std::string name;
        // Entries that are not strings are skipped, so positions in the result can differ from the
        // table's keys.
        if (entry.type == LuaType::String && config.GetString(entry.key, name))
            names.push_back(std::move(name));
    }
    return names;
}

int pickScarIndex(float draw, int count) {
    if (count <= 0)
        return 0;
    // A draw of 1 among 4 scales to 4 and is held to 3. A negative or NaN draw fails the
    // comparison and gives 0.
    const float scaled = draw * static_cast<float>(count);
    return scaled >= 0.0f ? std::min(static_cast<int>(scaled), count - 1) : 0;
}
