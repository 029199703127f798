// From the renderer's enumerations to OpenGL's. Scripts can pass any number, so each has an answer for all of them.
#pragma once

#include "Lumenor/Renderer/PipelineState.h"

#include <epoxy/gl.h>

/// The entry of `codes` at the value's distance from `first`.
template <class Enum, std::size_t Count>
constexpr GLenum lookUpCode(Enum value, Enum first, const GLenum (&codes)[Count], GLenum fallback) {
    // A value below first wraps round to a huge unsigned number, so one comparison rejects both
    // ends. With first at 10 and three codes, 12 gives index 2, while 9 and 13 give the fallback.
    const auto index = static_cast<unsigned>(value) - static_cast<unsigned>(first);
    return index < Count ? codes[index] : fallback;
}

constexpr GLenum toGL(PrimitiveType value) {
    // As in the other lists here, the order must follow the enumeration without gaps. An
    // enumerator added in the middle needs its code at the same place.
    return lookUpCode(value, PrimitiveType::Points,
                      {GL_POINTS, GL_LINES, GL_TRIANGLES, GL_LINE_LOOP, GL_LINE_STRIP, GL_TRIANGLE_FAN,
                       GL_TRIANGLE_STRIP, GL_QUADS, GL_QUAD_STRIP, GL_POLYGON},
                      GL_POINTS);
}

constexpr GLenum toGL(CompareFunc value) {
    // A plain cast, which relies on CompareFunc having OpenGL's own numbers from GL_NEVER to
    // GL_ALWAYS. Anything outside lets the test pass.
    return value >= CompareFunc::Never && value <= CompareFunc::Always ? static_cast<GLenum>(value) : GL_ALWAYS;
}

// The caller names the fallback, so source and destination can have different ones.
constexpr GLenum toGL(BlendFactor value, GLenum fallback) {
    return lookUpCode(value, BlendFactor::Zero,
                      {GL_ZERO, GL_ONE, GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
                       GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR},
                      fallback);
}

constexpr GLenum toGL(CullMode value) {
    return lookUpCode(value, CullMode::Front, {GL_FRONT, GL_BACK, GL_FRONT_AND_BACK}, GL_BACK);
}

constexpr GLenum toGL(StencilOp value) {
    return lookUpCode(value, StencilOp::Keep, {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT}, GL_KEEP);
}

constexpr GLenum toGL(FogType value) {
    return lookUpCode(value, FogType::Linear, {GL_LINEAR, GL_EXP, GL_EXP2}, GL_EXP);
}

constexpr GLenum toGL(TextureKind value) {
    return lookUpCode(value, TextureKind::Flat, {GL_TEXTURE_2D, GL_TEXTURE_3D, GL_TEXTURE_CUBE_MAP}, GL_TEXTURE_2D);
}

constexpr GLenum toGL(TextureTarget value) {
    // The faces must be numbered in OpenGL's order: +X, -X, +Y, -Y, +Z, -Z. The face three after
    // the first becomes GL_TEXTURE_CUBE_MAP_NEGATIVE_Y.
    if (value >= TextureTarget::CubePositiveX && value <= TextureTarget::CubeNegativeZ)
        return GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<int>(value) - static_cast<int>(cubeFace(0));
    return toGL(kindOf(value));
}

constexpr GLenum toGL(TextureFilter value) {
    return lookUpCode(value, TextureFilter::Nearest,
                      {GL_NEAREST, GL_LINEAR, GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST,
                       GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR_MIPMAP_LINEAR},
                      GL_LINEAR);
}

// Keeps the filtering within a level and drops the choice between levels, because OpenGL treats a
// texture that lacks its mip levels as incomplete under a mipmap filter. The sixth filter, linear
// in both, has no entry and gets GL_LINEAR from the fallback.
constexpr GLenum toGLWithoutMips(TextureFilter value) {
    return lookUpCode(value, TextureFilter::Nearest, {GL_NEAREST, GL_LINEAR, GL_NEAREST, GL_LINEAR, GL_NEAREST},
                      GL_LINEAR);
}

constexpr GLenum toGL(TextureWrap value) {
    return lookUpCode(value, TextureWrap::Repeat, {GL_REPEAT, GL_MIRRORED_REPEAT, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_BORDER},
                      GL_CLAMP_TO_EDGE);
}

