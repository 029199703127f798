// The bare numbers here are tones and proportions chosen by eye. Sizes are in texels, so that lines stay sharp.
#include "Assets/Modelling/Painter.h"

#include "Assets/Modelling/Noise.h"

namespace Assets {
namespace {

constexpr vector3 kWhite = vector3::all(1.0f);
/// Team colours are multiplied into this.
constexpr vector3 kPrimer = vector3::all(0.9f);

/// The rectangle of plating that a texel lies in.
struct Panel {
    int x = 0;  ///< the texel's place in it
    int y = 0;
    int width = 0;
    int height = 0;
    std::uint32_t seed = 0;

    // Strict on all sides: with a width of 12 and a margin of 2, x may run from 3 to 9.
    bool inside(int margin) const { return x > margin && y > margin && x < width - margin && y < height - margin; }
};

/// Lays courses of large plates like bricks, and cuts each one up at random.
Panel panelAt(const Texel& texel, int width, int height, int cuts) {
    constexpr int kFarFromZero = 1 << 14, kNarrowest = 5;
    // Division and remainder round towards zero, so the shift keeps negative places regular: with
    // a width of 24, -1 becomes 23 and not -1.
    const int x = texel.across + kFarFromZero * width;
    const std::uint32_t course = scramble(texel.seed, x / width);
    // Courses whose hash is odd are shifted by half a plate, so that the joints do not line up.
    const int y = texel.along + kFarFromZero + static_cast<int>(course % 2) * height / 2;
    Panel panel{x % width, y % height, width, height, scramble(course, y / height)};

    // Each decision comes from the panel's seed, so all texels of a plate agree on the cuts
    // without any stored layout. With a size of 24 and a draw of 0.5 the cut is at 12; a texel at
    // 15 then lies at 3 in a piece of 12.
    for (int cut = 0; cut < cuts && chance(panel.seed, 0) < 0.8f; ++cut) {
        const bool lengthwise = float(panel.width) * (1.0f + chance(panel.seed, 1)) > float(panel.height);
        int& place = lengthwise ? panel.x : panel.y;
        int& size = lengthwise ? panel.width : panel.height;
        const int at = static_cast<int>(float(size) * (0.3f + 0.4f * chance(panel.seed, 2)));
        if (std::min(at, size - at) < kNarrowest)
            break;
        const bool beyond = place >= at;
        // The two pieces get different seeds, and so differ in later cuts, tone and features.
        panel.seed = scramble(panel.seed, beyond ? 3 : 4);
        place -= beyond ? at : 0;
        size = beyond ? size - at : at;
    }
    return panel;
}

// Both shares stay 0, so neither team colour tints the result.
Paint matt(const vector3& colour, const vector3& glow = {}) {
    return {{colour, 0.0f}, {glow, 0.0f}};
}

}  // namespace

// Keeps references to the design and its livery, so the design has to outlive the painter. The
// occlusion is measured on the model at rest, which is the space a texel's position must be in.
Painter::Painter(const Design& design, float texelsPerUnit)
    : m_design(design), m_livery(design.livery), m_occlusion(design.patchesAtRest()), m_texelsPerUnit(texelsPerUnit) {}

Paint Painter::paint(const Texel& texel) const {
    // Rock uses both textures as complete looks and does its own shading, so markings and
    // weathering must not touch it.
    if (texel.surface == Surface::Rock)
        return paintRock(texel);

    Paint result = paintSurface(texel.surface, texel);
    if (texel.surface == Surface::Hull) {
        // Later markings cover earlier ones. The team shares are blended along with the colours,
        // so they fade at a marking's border too.
        for (const Marking& marking : m_design.markings) {
            if (const float share = coverage(marking, texel.position); share > 0.0f) {
                const Paint over = paintSurface(marking.surface, texel);
                result = {vector4::lerp(result.first, over.first, share),
                          vector4::lerp(result.second, over.second, share)};
            }
        }
    }
    // Dims the paint alone; the team share and the glow keep their strength.
    result.first = {result.first.xyz() * weathering(texel), result.first.w};
    return result;
}

Paint Painter::paintSurface(Surface surface, const Texel& texel) const {
    switch (surface) {
    case Surface::Trim: return matt(m_livery.trim * plating(texel));
    case Surface::Team: return {{kPrimer * plating(texel), 1.0f}, {}};
    case Surface::Stripe: return {{kPrimer * plating(texel), 0.0f}, {{}, 1.0f}};
    case Surface::Windows: return paintWindows(texel);
    case Surface::Machine: return paintMachine(texel);
    case Surface::Glass:
        return matt(vector3(0.04f, 0.07f, 0.1f), m_livery.light * (0.1f + 0.3f * square(saturate(texel.normal.z))));
    case Surface::Light:
        return matt(m_livery.machine,
                    vector3::lerp(m_livery.light, kWhite, 0.35f * smoothStep(0.5f, 3.0f, texel.toEdge)));
    case Surface::Bay: return paintBay(texel);
    default: return matt(m_livery.hull * plating(texel));
    }
}

/// How light a texel of plating is: seams, plates of differing age, hatches and vents.
float Painter::plating(const Texel& texel) const {
    const Panel panel = panelAt(texel, 24, 52, 3);
    // The draw is centred on 0.6, so plates darken more than they brighten: a patchwork of 0.1
    // gives 0.88 to 1.08.
    float tone = 1.0f + m_livery.patchwork * (chance(panel.seed, 5) - 0.6f) * 2.0f;
    // Seams are drawn on the low sides only. The neighbouring plate supplies the others, which
    // keeps a seam one texel wide.
    if (panel.x == 0 || panel.y == 0)
        return tone * 0.68f;
    if (panel.x == 1 || panel.y == 1)
        tone *= 1.05f;

    // One draw picks the feature, so a plate gets one at most. The pair of inside() tests below
    // leaves a ring one texel wide.
    const float feature = chance(panel.seed, 6);
    const bool small = panel.width * panel.height < 260;
    if (small && feature < 0.1f && panel.inside(2))
        tone *= panel.y % 2 == 0 ? 0.4f : 0.8f;
    else if (small && feature > 0.88f && panel.inside(2) && !panel.inside(3))
        tone *= 0.75f;
    else if (feature > 0.4f && feature < 0.55f && panel.x == 3 && panel.y > 2 && panel.y < 7)
        tone *= 0.5f;
    return tone;
}

/// Grime that streaks along the hull, bright worn creases, and shadow in the corners.
float Painter::weathering(const Texel& texel) const {
    // The smaller factor stretches the grime along z: features are about 11 texels across and 56
    // long.
    const vector3 streak = texel.position.scaled({0.09f, 0.09f, 0.018f}) * m_texelsPerUnit;
    const float grime = 1.0f - m_livery.wear * smoothStep(0.35f, 0.85f, noise(streak, 2));
    // The limits are reversed, so brightness falls with distance: full up to 0.4 texels from the
    // crease, gone from 1.6.
    const float crease = 1.0f + (0.12f + 0.6f * m_livery.wear) * smoothStep(1.6f, 0.4f, texel.toEdge);
    return grime * crease * (1.0f - 0.6f * m_occlusion.at(texel.position, texel.normal));
}

Paint Painter::paintWindows(const Texel& texel) const {
    const Panel deck = panelAt(texel, 4, 18, 0);
    const bool pane = deck.x == 2 && deck.y % 3 != 0 && texel.toEdge > 1.0f;
    // A whole deck may be dark, and then single windows in a lit one, which leaves about half of
    // them lit. Keys 0, 1 to 6 and 9 to 14 keep the draws for deck, window and brightness apart.
    const bool lit = chance(deck.seed, 0) < 0.7f && chance(deck.seed, 1 + deck.y / 3) < 0.75f;
    const vector3 wall = m_livery.machine * (deck.x == 0 ? 1.25f : 0.9f);
    if (!pane)
        return matt(wall);
    return matt(wall * 0.4f, lit ? m_livery.windows * (0.55f + 0.45f * chance(deck.seed, 9 + deck.y / 3)) : vector3());
}

Paint Painter::paintMachine(const Texel& texel) const {
    const Panel block = panelAt(texel, 12, 22, 2);
    float tone = 0.75f + 0.7f * chance(block.seed, 5);
    // Picks one look per block. Lamps need a kind above 0.9, so they sit on blocks without ribs or
    // grading.
    const float kind = chance(block.seed, 6);
    if (block.x == 0 || block.y == 0)
        tone *= 0.5f;
    else if (kind < 0.35f)
        tone *= block.y % 2 == 0 ? 0.65f : 1.2f;
    else if (kind < 0.6f)
        tone *= 0.7f + 0.3f * float(block.x % 3);
    const bool lamp = kind > 0.9f && block.x == 2 && (block.y == 2 || block.y == 3);
    return matt(m_livery.machine * tone, lamp ? m_livery.light : vector3());
}

Paint Painter::paintBay(const Texel& texel) const {
    const Panel frame = panelAt(texel, 7, 10, 0);
    const float rib = frame.x == 0 || frame.y == 0 ? 0.55f : 0.85f + 0.15f * chance(frame.seed, 0);
    // Glow falls from 0.76 at the edge to 0.16 at 12 texels inside; at 6 texels it is 0.31.
    const float spill = 0.16f + 0.6f * square(smoothStep(12.0f, 0.0f, texel.toEdge));
    return matt(m_livery.machine * rib, vector3::lerp(m_livery.light, m_livery.windows, 0.25f) * (spill * rib));
}

/// The livery's hull and trim are two kinds of stone, and its light is the ore.
Paint Painter::paintRock(const Texel& texel) const {
    const vector3 at = texel.position * m_texelsPerUnit;
    const vector3 mixed = vector3::lerp(m_livery.hull, m_livery.trim, smoothStep(0.35f, 0.65f, noise(at * 0.05f, 3)));
    // The difference between two points a texel apart on each axis acts as a slope, lighting the
    // stone from one fixed side.
    const float relief = noise(at * 0.2f, 3) - noise((at + vector3::all(1.0f)) * 0.2f, 3);
    const vector3 stone = mixed * (1.1f + 1.9f * relief) * (1.0f - 0.7f * m_occlusion.at(texel.position, texel.normal));
    // Ore lies where the noise crosses 0.5, which gives thin lines, and the second noise confines
    // them to patches. The added offsets keep both from following the noise used for the stone.
    const float vein = smoothStep(0.03f, 0.005f, std::abs(noise(at * 0.07f + kWhite * 7.0f, 3) - 0.5f)) *
                       smoothStep(0.45f, 0.7f, noise(at * 0.04f + kWhite * 3.0f));
    // The second look is the same stone in grey, with the ore replaced by a darker scar: 0.8 of
    // the luminance falls to 0.3 in a full vein.
    return {{vector3::lerp(stone, m_livery.light, vein), 1.0f},
            {vector3::all(stone.luminance() * (0.8f - 0.5f * vein)), 1.0f}};
}

float Painter::coverage(const Marking& marking, const vector3& position) const {
    vector3 at{std::abs(position.x), position.y, position.z};
    // Moving the point one way equals moving the box the other: a sweep of 0.5 per x shifts the
    // box by 2 towards negative z at x = 4.
    at.z += marking.sweep.dot({at.x, at.y});
    vector3 depth = at - marking.box.min;
    depth.minComponents(marking.box.max - at);
    // The nearest face decides. Half a texel on either side of it blends, so a point a quarter of
    // a texel inside gets 0.75.
    return saturate(std::min({depth.x, depth.y, depth.z}) * m_texelsPerUnit + 0.5f);
}

Image paintThruster(const Livery& livery, float throttle) {
    constexpr int kSize = 32;
    Image image(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Measured from texel centres: 0 in the middle, 1 at the middle of a side and about
            // 1.37 in the corners, where the fade has not yet reached zero.
            const float out =
                (vector2(float(x) + 0.5f, float(y) + 0.5f) * (2.0f / kSize) - vector2(1.0f, 1.0f)).length();
            const float rings = 0.85f + 0.15f * Math::cos(out * 16.0f);
            // Throttle both whitens the core and raises the brightness, from a factor of 0.5 at
            // rest to 1.2 at full.
            const vector3 colour = vector3::lerp(livery.light, kWhite, smoothStep(0.85f, 0.15f, out) * throttle);
            image.set(x, y, {colour * (rings * smoothStep(1.7f, 0.3f, out) * (0.5f + 0.7f * throttle)), 0.0f});
        }
    }
    return image;
}

}  // namespace Assets
