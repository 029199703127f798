/*
 * Finds or makes the textures that a TeamColour is drawn with, and the colour its trails count as.
 * The getters at the end go through texturesOf(), which builds the whole set on the first request
 * and afterwards returns the one the colour holds. A trail texture comes from the registry by name
 * or, failing that, is made from the trail colour, by tuned bands or from reference pictures. Both
 * methods work in hue, lightness and saturation, fill one row of texels and pass it to
 * uploadTrailTexture(). They read ITweak and the TextureRegistry, so both must exist before the
 * first request.
 */
#include "SimVis/TeamColourTextures.h"

#include "Debug/Debug.h"
#include "Objects/Core/ColourConversion.h"
#include "Objects/Texture/Image.h"
#include "Objects/Texture/Texture.h"
#include "Objects/Texture/TextureRegistry.h"
#include "Orvask/FilePath.h"
#include "Orvask/PathText.h"
#include "Platform/CmdLine.h"
#include "Rules/TeamColour.h"
#include "Sim/Setup/BadgeRef.h"
#include "Sim/Tuning/ITweak.h"
#include "Util/Text.h"

#include <algorithm>
#include <cmath>

namespace {

// The pictures are red, green, blue and alpha, a byte each.
constexpr int kBytesPerTexel = 4;
constexpr int kAlphaByte = 3;
constexpr std::uint8_t kOpaque = 255;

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
    // Only a colour with no hue can count as black here. A dark red keeps its hue and saturation
    // and is raised to the least lightness, as is a grey at or above the black limit.
    if (hls.x == kNoHue && hls.y < tuning.blackLimit)
        return fromHLS({tuning.blackTrailHue, tuning.blackTrailLum, tuning.blackTrailSat}, colour.w);
    return fromHLS({hls.x, tuning.trailColourLuminanceMin, hls.z}, colour.w);
}

// The factors work differently: x is added to the hue, while y and z multiply lightness and
// saturation. The alpha of the colour is dropped for 1.
vector4 bandColour(const vector4& colour, const vector3& factors) {
    const vector3 hls = toHLS(colour);
    // Taking off the floor wraps the hue into one turn: 0.9 + 0.3 gives 0.2, and 0.1 - 0.3 gives
    // 0.8. kNoHue is a marker and not an angle, so it passes through unshifted.
    const float hue = hls.x == kNoHue ? hls.x : hls.x + factors.x - std::floor(hls.x + factors.x);
    return fromHLS({hue, std::min(hls.y * factors.y, 1.0f), std::min(hls.z * factors.z, 1.0f)}, 1.0f);
}

/// From the trail's far end to the nozzle.
std::vector<std::uint8_t> gradientRow(const vector4& colour, int width) {
    const auto& tuning = ITweak::i()->engineTrailInfo;
    // Turns a band's time into a texel: 0.5 in a row of 101 gives 50. The clamp matters because
    // the result becomes an index into the row, and a tuned time may lie outside 0 to 1.
    const auto position = [&](int band) {
        return std::clamp(roundToInt(tuning.baseToTrailTime[band] * float(width - 1)), 0, width - 1);
    };
    std::vector<std::uint8_t> row(std::size_t(kBytesPerTexel * width));
    // Each step blends one stage into the next, so the last stage serves only as an end.
    for (int band = 0; band + 1 < tuning.StageCount; ++band) {
        const vector4 from = bandColour(colour, tuning.baseToTrailFactors[band]);
        const vector4 to = bandColour(colour, tuning.baseToTrailFactors[band + 1]);
        const int first = position(band);
        const int last = position(band + 1);
        // Both ends are included, so neighbouring bands share a texel, which gets the same colour
        // from either. Two stages on one texel would divide by zero but for the max() below.
        // Texels that no band covers stay zero.
        for (int x = first; x <= last; ++x) {
            const vector4 texel = vector4::lerp(from, to, float(x - first) / float(std::max(last - first, 1)));
            // The row is written backwards: with a width of 4, the texel for x = 0 lands at 3,
            // which puts the first stage at the nozzle's end.
            for (int channel = 0; channel < kBytesPerTexel; ++channel)
                row[kBytesPerTexel * (width - 1 - x) + channel] = toInt<std::uint8_t>(texel[channel] * 255.0f);
        }
    }
    return row;
}

