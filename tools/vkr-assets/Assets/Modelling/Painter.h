#pragma once

#include "Assets/Modelling/Occlusion.h"

namespace Assets {

/// One texel of a patch.
struct Texel {
    Surface surface = Surface::Hull;
    vector3 position;  ///< in the model
    vector3 normal;
    int across = 0;  ///< its place on the unrolled patch, in texels
    int along = 0;
    float toEdge = 0.0f;     ///< texels from the patch's nearest crease
    std::uint32_t seed = 0;  ///< the same over a patch
};

/// A texel of a model's two textures. On hulls: paint with the share of the team's base colour, and glow with the
/// share of its stripe colour. On rocks: the look before and after harvesting.
struct Paint {
    vector4 first;
    vector4 second;
};

/// Decides the colours of a design's surfaces: plating, markings, windows, wear and shadowed corners.
class Painter {
public:
    Painter(const Design& design, float texelsPerUnit);

    Paint paint(const Texel& texel) const;

private:
    Paint paintSurface(Surface surface, const Texel& texel) const;
    Paint paintWindows(const Texel& texel) const;
    Paint paintMachine(const Texel& texel) const;
    Paint paintBay(const Texel& texel) const;
    Paint paintRock(const Texel& texel) const;
    float plating(const Texel& texel) const;
    float weathering(const Texel& texel) const;
    float coverage(const Marking& marking, const vector3& position) const;

    const Design& m_design;
    const Livery& m_livery;
    Occlusion m_occlusion;
    float m_texelsPerUnit;
};

/// The face of an engine, in the glow texture's form.
Image paintThruster(const Livery& livery, float throttle);

}  // namespace Assets
