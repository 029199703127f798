/*
 * Holds either one fixed texture or an animation with its clock, and gives both out through
 * GetTexture. Load picks a loader by the path's extension; a loader that succeeds ends in
 * SetTexture or SetTextureAnim, which fill one member, empty the other and set the textures to
 * clamp. The game resolution is shared by all proxies and read only while an ".mres" file loads,
 * so it must be set first; a later change leaves loaded proxies as they are.
 */
#include "Objects/Texture/TextureProxy.h"

#include "Objects/Texture/TextureFile.h"
#include "Scriptory/Scriptory.h"
#include "Util/Text.h"

#include <map>

namespace {

int s_gameResolution = 1024;

void clampEdges(const Texture* texture) {
    if (texture) {
        texture->bind();
        Texture::setWrap(TextureWrap::Clamp);
    }
}

// The key "res800" gives the number 800. The map sorts by that number, which the search in
// loadMultiResolution needs; of two keys with the same number the first is kept.
std::map<int, std::string> filesByResolution(const Scriptory& script) {
    constexpr std::string_view Prefix = "res";
    std::map<int, std::string> files;
    for (const Scriptory::Entry& entry : script.Entries())
        if (entry.type == LuaType::String && entry.key.starts_with(Prefix))
            files.emplace(parseLeadingInt(entry.key.substr(Prefix.size())), script.GetOr(entry.key, ""));
    return files;
}

}  // namespace

TextureProxy& TextureProxy::operator=(const TextureProxy& other) {
    if (other.m_texture)
        SetTexture(other.m_texture.get());
    else if (other.m_animation)
        SetTextureAnim(*other.m_animation);
    m_time = other.m_time;
    m_uvScale = other.m_uvScale;
    return *this;
}

bool TextureProxy::Load(const std::string& path, std::string_view group) {
    if (endsWithNoCase(path, ".mres"))
        return loadMultiResolution(path, group);
    if (!endsWithNoCase(path, ".anim"))
        return loadTexture(path, group);

    const std::unique_ptr<TextureAnim> animation = TextureAnim::loadAnimation(path);
    if (animation)
        SetTextureAnim(*animation);
    return animation != nullptr;
}

bool TextureProxy::loadTexture(const std::string& path, std::string_view group) {
    Texture* texture = TextureRegistry::i()->find(path, false, true, false, group);
    if (texture)
        SetTexture(texture);
    return texture != nullptr;
}

bool TextureProxy::loadMultiResolution(const std::string& path, std::string_view group) {
    Scriptory script{{}, Scriptory::DataBudget};
    if (!script.LoadFile(aliasedTexturePath(path)))
        return false;
    // A missing "baseRes" reads as 0 and is refused, so the division below has a positive divisor.
    const int baseResolution = script.GetOr("baseRes", 0);
    const std::map<int, std::string> files = filesByResolution(script);
    if (baseResolution <= 0 || files.empty())
        return false;

    // The largest that the screen has room for, or else the smallest.
    auto choice = files.upper_bound(s_gameResolution);
    // With files for 640, 800 and 1600 and a resolution of 1024, the search stops at 1600 and the
    // step back gives 800. At 500 it stops at 640, the first, which is kept.
    if (choice != files.begin())
        --choice;
    if (!loadTexture(choice->second, group))
        return false;
    // Set only after the texture has loaded, so a failure keeps the old scale. A choice of 800
    // with a base of 1600 gives 0.5.
    m_uvScale = static_cast<float>(choice->first) / static_cast<float>(baseResolution);
    return true;
}

void TextureProxy::SetTexture(Texture* texture) {
    if (texture == m_texture.get())
        return;
    m_texture = shareTexture(texture);
    m_animation.reset();
    clampEdges(texture);
}

void TextureProxy::SetTextureAnim(TextureAnim animation) {
    m_animation = std::move(animation);
    m_texture.reset();
    for (unsigned frame = 0; frame < m_animation->getNumTextures(); ++frame)
        clampEdges(m_animation->getTexture(frame));
}

Texture* TextureProxy::GetTexture() const {
    return m_animation ? m_animation->getTexture(m_time) : m_texture.get();
}

unsigned TextureProxy::TexAnimGetNumFrames() const {
    if (m_animation)
        return m_animation->getNumTextures();
    return m_texture ? 1 : 0;
}

void TextureProxy::SetGameRes(int resolution) {
    s_gameResolution = resolution;
}
