#pragma once

#include "Lumenor/rndTable.h"

#include <array>

/// A point or a plane together with the model-view matrix under which it was given.
struct PlacedVector {
    vector4 value;
    matrix4 modelView;

    bool operator==(const PlacedVector&) const = default;
};

/// What happens to a primitive between its vertices and the frame.
struct RasterState {
    std::array<bool, 4> colourWrite{true, true, true, true};
    bool depthWrite = true;
    CompareFunc depthFunc = CompareFunc::LessEqual;
    BlendFactor blendSource = BlendFactor::Default;
    BlendFactor blendDest = BlendFactor::Default;
    CompareFunc alphaFunc = CompareFunc::Greater;
    float alphaRef = 0;
    FillMode fillMode = FillMode::Solid;
    CullMode cullMode = CullMode::Back;
    float lineWidth = 1;
    float pointSize = 1;
    vector2 polygonOffset;  ///< factor, units
    unsigned stencilWriteMask = ~0u;
    CompareFunc stencilFunc = CompareFunc::Always;
    int stencilReference = 0;
    unsigned stencilReadMask = ~0u;
    std::array<StencilOp, 3> stencilOps{StencilOp::Keep, StencilOp::Keep, StencilOp::Keep};
    PixelRect viewport;
    PixelRect scissor;
};

struct LightState {
    bool on = false;
    vector4 eyePosition{0, 0, 1, 0};
    std::array<vector4, 3> colours{};  ///< in the order of LightColour
    std::array<float, 3> attenuation{1, 0, 0};
};

struct LightingState {
    std::array<LightState, kMaxRenderLights> lights;
    vector4 ambient{0.2f, 0.2f, 0.2f, 1};
    /// In the order of MaterialColour.
    std::array<vector4, 5> material{
        {{0.2f, 0.2f, 0.2f, 1}, {0.8f, 0.8f, 0.8f, 1}, {0, 0, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 1}}};
};

struct CombineState {
    CombineFunction function = CombineFunction::Modulate;
    float scale = 1;
    std::array<CombineSource, 3> sources{CombineSource::Texture, CombineSource::Previous, CombineSource::Constant};
    std::array<CombineOperand, 3> operands{CombineOperand::Colour, CombineOperand::Colour, CombineOperand::Alpha};

    bool operator==(const CombineState&) const = default;
};

struct TexgenState {
    TexgenMode mode = TexgenMode::Off;
    vector4 objectPlane;
    PlacedVector eyePlane;
};

/// A unit holds one texture of each kind at a time.
enum class TextureKind { Flat, Volume, Cube };
constexpr int kTextureKindCount = 3;

constexpr TextureKind kindOf(TextureTarget target) {
    if (target == TextureTarget::Texture3D)
        return TextureKind::Volume;
    return target >= TextureTarget::CubeMap && target <= TextureTarget::CubeNegativeZ ? TextureKind::Cube
                                                                                      : TextureKind::Flat;
}

struct TextureUnitState {
    std::array<unsigned, kTextureKindCount> textures{};
    TextureTarget target = TextureTarget::Texture2D;
    TextureMode mode = TextureMode::Modulate;
    float lodBias = 0;
    vector4 constantColour;
    std::array<CombineState, 2> combine;  ///< by CombineChannel
    std::array<TexgenState, kTexCoordCount> texgen;
    matrix4 matrix;
};

/// The groups in which changes to a PipelineState are reported to the device, as bits.
namespace StateGroup {
constexpr unsigned Switches = 1 << 0;
constexpr unsigned Raster = 1 << 1;
constexpr unsigned Lighting = 1 << 2;
constexpr unsigned Fog = 1 << 3;
constexpr unsigned ClipPlane = 1 << 4;
constexpr unsigned ModelView = 1 << 5;
constexpr unsigned Projection = 1 << 6;
constexpr unsigned All = ~0u;

constexpr unsigned unit(int index) {
    return 1u << (8 + index);
}
}  // namespace StateGroup

/// Everything but the vertices that decides what a draw looks like.
struct PipelineState {
    /// The bits from here on are the Texgen states, four for each unit.
    static constexpr int kFirstTexgenBit = 96;
    static constexpr int texgenBit(int unit, int coord) { return kFirstTexgenBit + unit * kTexCoordCount + coord; }

    bool isOn(RenderState state) const { return switches[static_cast<int>(state)]; }

    RenderStateSet switches;
    vector4 colour{1, 1, 1, 1};
    RasterState raster;
    LightingState lighting;
    FogSettings fog;
    PlacedVector clipPlane;
    matrix4 modelView;
    matrix4 projection;
    std::array<TextureUnitState, kMaxTextureUnits> units;
};
