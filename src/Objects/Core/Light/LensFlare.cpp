/*
 * Loads a lens flare from a data script and draws it as a row of sprites on the line through the
 * light and the middle of the view. load reads the timings and the hotspots, and readHotspot also
 * tracks the range of offsets. The caller keeps the fade state: it passes it to advanceFade to
 * move it on, and then to draw. nearnessToLight ties the two together, choosing for each sprite a
 * blend of the near and far fade values.
 */
#include "Objects/Core/Light/LensFlare.h"

#include "Debug/Debug.h"
#include "Lumenor/RenderScope.h"
#include "Objects/Texture/Texture.h"
#include "Objects/Texture/TextureRegistry.h"
#include "Orvask/FilePath.h"
#include "Platform/WindowInterface.h"
#include "Scriptory/Scriptory.h"

#include <array>

namespace {

/// From the middle of a sprite of scale 1 to its corners, in view widths.
constexpr float kSpriteRadius = 0.125f;
constexpr vector2 kViewCentre{0.5f, 0.5f};

float clampToUnit(float value) {
    return clampRef(value, 0.0f, 1.0f);
}

void fadeTowards(float& value, bool visible, float duration, float dt) {
    // Shorter durations jump straight to the goal, which also keeps zero out of the division.
    constexpr float kShortestFade = 0.001f;
    const float goal = visible ? 1.0f : 0.0f;
    if (value != goal)
        value = duration > kShortestFade ? clampToUnit(value + (visible ? dt : -dt) / duration) : goal;
}

void drawSprite(const rndTable& gl, const vector2& centre, float radius, float angle) {
    const float aspect = WindowInterface::i()->getAspectRatio();
    vector2 spoke(Math::cos(angle) * radius, Math::sin(angle) * radius);

    constexpr std::array<vector2, 4> kTexCoords{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    std::array<FatVertex, kTexCoords.size()> corners;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        // Positions are fractions of the view, so the vertical part is multiplied by the aspect
        // ratio to keep the sprite square on the screen.
        corners[i].position = {centre.x + spoke.x, centre.y + spoke.y * aspect, 0.0f, 1.0f};
        corners[i].uv[0] = kTexCoords[i];
        // A quarter turn clockwise to the next corner. At angle 0 the corners lie right, below,
        // left and above, so the sprite stands on its point.
        spoke = {spoke.y, -spoke.x};
    }
    gl.drawImmediate(PrimitiveType::Quads, corners.size(), corners.data(),
                     VertexComponent::Position2D | VertexComponent::TexCoord0);
}

}  // namespace

LensFlare::~LensFlare() = default;

// Gives null if the script does not load or has no hotspots section. A flare whose hotspots were
// all dropped is still returned, and draws nothing.
std::unique_ptr<LensFlare> LensFlare::load(const std::string& name) {
    const std::string path = FilePath::MakePath("data", "effect/lensflare", name, "flare");
    Scriptory script{{}, Scriptory::kDataBudget};
    if (!script.LoadFile(path)) {
        dbTracef("Error: could not load lens flare (%s)", path.c_str());
        return nullptr;
    }

    auto flare = std::make_unique<LensFlare>();
    // The times are taken only when all four are there: two for fading in, then two for fading
    // out. Otherwise the flare keeps its defaults.
    if (std::array<float, 4> times{}; script.GetFloatArray("fadetimes", times) == times.size()) {
        flare->m_fadeInTimes = {times[0], times[1]};
        flare->m_fadeOutTimes = {times[2], times[3]};
    }
    script.Get("washoutColour", flare->m_washoutColour);
    script.Get("washoutStrength", flare->m_washoutStrength);

    const auto hotspots = script.Enter("hotspots");
    if (!hotspots)
        return nullptr;
    for (const Scriptory::Entry& entry : script.Entries()) {
        const auto hotspot = script.Enter(entry.key);
        // Ends the reading but keeps the hotspots read so far.
        if (!hotspot)
            break;
        flare->readHotspot(script);
    }
    return flare;
}

void LensFlare::readHotspot(const Scriptory& script) {
    LensFlareHotspot hotspot;
    hotspot.m_texture.reset(TextureRegistry::i()->find(script.GetOr("texture", "").c_str(), true, true, false, "def"));
    // Leaves before the offsets are compared, so a hotspot without a texture does not widen the
    // range either.
    if (!hotspot.m_texture)
        return;
    script.Get("offset", hotspot.m_offset);
    script.Get("scale", hotspot.m_scale);
    script.Get("rotation", hotspot.m_rotation);
    script.Get("colour", hotspot.m_colour);

    // The range is kept within 0 to 1, though the hotspot keeps its own offset: an offset of 1.5
    // raises the maximum to 1 at most.
    if (hotspot.m_offset > m_maxOffset)
        m_maxOffset = clampToUnit(hotspot.m_offset);
    if (hotspot.m_offset < m_minOffset)
        m_minOffset = clampToUnit(hotspot.m_offset);
    m_hotspots.push_back(std::move(hotspot));
}

// Both parts share one goal but run at their own speeds, so one end of the flare can appear or
// vanish before the other.
void LensFlare::advanceFade(LensFlareFade& fade, bool visible, float dt) const {
    const LensFlareFade& times = visible ? m_fadeInTimes : m_fadeOutTimes;
    fadeTowards(fade.nearLight, visible, times.nearLight, dt);
    fadeTowards(fade.farFromLight, visible, times.farFromLight, dt);
}

float LensFlare::nearnessToLight(const LensFlareHotspot& hotspot) const {
    // A lone hotspot has no range to be measured in, so offsets from -1 to 1 are mapped to 0 to 1;
    // an offset of 0 gives 0.5.
    if (m_hotspots.size() == 1)
        return clampToUnit((hotspot.m_offset + 1.0f) * 0.5f);
    const float span = m_maxOffset - m_minOffset;
    // With a range of 0 to 0.8, an offset of 0.2 gives 0.25. An empty range counts as near the
    // light.
    return span > 0.0f ? clampToUnit((hotspot.m_offset - m_minOffset) / span) : 1.0f;
}

void LensFlare::draw(const rndTable& gl, const vector2& position, const LensFlareFade& fade, float opacity,
                     float size) const {
    const vector2 toCentre = kViewCentre - position;
    // Fades the flare as the light leaves the middle: 1 at the centre, about 0.29 in a corner of
    // the view.
    const float closeness = 1.0f - toCentre.length();
    const float lineAngle = Math::atan2(toCentre.y, toCentre.x);

    // Sets the colour to what it already is, so that the scope can put it back after the loop has
    // changed it.
    const ScopedColour keptColour(gl, gl.getColour());
    for (const LensFlareHotspot& hotspot : m_hotspots) {
        const float faded = lerpFloat(fade.farFromLight, fade.nearLight, nearnessToLight(hotspot));
        hotspot.m_texture->bind();
        gl.setColour({hotspot.m_colour.xyz(), faded * closeness * opacity * hotspot.m_colour.w});
        // Offset 1 is on the light, 0 in the middle, and negative ones lie beyond it. For a light
        // at (0.8, 0.5), offset -0.5 lands at (0.35, 0.5). The rotation is a factor on the line's
        // angle: 0 keeps the sprite still, 1 turns it with the line.
        drawSprite(gl, kViewCentre - toCentre * hotspot.m_offset, hotspot.m_scale * kSpriteRadius * size,
                   hotspot.m_rotation * lineAngle);
    }
}
