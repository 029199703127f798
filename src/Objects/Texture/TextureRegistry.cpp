/*
 * Hands out textures by name and group, and reads the file when the key is not yet known.
 * m_entries owns the textures and counts their references, while m_byKey is the index by which
 * they are found; createBlank fills both, and the last releaseTexture clears both. A texture whose
 * key was taken by another stays owned but unlisted, and counting, releasing and reloading then
 * pass it by. On a miss, find resolves the alias, chooses the file, reads it whole, makes the
 * texture and uploads to it, in that order.
 */
#include "Objects/Texture/TextureRegistry.h"

#include "Debug/Debug.h"
#include "Objects/Texture/Texture.h"
#include "Objects/Texture/TextureFile.h"
#include "Orvask/FilePath.h"
#include "Platform/CmdLine.h"
#include "Util/Text.h"

#include <algorithm>
#include <utility>

namespace {

// Not destroyed with the program's statics: by then the renderer may be gone.
TextureRegistry* s_instance = nullptr;

// The options are tried in the order of the table, so the first of them wins when the command line
// has several.
TextureLoadStyle chosenLoadStyle() {
    constexpr std::pair<const char*, TextureLoadStyle> Options[] = {{"texLoadNoROT", LS_NoROT},
                                                                    {"texLoadPreferROT", LS_PreferROT},
                                                                    {"texLoadMostRecent", LS_MostRecent},
                                                                    {"texLoadAlwaysROT", LS_AlwaysROT}};
    for (const auto& [option, style] : Options)
        if (CmdLine::Exist(option))
            return style;
    return LS_PreferROT;
}

// The name "data:Art\ship.tga" in the group "def" gives "def:DATA:ART/SHIP.TGA". The group keeps
// its case, so groups that differ only in case are apart.
std::string keyOf(std::string_view name, std::string_view group) {
    std::string key = toUpper(name);
    std::ranges::replace(key, '\\', '/');
    return std::string(group) + ':' + key;
}

}  // namespace

TextureRegistry* TextureRegistry::instance() {
    if (!s_instance)
        s_instance = new TextureRegistry;
    return s_instance;
}

bool TextureRegistry::release() {
    // The pointer is cleared before the registry is destroyed, so a later instance() makes a new
    // registry and does not return the old one.
    return std::unique_ptr<TextureRegistry>(std::exchange(s_instance, nullptr)) != nullptr;
}

TextureRegistry::TextureRegistry() : m_loadStyle(chosenLoadStyle()) {}

TextureRegistry::~TextureRegistry() = default;

Texture* TextureRegistry::find(std::string_view path, bool addReference, bool load, bool ignoreAlias,
                               std::string_view group) {
    if (load && ignoreAlias)
        dbFatalf("bLoad and bIgnoreAlias both set");

    const std::string fullPath = ignoreAlias ? std::string(path) : aliasedTexturePath(path);
    if (const auto found = m_byKey.find(keyOf(fullPath, group)); found != m_byKey.end()) {
        if (addReference)
            referenceTexture(found->second);
        return found->second;
    }

    const std::optional<std::string> file = load ? getFileToLoad(fullPath) : std::nullopt;
    // The file is read before a texture is made, so a failed read leaves no entry behind. The
    // failure is not remembered either: the next find tries the file again.
    std::optional<TextureFile> contents = file ? TextureFile::read(*file, m_generateMipMaps) : std::nullopt;
    if (!contents)
        return nullptr;
    Texture* texture = createBlank(fullPath, TextureTarget::Texture2D, addReference, group);
    contents->upload(*texture, m_editMipMap);
    return texture;
}

// Under LS_PreferROT "data:ship.tga" gives "data:ship.ROT" when that exists, and otherwise the
// path itself if it exists. A path without a dot is refused, except under LS_NoROT.
std::optional<std::string> TextureRegistry::getFileToLoad(const std::string& path) const {
    if (m_loadStyle != LS_NoROT) {
        const std::size_t dot = path.rfind('.');
        if (dot == std::string::npos)
            return std::nullopt;
        if (m_loadStyle != LS_PreferROT)
            dbFatalf("Unsupported loading style.  Only FileHeader and LS_NoROT are currently supported.");
        if (const std::string sibling = path.substr(0, dot) + ".ROT"; FilePath::FileExists(sibling))
            return sibling;
    }
    return FilePath::FileExists(path) ? std::optional(path) : std::nullopt;
}

Texture* TextureRegistry::createBlank(std::string_view name, TextureTarget target, bool addReference,
                                      std::string_view group) {
    Entry entry{.texture = std::unique_ptr<Texture>(new Texture(*this, target)),
                .name = std::string(name),
                .references = addReference ? 1 : 0,
                .key = keyOf(name, group)};
    Texture* texture = entry.texture.get();
    // A new key starts with a null pointer, for which findListed finds nothing. For a key in use,
    // the exchange gives the former texture, which is only marked, not destroyed, since others may
    // still hold it. This must come before the move below, which empties entry.key.
    if (Entry* displaced = findListed(std::exchange(m_byKey[entry.key], texture)))
        displaced->listed = false;
    m_entries.emplace(texture, std::move(entry));
    return texture;
}

TextureRegistry::Entry* TextureRegistry::findListed(const Texture* texture) {
    const auto found = m_entries.find(texture);
    return found != m_entries.end() && found->second.listed ? &found->second : nullptr;
}

bool TextureRegistry::referenceTexture(Texture* texture) {
    Entry* entry = findListed(texture);
    if (entry)
        ++entry->references;
    return entry != nullptr;
}

bool TextureRegistry::releaseTexture(Texture* texture) {
    Entry* entry = findListed(texture);
    // A count of 2 drops to 1 and the texture stays; the next release drops it to 0 and destroys
    // it. A count of 0 drops to -1, which destroys it as well.
    if (!entry || --entry->references > 0)
        return false;
    // The index goes first, because erasing the entry destroys the key that is used here.
    m_byKey.erase(entry->key);
    m_entries.erase(texture);
    return true;
}

bool TextureRegistry::reloadTexture(Texture* texture) {
    const Entry* entry = findListed(texture);
    // The name of a texture from a mesh is no path, and must not be opened as one of the machine.
    if (!entry || !FilePath::ContainsAlias(entry->name))
        return false;
    const std::optional<std::string> file = getFileToLoad(entry->name);
    std::optional<TextureFile> contents = file ? TextureFile::read(*file, m_generateMipMaps) : std::nullopt;
    if (!contents)
        return false;
    // The same object is filled again, so pointers to it stay valid and its count does not change.
    texture->bind();
    contents->upload(*texture, m_editMipMap);
    return true;
}

std::string TextureRegistry::genTextureName() {
    return strFormat("autogen_%d", m_nameCounter++);
}
