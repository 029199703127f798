#pragma once

// The vocabulary of the renderer. The values are fixed: state scripts name them through shaders/symbol.st, and saved
// games and texture files store some of them. A value outside its enumeration is ignored or read as the default.

#include <bitset>
#include <cstdint>

constexpr int kMaxTextureUnits = 8;
constexpr int kMaxRenderLights = 8;
constexpr int kAllRenderLights = -1;

/// A switch of the pipeline. All start off, but for DepthTest, CullFace and SmoothShading.
enum class RenderState : std::int32_t {
    DepthTest = 1,
    CullFace = 3,
    Lighting = 4,
    SmoothShading = 5,  ///< remembered only: colours are always interpolated
    Blend = 6,
    AlphaTest = 7,
    Texture0 = 8,  ///< one for each unit, see textureState
    Texture1 = 9,
    Texture2 = 10,
    Texture3 = 11,
    LineSmooth = 16,
    Normalise = 18,
    RescaleNormals = 19,
    Dither = 20,
    Fog = 23,
    TexgenS = 25,  ///< the four Texgen states belong to the active texture unit
    TexgenT = 26,
    TexgenR = 27,
    TexgenQ = 28,
    PolygonOffset = 29,
    CubeMap0 = 34,  ///< one for each of the first four units, see cubeMapState
    PointSmooth = 40,
    RegisterCombiners = 42,  ///< remembered only
    ColourMaterial = 44,     ///< the vertex colour stands in for the material's ambient and diffuse colours
    PerStageConstants = 50,  ///< remembered only
    VertexProgram = 52,
    ClipPlane0 = 53,
    Scissor = 59,
    Texture3D0 = 62,  ///< one for each of the first four units
    FragmentProgram = 73,
    StencilTest = 75,
};

constexpr RenderState textureState(int unit) {
    return RenderState(int(RenderState::Texture0) + unit);
}
constexpr RenderState cubeMapState(int unit) {
    return RenderState(int(RenderState::CubeMap0) + unit);
}

/// The setting of every RenderState, as rndTable::pushAttributes hands it out.
using RenderStateSet = std::bitset<128>;

enum class RenderFeature : std::int32_t {
    CubeMaps = 33,
    RegisterCombiners = 42,
    TextureCombine = 45,
    TextureCrossbar = 46,
    TextureDot3 = 47,
    TextureCombine3 = 48,
    RegisterCombiners2 = 50,
    VertexPrograms = 52,
    RenderTargets = 60,
    Textures3D = 62,
    DepthTextures = 68,
    VertexBuffers = 72,
    FragmentPrograms = 73,
    Stencil = 75,
};

/// The largest side of a texture, in pixels.
enum class RenderLimit : std::int32_t { TextureSize = 0, Texture3DSize = 1, CubeMapSize = 2 };

enum class RenderString : std::int32_t { Name = 0, Vendor = 1, Device = 2, Version = 3, Extensions = 4 };

enum class RenderCounter : std::int32_t {
    TextureChanges = 0,
    ImmediateCalls = 1,
    ImmediateVertices = 2,
    ArrayCalls = 3,
    ArrayIndices = 4,
};

/// What the game needs of a graphics device to look as it should.
enum class MinimumSpec : std::int32_t { Multitexture = 0, TextureCombine = 1, CubeMaps = 2, Compression = 3 };

enum class MatrixMode : std::int32_t { ModelView = 0x100, Projection = 0x101, Texture = 0x102 };

enum class PrimitiveType : std::int32_t {
    Points = 0x200,
    Lines = 0x201,
    Triangles = 0x202,
    LineLoop = 0x203,
    LineStrip = 0x204,
    TriangleFan = 0x205,
    TriangleStrip = 0x206,
    Quads = 0x207,
    QuadStrip = 0x208,
    Polygon = 0x209,
};

enum class CompareFunc : std::int32_t {
    Never = 0x200,
    Less = 0x201,
    Equal = 0x202,
    LessEqual = 0x203,
    Greater = 0x204,
    NotEqual = 0x205,
    GreaterEqual = 0x206,
    Always = 0x207,
};

enum class BlendFactor : std::int32_t {
    Zero = 0x300,
    One = 0x301,
    DestColour = 0x302,
    InvDestColour = 0x303,
    SrcAlpha = 0x304,
    InvSrcAlpha = 0x305,
    DestAlpha = 0x306,
    InvDestAlpha = 0x307,
    SrcColour = 0x308,
    InvSrcColour = 0x309,
    Default = 0x30A,  ///< One as the source factor, Zero as the destination factor
};

enum class FillMode : std::int32_t { Wireframe = 0x900, Solid = 0x901 };

/// Which faces are dropped. Front faces wind counter-clockwise.
enum class CullMode : std::int32_t { Front = 0xA00, Back = 0xA01, Both = 0xA02, None = 0xA03 };

enum class StencilOp : std::int32_t {
    Keep = 0xD00,
    Zero = 0xD01,
    Replace = 0xD02,
    Increment = 0xD03,
    Decrement = 0xD04,
    Invert = 0xD05,
};