constexpr GLenum toGL(TextureMode value) {
    return lookUpCode(value, TextureMode::Replace, {GL_REPLACE, GL_MODULATE, GL_DECAL, GL_BLEND, GL_ADD, GL_COMBINE},
                      GL_MODULATE);
}

/// GL_NONE where the mode generates nothing for that coordinate.
constexpr GLenum toGL(TexgenMode value, TexCoord coord) {
    const GLenum mode =
        lookUpCode(value, TexgenMode::NormalMap,
                   {GL_NORMAL_MAP, GL_OBJECT_LINEAR, GL_EYE_LINEAR, GL_SPHERE_MAP, GL_REFLECTION_MAP}, GL_NONE);
    const bool linear = mode == GL_OBJECT_LINEAR || mode == GL_EYE_LINEAR;
    // The last coordinate that the mode can generate: a sphere map has only S and T, normal and
    // reflection maps add R, and the linear modes have Q too. So a sphere map asked for R gives
    // GL_NONE.
    const TexCoord last = linear ? TexCoord::Q : mode == GL_SPHERE_MAP ? TexCoord::T : TexCoord::R;
    return coord <= last ? mode : GL_NONE;
}

constexpr GLenum toGL(CombineFunction value, CombineChannel channel) {
    // OpenGL has the dot products only for the RGB combiner. The comparison needs Dot3 and its
    // RGBA form to stay last in the enumeration.
    if (channel == CombineChannel::Alpha && value >= CombineFunction::Dot3)
        return GL_MODULATE;
    return lookUpCode(
        value, CombineFunction::Replace,
        {GL_REPLACE, GL_MODULATE, GL_ADD, GL_ADD_SIGNED, GL_INTERPOLATE, GL_SUBTRACT, GL_DOT3_RGB, GL_DOT3_RGBA},
        GL_MODULATE);
}

constexpr GLenum toGL(CombineSource value) {
    // Tried first, for sources that name a unit: two after Texture0 gives GL_TEXTURE2. Values
    // below Texture0 wrap round and fall through to the list, where whatever is not listed means
    // GL_PREVIOUS.
    const auto unit = static_cast<unsigned>(value) - static_cast<unsigned>(CombineSource::Texture0);
    if (unit < kMaxTextureUnits)
        return GL_TEXTURE0 + unit;
    return lookUpCode(value, CombineSource::Texture, {GL_TEXTURE, GL_CONSTANT, GL_PRIMARY_COLOR}, GL_PREVIOUS);
}

constexpr GLenum toGL(CombineOperand value, CombineChannel channel) {
    const bool inverted = value == CombineOperand::InvColour || value == CombineOperand::InvAlpha;
    // The alpha combiner accepts only alpha operands, so a colour operand becomes its alpha
    // counterpart there: InvColour gives GL_ONE_MINUS_SRC_ALPHA.
    if (channel == CombineChannel::Alpha || value >= CombineOperand::Alpha)
        return inverted ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
    return inverted ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
}

constexpr GLenum toGL(ProgramTarget value) {
    return value == ProgramTarget::Vertex ? GL_VERTEX_PROGRAM_ARB : GL_FRAGMENT_PROGRAM_ARB;
}

// How a texture is stored (internal), and how the pixels handed over are arranged (layout and
// type). Members left out of an initialiser keep these defaults.
struct GLPixelFormat {
    GLenum internal = GL_RGBA8;
    GLenum layout = GL_RGBA;
    GLenum type = GL_UNSIGNED_BYTE;
};

constexpr GLPixelFormat toGL(TextureFormat value) {
    switch (value) {
    case TextureFormat::RGBA4444: return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
    // The type is left at its default, GL_UNSIGNED_BYTE.
    case TextureFormat::RGB888: return {GL_RGB8, GL_RGB};
    case TextureFormat::RGB565: return {GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    // The compressed formats set only the internal format, the one of the three that
    // glCompressedTexImage2D takes.
    case TextureFormat::DXT1: return {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT};
    case TextureFormat::DXT3: return {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT};
    case TextureFormat::DXT5: return {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT};
    case TextureFormat::Luminance: return {GL_LUMINANCE8, GL_LUMINANCE};
    case TextureFormat::Alpha: return {GL_ALPHA8, GL_ALPHA};
    case TextureFormat::LuminanceAlpha: return {GL_LUMINANCE8_ALPHA8, GL_LUMINANCE_ALPHA};
    // Any other number is treated as RGBA with 8 bits a channel.
    default: return {};
    }
}
