#pragma once

#include "Lumenor/rndTable.h"
#include "Objects/Texture/Texture.h"
#include "Objects/Texture/TextureAnim.h"

#include <array>

/// The values of the styles' "Blending" property.
namespace FXBlending {
enum : int { None, Alpha, Additive, Multiply, AdditiveAlpha };
inline constexpr const char* kHelp = "0: None, 1: Alpha, 2: Additive, 3: Multiply, 4: AdditiveAlpha";

void apply(const rndTable& gl, int blending);
/// The colour as it looks partly faded away. Only Alpha and Additive fade.
vector4 faded(const vector4& colour, float fade, int blending);
}  // namespace FXBlending

inline constexpr const char* kDefaultEffectTexture = "Data:art/fx/point.tga";
inline constexpr VertexMask kEffectColouredVertex = VertexComponent::Position | VertexComponent::Colour;
inline constexpr VertexMask kEffectTexturedVertex = kEffectColouredVertex | VertexComponent::TexCoord0;

inline FatVertex fxVertex(const vector3& position, const vector4& colour, const vector2& uv = {}) {
    return {.position = {position, 1.0f}, .colour = colour, .uv = {uv}};
}

/// An effect's texture or flip book (".anim"), with the way to blend it. One that did not load draws untextured.
class FXTexture {
public:
    /// Texture coordinates, clockwise from the top left.
    using Corners = std::array<vector2, 4>;

    static constexpr Corners kWholeTexture = {{{0, 1}, {1, 1}, {1, 0}, {0, 0}}};

    FXTexture(const std::string& name, int blending, TextureWrap wrap);

    unsigned frameCount() const;
    unsigned frameAt(float time) const;
    Texture* textureOfFrame(unsigned frame) const;
    Corners cornersOfFrame(unsigned frame) const;

    void bind(Texture* texture) const;
    void bindAt(float time) const { bind(textureOfFrame(frameAt(time))); }

    static unsigned getBindCount() { return s_bindCount; }
    static void resetBindCount() { s_bindCount = 0; }

private:
    static inline unsigned s_bindCount = 0;

    CorePtr<Texture> m_texture;
    std::unique_ptr<TextureAnim> m_animation;
    int m_blending;
    TextureWrap m_wrap;
};

/// Gathers squares, and draws them in runs that share a texture. Draws the last run as it goes out of scope. Made
/// without a binding, it leaves the textures and blending to whoever set them up.
class FXQuadBatch {
public:
    FXQuadBatch() = default;
    explicit FXQuadBatch(const FXTexture& binding) : m_binding(&binding) {}
    FXQuadBatch(const FXQuadBatch&) = delete;
    ~FXQuadBatch() { flush(); }

    /// The square reaches `right` and `up` to either side of its centre.
    void add(const vector3& centre, const vector3& right, const vector3& up, const vector4& colour, Texture* texture,
             const FXTexture::Corners& corners);

private:
    void flush();

    const FXTexture* m_binding = nullptr;
    Texture* m_texture = nullptr;
    int m_vertexCount = 0;
};
