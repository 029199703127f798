#pragma once

#include "Math/Vector.h"

#include <memory>

struct rndTable;

/// The graphics options that depend on what the renderer can do and on the command line.
class gfxOptionsManager {
public:
    /// False when already started.
    static bool startup(rndTable* table);
    static bool shutdown();
    /// Null while stopped.
    static gfxOptionsManager* i() { return s_instance.get(); }

    bool useVBO() const { return m_useVBO; }
    bool canHandleExtraLights() const { return true; }
    void enableVSync(bool on);

    /// At most one shadow is drawn. False, and none, when the renderer cannot draw shadows.
    bool setNumShadows(unsigned count);
    unsigned getNumShadows() const { return m_numShadows; }

    // The sizes of the render targets in pixels: first those wished for, then those that the renderer gave.
    const vector2& getShadowTextureSize() const { return m_shadowTextureSize; }
    void setShadowTextureSize(const vector2& size) { m_shadowTextureSize = size; }
    const vector2& getHSTextureSize() const { return m_hyperspaceTextureSize; }
    void setHSTextureSize(const vector2& size) { m_hyperspaceTextureSize = size; }

    /// Returns the previous level.
    unsigned setHSBatchLevel(unsigned level);
    unsigned getHSBatchLevel() const { return m_hyperspaceBatchLevel; }

    /// Whether hyperspace uses its cheaper effect.
    bool doUglyHSEffect() const { return m_uglyHyperspace; }
    void setUglyHSEffect(bool on) { m_uglyHyperspace = on; }

private:
    explicit gfxOptionsManager(const rndTable& table);

    static std::unique_ptr<gfxOptionsManager> s_instance;

    const rndTable& m_gl;
    bool m_useVBO = false;
    unsigned m_numShadows = 0;
    vector2 m_shadowTextureSize;
    vector2 m_hyperspaceTextureSize;
    unsigned m_hyperspaceBatchLevel = 4;
    bool m_uglyHyperspace = false;
};
