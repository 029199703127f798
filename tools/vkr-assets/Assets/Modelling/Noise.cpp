/*
 * Gives smooth, repeatable noise by blending hashed values at the corners of a unit lattice, then
 * summing octaves of it. No state is kept, so a point's value depends on its coordinates alone.
 */
#include "Assets/Modelling/Noise.h"

namespace Assets {
namespace {

float latticeNoise(const vector3& point) {
    const vector3 corner{std::floor(point.x), std::floor(point.y), std::floor(point.z)};
    const vector3 inCell = point - corner;
    const auto x = toInt<std::int32_t>(corner.x), y = toInt<std::int32_t>(corner.y), z = toInt<std::int32_t>(corner.z);
    const auto alongX = [&](std::uint32_t dy, std::uint32_t dz) {
        // Unsigned sums wrap, so negative coordinates hash just as well. Neighbouring cells hash a
        // shared corner alike, which keeps the noise continuous.
        const std::uint32_t row = scramble((z + dz) * 0x632BE5ABu, y + dy);
        return lerpFloat(chance(row, x), chance(row, x + 1u), smoothStep(0.0f, 1.0f, inCell.x));
    };
    const auto alongY = [&](std::uint32_t dz) {
        return lerpFloat(alongX(0, dz), alongX(1, dz), smoothStep(0.0f, 1.0f, inCell.y));
    };
    return lerpFloat(alongY(0), alongY(1), smoothStep(0.0f, 1.0f, inCell.z));
}

/// Doubles a point and turns it, so that the lattices of the octaves do not line up.
vector3 nextOctave(const vector3& p) {
    // The rows are perpendicular and each has length 2. The offsets keep the origin from staying a
    // lattice corner in every octave.
    return {1.6f * p.y + 1.2f * p.z + 5.3f, -1.6f * p.x + 0.72f * p.y - 0.96f * p.z + 1.7f,
            -1.2f * p.x - 0.96f * p.y + 1.28f * p.z + 9.1f};
}

}  // namespace

float noise(const vector3& point, int octaves) {
    vector3 at = point;
    float sum = latticeNoise(at), total = 1.0f, weight = 1.0f;
    for (int octave = 1; octave < octaves; ++octave) {
        at = nextOctave(at);
        weight *= 0.5f;
        sum += weight * latticeNoise(at);
        total += weight;
    }
    // Dividing by the weights, 1.75 for three octaves, keeps the result between 0 and 1.
    return sum / total;
}

}  // namespace Assets