// The colour varies only along the trail, so the one row is repeated for the full height.
CorePtr<Texture> uploadTrailTexture(int width, int height, const std::vector<std::uint8_t>& row) {
    std::vector<std::uint8_t> texels;
    texels.reserve(row.size() * std::size_t(height));
    for (int y = 0; y < height; ++y)
        texels.insert(texels.end(), row.begin(), row.end());
    TextureRegistry& registry = *TextureRegistry::i();
    CorePtr<Texture> texture(registry.createBlank(registry.genTextureName(), TextureTarget::Texture2D));
    texture->setTexture(0, TextureFormat::RGBA8888, 0, width, height, 0, texels.data(), TextureFilter::Linear, 0,
                        TextureWrap::Clamp);
    return texture;
}

/// The band method: from the tuning's hue, lightness and saturation factors.
CorePtr<Texture> makeBandTexture(const vector4& colour) {
    constexpr int kWidest = 2048;
    // At least one texel is needed, or the range that gradientRow() clamps to would end before it
    // starts.
    const int width = std::clamp(ITweak::i()->engineTrailInfo.trailTextureWidth, 1, kWidest);
    return uploadTrailTexture(width, 1, gradientRow(colour, width));
}

// The reference-image method: a picture of a trail of RefTextureColour, moved to the team's colour.
constexpr const char* kReferenceImage = "data:effect/trails/trailref.tga";
constexpr const char* kHueImage = "data:effect/trails/trailhuecolourize.tga";
constexpr const char* kHueShiftImage = "data:effect/trails/trailhueshift.tga";
constexpr int kReferenceRowsPerWidth = 8;

Image readReferenceImage(const char* path) {
    if (!FilePath::FileExists(path))
        dbFatalf("Error: missing trail colour reference image '%s'", path);
    // What is returned is RGBA8888, which pixelAt() relies on with its four bytes per texel.
    std::optional<Image> image = imageReadTargaFile(path);
    if (!image || image->format != TextureFormat::RGBA8888)
        dbFatalf("Error: invalid TGA trail colour reference image '%s'", path);
    return std::move(*image);
}

// The caller keeps x and y inside the picture. In one 100 wide, (3, 2) is texel 203 and starts at
// byte 812.
const std::uint8_t* pixelAt(const Image& image, int x, int y) {
    const std::size_t texel = std::size_t(y) * std::size_t(image.width()) + std::size_t(x);
    return &image.pixels()[std::size_t(kBytesPerTexel) * texel];
}

vector3 hlsOfPixel(const std::uint8_t* pixel) {
    return toHLS({pixel[0] / 255.0f, pixel[1] / 255.0f, pixel[2] / 255.0f, 1.0f});
}

/// One hue for each row of the picture, the last row first; the first becomes the team's own hue.
std::vector<float> hueTable(const Image& image, float hue) {
    const int rows = image.height();
    std::vector<float> table(std::size_t(rows), kNoHue);
    // Without a hue there is no column to read, so every entry keeps kNoHue.
    if (hue == kNoHue)
        return table;
    // The hue picks the column: 0.5 in a picture 256 wide gives 128. A hue of 1 would give 256,
    // one past the end, and is held to 255.
    const int column = std::min(int(float(image.width()) * hue), image.width() - 1);
    for (int row = 0; row < rows; ++row)
        table[std::size_t(rows - 1 - row)] = hlsOfPixel(pixelAt(image, column, row)).x;
    // Makes small shifts start from the team's exact hue, which is also what lookUpTrailHue()
    // answers for a shift of 0, so there is no jump between them.
    table.front() = hue;
    return table;
}

// Takes off or adds one correction: -0.2 becomes 0.8, 1.2 becomes 0.2 and 2.5 becomes 0.5. Exactly
// 1 stays 1.
float intoHueRange(float hue) {
    if (hue < 0.0f)
        return hue + 1.0f;
    if (hue > 2.0f)
        return hue - 2.0f;
    return hue > 1.0f ? hue - 1.0f : hue;
}

}  // namespace

