// Colours by hue. Every quantity runs from 0 to 1, the hue as a fraction of the circle starting at red.
#pragma once

/// The hue of a grey.
inline constexpr float kNoHue = -1.0f;

/// Hue, lightness and saturation: the space in which team and engine colours are shifted.
class HLSConversion {
public:
    static void HLSToRGB(float hue, float lightness, float saturation, float& red, float& green, float& blue);
    static void RGBToHLS(float red, float green, float blue, float& hue, float& lightness, float& saturation);

    /// One channel, between its darkest and brightest values. The hue may be up to one turn out of range.
    static float colHLSValue(float darkest, float brightest, float hue);
};

/// Hue, saturation and value: the space of the colour picker.
class HSVConversion {
public:
    /// A hue out of range leaves the results untouched, unless the colour is a grey.
    static void HSVToRGB(float hue, float saturation, float value, float& red, float& green, float& blue);
    static void RGBToHSV(float red, float green, float blue, float& hue, float& saturation, float& value);
};