enum class FogType : std::int32_t { Linear = 0xD00, Exp = 0xD01, Exp2 = 0xD02, None = 0xD03 };

/// The buffers of the frame, as bits.
namespace ClearFlag {
constexpr unsigned Colour = 1;
constexpr unsigned Depth = 2;
constexpr unsigned Stencil = 4;
constexpr unsigned All = Colour | Depth | Stencil;
}  // namespace ClearFlag

/// One byte for each channel, red first.
enum class ReadFormat : std::int32_t { RGB = 0xF07, RGBA = 0xF08 };

/// Shininess is the first component of its colour, from 0 to 128.
enum class MaterialColour : std::int32_t { Ambient = 1, Diffuse = 2, Specular = 3, Shininess = 4, Emission = 5 };
enum class LightColour : std::int32_t { Ambient = 1, Diffuse = 2, Specular = 3 };
enum class LightAttenuation : std::int32_t { Constant = 1, Linear = 2, Quadratic = 3 };

/// The 16-bit formats hold red in their top bits.
enum class TextureFormat : std::int32_t {
    None = -1,
    RGBA8888 = 0x400,
    RGBA4444 = 0x401,
    RGB888 = 0x402,
    RGB565 = 0x403,
    DXT1 = 0x404,
    DXT3 = 0x405,
    DXT5 = 0x406,
    Luminance = 0x407,
    Alpha = 0x408,
    LuminanceAlpha = 0x409,
};

enum class TextureTarget : std::int32_t {
    Texture2D = 0xE01,
    Texture3D = 0xE02,
    CubeMap = 0xE03,
    CubePositiveX = 0xE04,
    CubeNegativeX = 0xE05,
    CubePositiveY = 0xE06,
    CubeNegativeY = 0xE07,
    CubePositiveZ = 0xE08,
    CubeNegativeZ = 0xE09,
};

constexpr int kCubeFaceCount = 6;
constexpr TextureTarget cubeFace(int face) {
    return TextureTarget(int(TextureTarget::CubePositiveX) + face);
}

/// A mip filter uses the levels that the texture has; for magnification it counts as its first word.
enum class TextureFilter : std::int32_t {
    Nearest = 0x600,
    Linear = 0x601,
    NearestMipNearest = 0x602,
    LinearMipNearest = 0x603,
    NearestMipLinear = 0x604,
    LinearMipLinear = 0x605,
};

enum class TextureWrap : std::int32_t { Repeat = 0x700, Mirror = 0x701, Clamp = 0x702, Border = 0x703 };

/// How a texture unit joins its texel with the colour so far.
enum class TextureMode : std::int32_t {
    Replace = 0x500,
    Modulate = 0x501,
    Decal = 0x502,
    Blend = 0x503,
    Add = 0x504,
    Combine = 0x505,  ///< as set by setCombineFunction and setCombineSource
};

enum class TexCoord : std::int32_t { S = 0, T = 1, R = 2, Q = 3 };
constexpr int kTexCoordCount = 4;
constexpr RenderState texgenState(TexCoord coord) {
    return RenderState(int(RenderState::TexgenS) + int(coord));
}

/// A coordinate is generated while its Texgen state is on and its mode is one that exists for it.
enum class TexgenMode : std::int32_t {
    Off = 0xC00,
    NormalMap = 0xC01,  ///< S, T and R
    ObjectLinear = 0xC02,
    EyeLinear = 0xC03,
    SphereMap = 0xC04,      ///< S and T
    ReflectionMap = 0xC05,  ///< S, T and R
};

enum class TexgenPlane : std::int32_t { Object = 0, Eye = 1 };

enum class CombineChannel : std::int32_t { Colour = 0, Alpha = 1 };
enum class CombineOperand : std::int32_t { Colour = 0, InvColour = 1, Alpha = 2, InvAlpha = 3 };

enum class CombineFunction : std::int32_t {
    Replace = 0,
    Modulate = 1,
    Add = 2,
    AddSigned = 3,
    Interpolate = 4,
    Subtract = 5,
    Dot3 = 6,
    Dot3Alpha = 7,
};

/// Texture0 plus n is the texture of unit n.
enum class CombineSource : std::int32_t { Texture = 0, Constant = 1, Primary = 2, Previous = 3, Texture0 = 4 };

enum class ProgramTarget : std::int32_t { Vertex = 0, Fragment = 1 };

/// Which buffer of a render target can be used as a texture.
enum class PBufferTexture : std::int32_t { Colour = 1, Depth = 2 };

enum class BufferUsage : std::int32_t { Static = 0x88E4, Dynamic = 0x88E8 };

/// In pixels, from the bottom left corner.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const PixelRect&) const = default;
};

/// The depth in bits of each buffer of the window.
struct DisplayFormat {
    int colourBits = 0;
    int samples = 0;
    int depthBits = 0;
    int stencilBits = 0;
    int alphaBits = 0;
};

struct RenderVersion {
    int majorNumber = 0;
    int minorNumber = 0;
};

/// An off-screen surface, owned by the renderer. Its size may be smaller than the one asked for.
struct RenderTarget {
    int width = 0;
    int height = 0;
};
