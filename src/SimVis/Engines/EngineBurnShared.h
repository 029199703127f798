#pragma once

#include "Objects/Texture/Texture.h"
#include "SimVis/Engines/EngineBurnQuadBuffer.h"

/// What every engine burn draws with: the textures of the sparks and of the flares, and the batch that each burn's
/// sparks are gathered in. There is one while the engine effects run.
class EngineBurnShared {
public:
    /// Squares in the batch, of which a burn shows one less.
    static constexpr std::int32_t kQuadCapacity = 20;

    /// Null outside a game.
    static EngineBurnShared* instance();
    /// Looks up both textures. False, changing nothing, when there is one already.
    static bool create();
    static void destroy();

    /// Null when the texture cannot be had; burns are not drawn without both.
    const Texture* getSparkTexture() const { return m_sparkTexture.get(); }
    const Texture* getFlareTexture() const { return m_flareTexture.get(); }
    EngineBurnQuadBuffer& getQuads() { return m_quads; }

    bool isEnabled() const { return m_enabled; }
    /// Returns the previous setting.
    bool setEnabled(bool enabled);

private:
    EngineBurnShared();

    CorePtr<Texture> m_sparkTexture;
    CorePtr<Texture> m_flareTexture;
    EngineBurnQuadBuffer m_quads{kQuadCapacity};
    bool m_enabled = true;
};
