/*
 * Serves a fixed set of badge images as files that exist only in memory. A name is looked up in
 * kBadges, whose entry holds a colour and a function telling whether a point lies inside the
 * emblem. Each successful open samples that function over the pixel grid, writes the result as a
 * Targa image and hands it out as a stream. Both opening and the file type query use findBadge, so
 * they agree on which names exist.
 */
#include "App/Data/BuiltinSource.h"

#include "Orvask/RamStream.h"
#include "Util/Text.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBadgeSize = 64;
constexpr int kSamplesPerSide = 4;

/// A one-colour emblem, drawn over x and y from -1 to 1 with y upward.
struct Badge {
    std::string_view name;
    std::uint8_t red, green, blue;
    bool (*covers)(float x, float y);
};

bool disc(float x, float y, float radius) {
    return x * x + y * y < radius * radius;
}
bool ring(float x, float y, float inner, float outer) {
    return disc(x, y, outer) && !disc(x, y, inner);
}
bool diamond(float x, float y, float radius) {
    return std::abs(x) + std::abs(y) < radius;
}
// A bent stripe that peaks at the tip, sinks by 0.7 per unit of x and reaches 0.14 up and down
// from its middle. With the tip at 0.72, it covers y from 0.23 to 0.51 at x = 0.5.
bool chevron(float x, float y, float tip) {
    return std::abs(x) < 0.75f && std::abs(y - tip + 0.7f * std::abs(x)) < 0.14f;
}
// The sides curve inward, and the points reach size squared along the axes: 1.05 gives about 1.10,
// so the image edge clips them slightly.
bool star(float x, float y, float size) {
    return std::sqrt(std::abs(x)) + std::sqrt(std::abs(y)) < size;
}
// Flat sides stand left and right at the radius, with corners at top and bottom at radius / 0.866:
// a radius of 0.8 reaches about 0.92.
bool hexagon(float x, float y, float radius) {
    return std::abs(x) < radius && 0.5f * std::abs(x) + 0.866f * std::abs(y) < radius;
}
// The tip is at y = 0.9 and the notch at -0.3; the two edges meet at x = 0.75 either side, y =
// -0.825.
bool arrowhead(float x, float y) {
    return y < 0.9f - 2.3f * std::abs(x) && y > -0.3f - 0.7f * std::abs(x);
}

constexpr Badge kBadges[] = {
    {"badges/default.tga", 240, 240, 240,
     [](float x, float y) { return ring(x, y, 0.74f, 0.92f) || diamond(x, y, 0.5f); }},
    {"badges/0.tga", 255, 205, 70,
     [](float x, float y) { return chevron(x, y, 0.72f) || chevron(x, y, 0.27f) || chevron(x, y, -0.18f); }},
    {"badges/1.tga", 130, 200, 255, [](float x, float y) { return star(x, y, 1.05f) && !disc(x, y, 0.12f); }},
    {"badges/2.tga", 225, 225, 255,
     [](float x, float y) { return (disc(x, y, 0.88f) && !disc(x, y - 0.3f, 0.72f)) || diamond(x, y - 0.3f, 0.3f); }},
    {"badges/3.tga", 120, 230, 150,
     [](float x, float y) { return (hexagon(x, y, 0.8f) && !hexagon(x, y, 0.6f)) || hexagon(x, y, 0.3f); }},
    {"badges/4.tga", 255, 110, 90, [](float x, float y) { return arrowhead(x, y) && std::abs(x) > 0.05f; }},
    {"badges/5.tga", 255, 165, 80,
     [](float x, float y) { return disc(x, y, 0.48f) || ring(x, 3.0f * (y - 0.3f * x), 0.72f, 0.96f); }},
    {"badges/6.tga", 205, 150, 255,
     [](float x, float y) {
         // The last test cuts out strips along both diagonals, which splits the diamond into four
         // parts.
         return diamond(x, y, 0.95f) && !disc(x, y, 0.3f) && std::abs(std::abs(x) - std::abs(y)) > 0.1f;
     }},
    {"badges/7.tga", 110, 235, 230,
     [](float x, float y) { return ring(std::abs(x) - 0.45f, y + 0.35f, 0.22f, 0.4f) || disc(x, y - 0.42f, 0.4f); }},
    {"badges/8.tga", 255, 240, 150,
     [](float x, float y) {
         // Below -0.1 the disc is cut into stripes 0.12 high with gaps of 0.18. The sign is turned
         // because fmod keeps that of its first argument, and a negative result would never pass.
         return y > -0.1f ? disc(x, y + 0.1f, 0.85f) : disc(x, y, 0.9f) && std::fmod(-y, 0.3f) > 0.18f;
     }},
};

const Badge* findBadge(std::string_view name) {
    const auto found =
        std::ranges::find_if(kBadges, [&](const Badge& badge) { return strEqualNoCase(badge.name, name); });
    return found == std::end(kBadges) ? nullptr : found;
}

/// How much of the pixel the emblem covers, from 0 to 255.
std::uint8_t coverage(const Badge& badge, int column, int row) {
    const auto coordinate = [](int pixel, int sample) {
        // Takes the middle of each sample cell, so the samples lie evenly about the centre: the
        // first is at about -0.996 and the last at 0.996.
        return (pixel + (sample + 0.5f) / kSamplesPerSide) * 2.0f / kBadgeSize - 1.0f;
    };
    int covered = 0;
    for (int v = 0; v < kSamplesPerSide; ++v)
        for (int u = 0; u < kSamplesPerSide; ++u)
            covered += badge.covers(coordinate(column, u), coordinate(row, v));
    // Multiplying before the integer division keeps the fraction: 8 of 16 samples give 127.
    return static_cast<std::uint8_t>(covered * 255 / (kSamplesPerSide * kSamplesPerSide));
}

/// An uncompressed Targa file of version 2.0, bottom row first.
std::vector<std::uint8_t> drawTarga(const Badge& badge) {
    constexpr std::uint8_t TrueColour = 2, PixelBits = 32, AlphaBits = 8;
    // The literal's own closing zero is the last of the footer's 26 bytes, so it has to be written
    // too.
    constexpr char Footer[] = "\0\0\0\0\0\0\0\0TRUEVISION-XFILE.";

    // Width and height are two bytes each, low byte first. The high bytes are fixed at 0, so
    // kBadgeSize must stay below 256.
    std::vector<std::uint8_t> file = {0, 0, TrueColour, 0,          0, 0,          0, 0,         0,
                                      0, 0, 0,          kBadgeSize, 0, kBadgeSize, 0, PixelBits, AlphaBits};
    // Rows rise with y, so no flip is needed. Colour is the same in every pixel; only alpha
    // follows the coverage.
    for (int row = 0; row < kBadgeSize; ++row)
        for (int column = 0; column < kBadgeSize; ++column)
            file.insert(file.end(), {badge.blue, badge.green, badge.red, coverage(badge, column, row)});
    file.insert(file.end(), std::begin(Footer), std::end(Footer));
    return file;
}

}  // namespace

ByteStreamProxy BuiltinSource::open(std::string_view name, StreamMode mode) {
    const Badge* badge = findBadge(name);
    if (!badge || mode != StreamMode::Read)
        return nullptr;
    return std::make_unique<RamStream>(drawTarga(*badge));
}

FileType BuiltinSource::typeOf(std::string_view name) const {
    return findBadge(name) ? FileType::File : FileType::Missing;
}
