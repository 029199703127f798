#pragma once

#include "Objects/Core/Constructor.h"

class Texture;

/// One texture unit of a material. Whoever sets the texture keeps the reference to it.
class Layer final : public Core {
public:
    static CorePtr<Layer> create() { return Constructor::create<Layer>(); }

    Texture* getTexture() const { return m_texture; }
    /// With `releaseOld`, gives up a reference to the texture that is replaced.
    void setTexture(Texture* texture, bool releaseOld);

    TextureMode getUnitMode() const { return m_unitMode; }
    void setUnitMode(TextureMode mode) { m_unitMode = mode; }

    void clear() { *this = {}; }

private:
    Texture* m_texture = nullptr;
    TextureMode m_unitMode = TextureMode::Replace;
};
