#pragma once

#include "Objects/Texture/TextureAnim.h"
#include "Objects/Texture/TextureRegistry.h"

#include <optional>

/// What a user of a texture holds: one fixed texture, or an animation with a clock. Its textures are set to clamp.
class TextureProxy {
public:
    TextureProxy() = default;
    explicit TextureProxy(Texture* texture) { SetTexture(texture); }
    explicit TextureProxy(TextureAnim animation) { SetTextureAnim(std::move(animation)); }
    TextureProxy(const TextureProxy& other) { *this = other; }
    /// An empty source passes on only its clock and scale.
    TextureProxy& operator=(const TextureProxy& other);

    /// A texture file, an ".anim" file, or an ".mres" script, which names a texture file for each screen width
    /// (res800 = "...") and the width "baseRes" that layouts were made for. False leaves the proxy as it was.
    bool Load(const std::string& path, std::string_view group = kDefaultTextureGroup);
    /// Takes a reference of its own.
    void SetTexture(Texture* texture);
    void SetTextureAnim(TextureAnim animation);

    /// The fixed texture or the current frame; null when empty.
    Texture* GetTexture() const;
    const TextureAnim* GetTextureAnim() const { return m_animation ? &*m_animation : nullptr; }
    /// The size of the texture that an ".mres" file gave, relative to the one for its base resolution.
    float GetUVScale() const { return m_uvScale; }

    bool NeedsUpdate() const { return m_animation.has_value(); }
    void Update(float dt) { m_time += dt; }
    void SetTime(float time) { m_time = time; }
    void TexAnimReset() { m_time = 0; }
    unsigned TexAnimGetCurrFrame() const { return m_animation ? m_animation->calculateFrame(m_time) : 0; }
    unsigned TexAnimGetNumFrames() const;

    /// The screen width by which ".mres" files choose.
    static void SetGameRes(int resolution);

private:
    bool loadMultiResolution(const std::string& path, std::string_view group);
    bool loadTexture(const std::string& path, std::string_view group);

    TextureRef m_texture;
    std::optional<TextureAnim> m_animation;
    float m_time = 0;
    float m_uvScale = 1;
};