/// Between the table's hues, the shorter way round the circle.
float lookUpTrailHue(const std::vector<float>& table, float hue, float shift) {
    constexpr float kLeastSpan = 0.001f;
    constexpr float kBelowOne = 0.9999f;
    // This stands when the shift is 0 or less, or the table has fewer than two entries to blend.
    float result = hue;
    if (table.size() >= 2 && shift >= 1.0f) {
        result = table.back();
    } else if (table.size() >= 2 && shift > 0.0f) {
        const auto last = float(table.size() - 1);
        // The factor just below 1 keeps `entry` short of the last index, so that entry + 1 exists.
        // With five entries and a shift of 0.5, 4 * 0.5 * 0.9999 gives entry 1, which starts at
        // 0.25 and spans 0.25. The blend is then complete and yields entry 2, the same hue as
        // starting from there.
        const auto entry = static_cast<std::size_t>(last * shift * kBelowOne);
        const float start = float(entry) / last;
        const float span = float(entry + 1) / last - start;
        // Entries lying too close together are not divided by their span, and the result stays
        // `hue`.
        if (span > kLeastSpan) {
            const float from = table[entry];
            float to = table[entry + 1];
            if (std::abs(to - from) > std::abs(to + 1.0f - from))
                to += 1.0f;
            result = (shift - start) / span * (to - from) + from;
        }
    }
    return intoHueRange(result);
}

namespace {

struct TrailTexture {
    CorePtr<Texture> texture;
    vector4 effectiveColour;
};

TrailTexture makeReferenceTexture(const vector4& colour) {
    const auto& tuning = ITweak::i()->engineTrailInfo;
    const vector3 team = toHLS(colour);
    const Image reference = readReferenceImage(kReferenceImage);
    const std::vector<float> hues = hueTable(readReferenceImage(kHueImage), team.x);
    vector4 effective = colour;
    // The trail counts as having the hue at the far end of the table, at half lightness and full
    // saturation. A colour without a hue is kept as it is.
    if (team.x != kNoHue)
        effective = fromHLS({hues.back(), 0.5f, 1.0f}, 1.0f);

    // This picture is optional. Without it each shift is 0, and the whole trail takes the team's
    // hue.
    std::optional<Image> shifts;
    if (FilePath::FileExists(kHueShiftImage)) {
        shifts = readReferenceImage(kHueShiftImage);
        // Both pictures are read at the same x below, so their widths must agree.
        if (shifts->width() != reference.width())
            dbFatalf("Error: width of the '%s' doesn't match the width of '%s'\n", kReferenceImage, kHueShiftImage);
    }

    // The reference is carried over by ratio to the colour it was painted in. Where that has a
    // lightness of 0.5 and a texel 0.25, a team lightness of 0.6 gives 0.3. Saturation works
    // alike, up to the tuned limit.
    const vector3 painted = toHLS(tuning.refTextureColour);
    // A painted colour of no lightness or saturation gives a share of 0 rather than a division by
    // zero.
    const auto share = [](float value, float of) { return of != 0.0f ? value / of : 0.0f; };
    const int width = reference.width();
    std::vector<std::uint8_t> row(std::size_t(kBytesPerTexel * width));
    for (int x = 0; x < width; ++x) {
        const vector3 texel = hlsOfPixel(pixelAt(reference, x, 0));
        // The shift is the red byte of the top row alone, so 255 means the far end of the hue
        // table.
        const float shift = shifts ? pixelAt(*shifts, x, 0)[0] / 255.0f : 0.0f;
        const vector4 rgb =
            fromHLS({lookUpTrailHue(hues, team.x, shift), std::clamp(share(texel.y, painted.y) * team.y, 0.0f, 1.0f),
                     std::clamp(share(texel.z, painted.z) * team.z, 0.0f, tuning.trailSaturationLimit)},
                    1.0f);
        for (int channel = 0; channel < kAlphaByte; ++channel)
            row[std::size_t(kBytesPerTexel * x + channel)] =
                toInt<std::uint8_t>(std::clamp(rgb[channel], 0.0f, 1.0f) * 255.0f);
        row[std::size_t(kBytesPerTexel * x + kAlphaByte)] = kOpaque;
    }
    // A width of 256 gives 32 rows. Widths below 8 would divide to 0, so one row is the least.
    const int height = std::max(width / kReferenceRowsPerWidth, 1);

    // For debugging, the uploaded picture is also written to a file named after the team's colour.
    // A failed write is only traced, and the texture is made regardless.
    if (CmdLine::Exist("trailDebug")) {
        // The remainder keeps the number in the name below 256: 0.5 gives 127, and a channel of
        // 1.5 gives 382, then 126.
        const auto byte = [&](int channel) { return int(std::trunc(255.0f * colour[channel])) % 256; };
        const std::string path = strFormat("log:trailCol[%d][%d][%d].tga", byte(0), byte(1), byte(2));
        std::vector<std::uint8_t> texels;
        for (int y = 0; y < height; ++y)
            texels.insert(texels.end(), row.begin(), row.end());
        if (!imageWriteTargaFile(path, width, height, texels.data()))
            dbTracef("Could not write %s", path.c_str());
    }
    return {uploadTrailTexture(width, height, row), effective};
}

TrailTexture makeTrailTexture(const vector4& colour) {
    if (ITweak::i()->engineTrailInfo.useRefTexture)
        return makeReferenceTexture(colour);
    return {makeBandTexture(colour), brightEnough(colour)};
}

/// A badge is a plain file in one of the badge folders, since the name may be a peer's or a saved game's.
CorePtr<Texture> findBadge(const std::string& name) {
    BadgeRef badge;
    badge.setFromPath(name);
    // The name must survive the trip through BadgeRef unchanged, apart from case and the direction
    // of slashes. A name that BadgeRef alters is not looked up at all, and the built-in badge is
    // used.
    const bool plain = !name.empty() && strEqualNoCase(PathText::withForwardSlashes(badge.getPath()),
                                                       PathText::withForwardSlashes(name));
    // The name as given is tried first, then with each extension in this order, and the first
    // texture found wins.
    for (const char* extension : {"", ".tga", ".rot", ".dds"}) {
        if (!plain)
            break;
        if (Texture* texture = TextureRegistry::i()->find(name + extension))
            return CorePtr<Texture>(texture);
    }
    return CorePtr<Texture>(TextureRegistry::i()->find(BadgeRef().getPath()));
}

}  // namespace

