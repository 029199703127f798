// The textures of a TeamColour: its badge, and the gradient of its engine trails.
#include "SimVis/TeamColour.h"

#include "App/Tuning/ITweak.h"
#include "Debug/Debug.h"
#include "Objects/Core/ColourConversion.h"
#include "Objects/Texture/Texture.h"
#include "Objects/Texture/TextureRegistry.h"
#include "Orvask/FilePath.h"

#include <algorithm>

namespace {

/// Hue, lightness and saturation.
vector3 toHLS(const vector4& colour) {
    vector3 hls;
    HLSConversion::RGBToHLS(colour.x, colour.y, colour.z, hls.x, hls.y, hls.z);
    return hls;
}

vector4 fromHLS(const vector3& hls, float alpha) {
    vector4 colour(0, 0, 0, alpha);
    HLSConversion::HLSToRGB(hls.x, hls.y, hls.z, colour.x, colour.y, colour.z);
    return colour;
}

/// A trail is added to the picture, so a dark one would not show.
vector4 brightEnough(const vector4& colour) {
    const auto& tuning = ITweak::i()->engineTrailInfo;
    const vector3 hls = toHLS(colour);
    if (hls.y >= tuning.trailColourLuminanceMin)
        return colour;
    if (hls.x == kNoHue && hls.y < tuning.blackLimit)
        return fromHLS({tuning.blackTrailHue, tuning.blackTrailLum, tuning.blackTrailSat}, colour.w);
    return fromHLS({hls.x, tuning.trailColourLuminanceMin, hls.z}, colour.w);
}

vector4 bandColour(const vector4& colour, const vector3& factors) {
    const vector3 hls = toHLS(colour);
    const float hue = hls.x == kNoHue ? hls.x : hls.x + factors.x - std::floor(hls.x + factors.x);
    return fromHLS({hue, std::min(hls.y * factors.y, 1.0f), std::min(hls.z * factors.z, 1.0f)}, 1.0f);
}

/// From the trail's far end to the nozzle.
std::vector<std::uint8_t> gradientRow(const vector4& colour, int width) {
    const auto& tuning = ITweak::i()->engineTrailInfo;
    const auto position = [&](int band) {
        return std::clamp(roundToInt(tuning.baseToTrailTime[band] * float(width - 1)), 0, width - 1);
    };
    std::vector<std::uint8_t> row(4 * std::size_t(width));
    for (int band = 0; band + 1 < tuning.StageCount; ++band) {
        const vector4 from = bandColour(colour, tuning.baseToTrailFactors[band]);
        const vector4 to = bandColour(colour, tuning.baseToTrailFactors[band + 1]);
        const int first = position(band);
        const int last = position(band + 1);
        for (int x = first; x <= last; ++x) {
            const vector4 texel = vector4::lerp(from, to, float(x - first) / float(std::max(last - first, 1)));
            for (int channel = 0; channel < 4; ++channel)
                row[4 * (width - 1 - x) + channel] = toInt<std::uint8_t>(texel[channel] * 255.0f);
        }
    }
    return row;
}

CorePtr<Texture> makeTrailTexture(const vector4& colour) {
    // PENDING(SimVis/Engines): with the tuning value UseRefTexture, recolour effect/trails/trailref.tga instead
    constexpr int kWidest = 2048;
    const int width = std::clamp(ITweak::i()->engineTrailInfo.trailTextureWidth, 1, kWidest);
    TextureRegistry& registry = *TextureRegistry::i();
    CorePtr<Texture> texture(registry.createBlank(registry.genTextureName(), TextureTarget::Texture2D));
    texture->setTexture(0, TextureFormat::RGBA8888, 0, width, 1, 0, gradientRow(colour, width).data(),
                        TextureFilter::Linear, 0, TextureWrap::Clamp);
    return texture;
}

/// The name may be a peer's, and so may name only a file of the game's own aliases.
CorePtr<Texture> findBadge(const std::string& name) {
    const bool confined = FilePath::ContainsAlias(name) && name.find("..") == std::string::npos;
    for (const char* extension : {"", ".tga", ".rot", ".dds"}) {
        if (Texture* texture = confined ? TextureRegistry::i()->find(name + extension) : nullptr)
            return CorePtr<Texture>(texture);
    }
    return CorePtr<Texture>(TextureRegistry::i()->find("builtin:badges\\default.tga"));
}

}  // namespace

struct TeamColour::Textures {
    CorePtr<Texture> badge;
    CorePtr<Texture> trail;
};

vector4 TeamColour::getEffectiveTrailColour() const {
    return brightEnough(m_teamTrailColour);
}

const TeamColour::Textures& TeamColour::textures() const {
    if (m_textures)
        return *m_textures;
    m_textures = std::make_shared<Textures>(Textures{findBadge(m_badgeTextureName), nullptr});
    if (!m_trailColourTextureName.empty()) {
        m_textures->trail.reset(TextureRegistry::i()->find(m_trailColourTextureName));
        if (!m_textures->trail)
            dbWarningf("Warning: trail colour texture '%s' could not be loaded.\n", m_trailColourTextureName.c_str());
    }
    if (!m_textures->trail)
        m_textures->trail = makeTrailTexture(m_teamTrailColour);
    return *m_textures;
}

const Texture* TeamColour::getBadgeTexture() const {
    return textures().badge.get();
}

std::shared_ptr<const Texture> TeamColour::getTrailTexture() const {
    const Texture* trail = textures().trail.get();
    return {m_textures, trail};
}
