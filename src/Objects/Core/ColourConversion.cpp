/*
 * Converts colours between red, green and blue and the two spaces that work by hue. RGBToHLS and
 * RGBToHSV both start from the darkest and brightest channels and share hueOf for the hue, except
 * that a grey gets kNoHue. The ways back test for zero saturation first, so the kNoHue of a grey
 * is not used as an angle.
 */
#include "Objects/Core/ColourConversion.h"

#include "Math/Vector.h"

#include <algorithm>

namespace {

constexpr int kSectors = 6;
constexpr float kSector = 1.0f / kSectors;
constexpr float kThird = 1.0f / 3.0f;

/// For a colour that is not a grey.
float hueOf(float red, float green, float blue, float brightest, float spread) {
    // The brightest channel picks the centre, red at 0, green at 2 or blue at 4 sectors, and the
    // other two move the hue up to one sector either way. The spread must not be zero.
    const float sectors = red == brightest     ? (green - blue) / spread
                          : green == brightest ? (blue - red) / spread + 2.0f
                                               : (red - green) / spread + 4.0f;
    const float hue = sectors / kSectors;
    // Reds that lean towards blue come out negative: (1, 0, 0.5) gives -0.5 sectors, or -0.083,
    // which wraps to 0.917.
    return hue < 0.0f ? hue + 1.0f : hue;
}

}  // namespace

float HLSConversion::colHLSValue(float darkest, float brightest, float hue) {
    // HLSToRGB shifts the hue by a third for red and blue, so it can leave the circle: red at hue
    // 0.9 asks for 1.233, which wraps to 0.233 and gets the brightest value.
    if (hue > 1.0f)
        hue -= 1.0f;
    else if (hue < 0.0f)
        hue += 1.0f;

    if (hue < kSector)
        return darkest + (brightest - darkest) * hue / kSector;
    if (hue < 0.5f)
        return brightest;
    if (hue < 2.0f * kThird)
        return darkest + (brightest - darkest) * (2.0f * kThird - hue) / kSector;
    return darkest;
}

void HLSConversion::HLSToRGB(float hue, float lightness, float saturation, float& red, float& green, float& blue) {
    if (saturation == 0.0f) {
        red = green = blue = lightness;
        return;
    }
    // The darkest value mirrors the brightest around the lightness: lightness 0.25 and saturation
    // 0.5 give 0.375 and 0.125.
    const float brightest =
        lightness < 0.5f ? lightness * (1.0f + saturation) : lightness + saturation - lightness * saturation;
    const float darkest = 2.0f * lightness - brightest;
    red = colHLSValue(darkest, brightest, hue + kThird);
    green = colHLSValue(darkest, brightest, hue);
    blue = colHLSValue(darkest, brightest, hue - kThird);
}

void HLSConversion::RGBToHLS(float red, float green, float blue, float& hue, float& lightness, float& saturation) {
    const auto [darkest, brightest] = std::minmax({red, green, blue});
    const float spread = brightest - darkest;
    lightness = (brightest + darkest) / 2.0f;
    if (spread == 0.0f) {
        saturation = 0.0f;
        hue = kNoHue;
        return;
    }
    saturation = spread / (lightness < 0.5f ? brightest + darkest : 2.0f - brightest - darkest);
    hue = hueOf(red, green, blue, brightest, spread);
}

void HSVConversion::HSVToRGB(float hue, float saturation, float value, float& red, float& green, float& blue) {
    if (saturation == 0.0f) {
        red = green = blue = value;
        return;
    }
    // Hue 1 is the same red as hue 0, but would land in sector 6, past the end of the table.
    const float position = hue == 1.0f ? 0.0f : hue * kSectors;
    const int sector = floorToInt(position);
    if (sector < 0 || sector >= kSectors)
        return;

    // In each sector one channel holds the value, one is low and one moves between them. Hue 0.25
    // is position 1.5, so in sector 1 red has fallen halfway.
    const float fraction = position - static_cast<float>(sector);
    const float low = value * (1.0f - saturation);
    const float falling = value * (1.0f - saturation * fraction);
    const float rising = value * (1.0f - saturation * (1.0f - fraction));
    const vector3 bySector[kSectors] = {{value, rising, low},  {falling, value, low}, {low, value, rising},
                                        {low, falling, value}, {rising, low, value},  {value, low, falling}};
    red = bySector[sector].x;
    green = bySector[sector].y;
    blue = bySector[sector].z;
}

void HSVConversion::RGBToHSV(float red, float green, float blue, float& hue, float& saturation, float& value) {
    const auto [darkest, brightest] = std::minmax({red, green, blue});
    const float spread = brightest - darkest;
    value = brightest;
    // Black would divide by zero, so it counts as a grey.
    saturation = brightest == 0.0f ? 0.0f : spread / brightest;
    hue = saturation == 0.0f ? kNoHue : hueOf(red, green, blue, brightest, spread);
}
