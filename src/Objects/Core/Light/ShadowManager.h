#pragma once

#include "Math/Vector.h"

/// Holds the colour of the level's shadows, which level scripts set and the ship renderer hands to the shaders.
class ShadowManager {
public:
    static bool startup();
    static bool shutdown();
    static ShadowManager* i();

    const vector4& getLevelShadowColour() const { return m_levelShadowColour; }
    void setLevelShadowColour(const vector4& colour) { m_levelShadowColour = colour; }

private:
    vector4 m_levelShadowColour{0, 0, 0, 1};
};