// The set is shared as one object, so a pointer to one of its textures can keep all of it alive.
struct TeamColour::Textures {
    CorePtr<Texture> badge;
    CorePtr<Texture> trail;
    vector4 effectiveTrailColour;
};

namespace {

const TeamColour::Textures& texturesOf(const TeamColour& colour) {
    // A reference to the colour's own pointer, so that assigning to it below fills the cache even
    // though the colour is const.
    std::shared_ptr<TeamColour::Textures>& textures = colour.getTextures();
    if (textures)
        return *textures;
    // The brightened colour stands when a named trail texture is found. A texture made below
    // brings its own effective colour, which replaces it.
    textures = std::make_shared<TeamColour::Textures>(
        TeamColour::Textures{findBadge(colour.getBadgeTextureName()), nullptr, brightEnough(colour.getTrailColour())});
    if (const std::string& name = colour.getTrailTextureName(); !name.empty()) {
        textures->trail.reset(TextureRegistry::i()->find(name));
        // A name that cannot be found is no failure: after the warning the trail is made from the
        // colour, as if no name had been set.
        if (!textures->trail)
            dbWarningf("Warning: trail colour texture '%s' could not be loaded.\n", name.c_str());
    }
    if (!textures->trail) {
        TrailTexture made = makeTrailTexture(colour.getTrailColour());
        textures->trail = std::move(made.texture);
        textures->effectiveTrailColour = made.effectiveColour;
    }
    return *textures;
}

}  // namespace

vector4 getEffectiveTrailColour(const TeamColour& colour) {
    return texturesOf(colour).effectiveTrailColour;
}

// The plain pointer does not keep the set alive, unlike what getTrailTexture() returns.
const Texture* getBadgeTexture(const TeamColour& colour) {
    return texturesOf(colour).badge.get();
}

std::shared_ptr<const Texture> getTrailTexture(const TeamColour& colour) {
    // Has to come before getTextures() below, because this call is what fills the set on a first
    // request.
    const Texture* trail = texturesOf(colour).trail.get();
    // The result points at the trail but shares ownership of the whole set, so the texture
    // outlives the colour's own hold on it.
    return {colour.getTextures(), trail};
}
