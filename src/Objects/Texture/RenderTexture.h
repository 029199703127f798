#pragma once

#include "Lumenor/RenderTypes.h"
#include "Math/Matrix.h"

#include <array>
#include <memory>

struct rndTable;

/// Where in a shadow target one object's depths lie, when several share it: the square of texture coordinates from
/// `offset` to `offset` + `scale`.
struct ShadowTile {
    float scale = 1.0f;
    vector2 offset;
};

/// An off-screen surface that is drawn into between Apply and Unapply, and then used as a texture.
class RenderTexture {
public:
    explicit RenderTexture(rndTable* table) : m_gl(*table) {}
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;
    ~RenderTexture();

    /// False when the renderer cannot make the surface.
    bool Initialize(const vector2& size, PBufferTexture kind, unsigned depthBits, bool alpha);
    /// Resets the renderer's state. False, and nothing done, when it was done before and is wanted `onlyOnce`.
    bool InitializeState(bool onlyOnce, bool setViewport);
    bool GetSize(vector2& size) const;

    bool Apply();
    bool Unapply();
    /// On the active texture unit.
    void Bind(PBufferTexture kind);
    void Unbind(PBufferTexture kind);

    /// Projects the depth buffer onto what is drawn next, as seen from a light, and leaves the unit active.
    /// `lightTransform` leads from the space of the current model-view matrix to the light's. The Texgen states and
    /// texturing are left for a state block to switch on. The depths are read from `tile` alone.
    void StartShadow(const matrix4& lightTransform, float fieldOfView, float aspect, float nearPlane, float farPlane,
                     int unit, const ShadowTile& tile = {});
    void EndShadow();

    /// Draws the buffer on a screen of 1024 by 768 units.
    void ShowBufferDebug(PBufferTexture kind, float x0, float y0, float x1, float y1);

private:
    const rndTable& m_gl;
    RenderTarget* m_buffer = nullptr;
    bool m_stateInitialised = false;
    int m_shadowUnit = -1;
};

/// Makes the game's two render targets, in the sizes that the graphics options ask for.
class RenderTextureManager {
public:
    enum class PBufferID { Hyperspace = 0, Shadow = 1 };

    static bool startup();
    static bool shutdown();
    /// Null while stopped.
    static RenderTextureManager* i();

    /// Writes the sizes that it got back to the options. A target that fails takes its feature from the renderer.
    void initialize(rndTable* table);
    /// Null for a target that was not made.
    RenderTexture* getRenderTexture(PBufferID id) const { return m_textures.at(static_cast<std::size_t>(id)).get(); }

    /// How often a target was applied and unapplied.
    void getStats(unsigned& applies, unsigned& unapplies) const;
    void setStats(unsigned applies, unsigned unapplies);

private:
    friend RenderTexture;

    RenderTextureManager() = default;

    std::array<std::unique_ptr<RenderTexture>, 2> m_textures;
    unsigned m_applyCount = 0;
    unsigned m_unapplyCount = 0;
};
