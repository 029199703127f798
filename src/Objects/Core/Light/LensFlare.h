#pragma once

#include "Math/Vector.h"
#include "Objects/Core/Core.h"

#include <memory>
#include <string>
#include <vector>

class Scriptory;
class Texture;

/// One sprite of a lens flare.
struct LensFlareHotspot {
    CorePtr<Texture> m_texture;
    float m_offset = 0.0f;  // along the flare's line: 1 at the light, 0 at the centre of the view, negative beyond
    float m_scale = 1.0f;
    float m_rotation = 0.0f;  // as a multiple of the line's angle
    vector4 m_colour{1, 1, 1, 1};
};

/// How far a flare has faded in, from 0 to 1. The sprites nearest the light follow one value, the farthest the other.
struct LensFlareFade {
    float nearLight = 0.0f;
    float farFromLight = 0.0f;
};

/// The look of a lens flare: a chain of sprites along the line from a light through the centre of the view.
class LensFlare {
public:
    /// Reads effect/lensflare/<name>.flare; null when that fails. A sprite whose texture is missing is left out.
    static std::unique_ptr<LensFlare> load(const std::string& name);
    ~LensFlare();

    void advanceFade(LensFlareFade& fade, bool visible, float dt) const;
    /// The position is the light's, from 0 to 1 across the view.
    void draw(const rndTable& gl, const vector2& position, const LensFlareFade& fade, float opacity, float size) const;

    const vector4& washoutColour() const { return m_washoutColour; }
    float washoutStrength() const { return m_washoutStrength; }

private:
    void readHotspot(const Scriptory& script);
    float nearnessToLight(const LensFlareHotspot& hotspot) const;

    std::vector<LensFlareHotspot> m_hotspots;
    LensFlareFade m_fadeInTimes;
    LensFlareFade m_fadeOutTimes;
    float m_minOffset = kFloatMax;
    float m_maxOffset = -kFloatMax;
    vector4 m_washoutColour{1, 1, 1, 1};
    float m_washoutStrength = 0.1f;
};
