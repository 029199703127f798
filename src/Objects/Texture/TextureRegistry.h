#pragma once

#include "Lumenor/RenderTypes.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

class Texture;

/// The group under which the game keeps all its textures.
inline constexpr const char* kDefaultTextureGroup = "def";

/// Whether a file gives way to the ".ROT" file beside it. The command line chooses; the last two are refused.
enum TextureLoadStyle { LS_NoROT, LS_PreferROT, LS_MostRecent, LS_AlwaysROT };

/// The owner and cache of every texture. Names ignore case and the direction of slashes.
///
/// A texture is destroyed by the release that takes its count to 0 or below, so one that was found without adding a
/// reference lives until somebody takes a reference and gives it back, or until the registry goes.
class TextureRegistry {
public:
    /// May change the pixels of a level from a Targa, ROT or MTGA file before they are uploaded.
    using MipMapEditCB = void (*)(TextureFormat, int level, int width, int height, void* pixels);

    /// Made on first use.
    static TextureRegistry* instance();
    static TextureRegistry* i() { return instance(); }
    /// Destroys the registry with all its textures, whatever their counts. False when there is none.
    static bool release();

    ~TextureRegistry();

    /// A path without an alias is taken under "data", unless `ignoreAlias`, which is for names that are no paths and
    /// rules out `load`. Null, without a report, when the texture is not there and cannot be loaded.
    Texture* find(std::string_view path, bool addReference = true, bool load = true, bool ignoreAlias = false,
                  std::string_view group = kDefaultTextureGroup);
    /// Leaves the texture bound. One that had this name is no longer found or counted, and lives until the end.
    Texture* createBlank(std::string_view name, TextureTarget, bool addReference = true,
                         std::string_view group = kDefaultTextureGroup);
    bool referenceTexture(Texture*);
    /// True when the texture was destroyed.
    bool releaseTexture(Texture*);
    /// Reads the texture's file again. On failure the texture stays as it was.
    bool reloadTexture(Texture*);

    /// A name that no texture has had.
    std::string genTextureName();

    /// Every texture that is found by its key, with that key, in no particular order.
    template <class Visit>
    void forEachListed(Visit visit) const {
        for (const auto& [key, texture] : m_byKey)
            visit(key, *texture);
    }

    void enableMipMapGen(bool on) { m_generateMipMaps = on; }
    bool isMipMapGenEnabled() const { return m_generateMipMaps; }
    void setMipMapEditCB(MipMapEditCB callback) { m_editMipMap = callback; }
    MipMapEditCB getMipMapEditCB() const { return m_editMipMap; }

private:
    struct Entry {
        std::unique_ptr<Texture> texture;
        std::string name;
        int references = 0;
        bool listed = true;  ///< false once another texture has taken its key
        std::string key;
    };

    TextureRegistry();

    Entry* findListed(const Texture*);
    std::optional<std::string> getFileToLoad(const std::string& path) const;

    std::unordered_map<const Texture*, Entry> m_entries;
    std::unordered_map<std::string, Texture*> m_byKey;
    MipMapEditCB m_editMipMap = nullptr;
    int m_nameCounter = 0;
    bool m_generateMipMaps = true;
    TextureLoadStyle m_loadStyle = LS_PreferROT;
};
