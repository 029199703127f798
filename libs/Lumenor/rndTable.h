#pragma once

#include "Lumenor/RenderTypes.h"
#include "Lumenor/Vertex.h"
#include "Math/Matrix.h"

#include <cstdio>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

class WindowInterface;

/// The name under which the renderer's shared library is loaded, and the names of its devices.
inline constexpr const char* kRendererLibraryName = "Lumenor";
inline constexpr const char* kOpenGLDeviceName = "OpenGL";
inline constexpr const char* kNullDeviceName = "Null";  ///< keeps state, draws nothing, needs no display

struct FogSettings {
    FogType type = FogType::Exp;
    float start = 0;
    float end = 1;
    float density = 0;  ///< for linear fog, the amount reached at `end`
    vector4 colour{0, 0, 0, 0};
};

/// Everything that the renderer can do. The game owns the table, and loading the library Lumenor fills it.
///
/// Start with initDevice, then bindWindow; the other entries need both. The renderer keeps its state on the CPU side
/// and hands only the differences to the driver when something is drawn, so getters are free, and setting a state
/// and putting it back costs next to nothing. One thread only. "Lumenor/RenderScope.h" has guards that restore state.
struct rndTable {
    // Devices and the window

    /// The devices by name, best first.
    std::span<const char* const> (*getDevices)();
    bool (*initDevice)(const char* name);
    void (*shutdownDevice)();
    /// Starts drawing into the window, with a viewport that covers it. The null device does not need it to be open.
    bool (*bindWindow)(WindowInterface&);
    void (*releaseWindow)();
    void (*setVSync)(bool on);

    // What the device can do

    bool (*hasFeature)(RenderFeature);
    /// Makes hasFeature answer false from now on.
    void (*disableFeature)(RenderFeature);
    /// Whether switching the state on is slow on this device.
    bool (*queryState)(RenderState);
    int (*getLimit)(RenderLimit);
    const char* (*getString)(RenderString);
    RenderVersion (*getVersion)();
    DisplayFormat (*getDisplayFormat)();
    bool (*hasDriverProblem)();
    bool (*meetsMinimumSpec)(MinimumSpec);
    bool (*prefersDisplayLists)();

    // Frames

    void (*beginFrame)();
    void (*endFrame)();
    /// Shows the frame.
    void (*present)();
    /// Clears the buffers named by ClearFlag bits, whatever the write masks; only the scissor limits it.
    void (*clear)(unsigned flags);
    void (*setClearColour)(const vector4&);
    vector4 (*getClearColour)();
    /// Reads the frame or the current render target, bottom row first and without padding.
    void (*readPixels)(const PixelRect&, ReadFormat, void* pixels);
    void (*setViewport)(const PixelRect&);
    PixelRect (*getViewport)();
    void (*setScissor)(const PixelRect&);
    PixelRect (*getScissor)();
    /// No device draws glare.
    void (*setGlareIntensity)(float);

    // Switches

    /// Puts switches, fixed state, matrices, lights and texture units back to how they start.
    void (*resetState)();
    /// Returns the previous setting.
    bool (*setState)(RenderState, bool on);
    bool (*getState)(RenderState);
    /// Switches the listed states on and all others off. Returns the previous settings, for popAttributes.
    RenderStateSet (*pushAttributes)(std::initializer_list<RenderState>);
    void (*popAttributes)(const RenderStateSet&);
    RenderStateSet (*getAttributes)();

    // Fixed state

    /// The colour of vertices that have none of their own.
    void (*setColour)(const vector4&);
    vector4 (*getColour)();
    void (*setColourWrite)(bool red, bool green, bool blue, bool alpha);
    void (*setDepthWrite)(bool);
    bool (*getDepthWrite)();
    void (*setDepthFunc)(CompareFunc);
    CompareFunc (*getDepthFunc)();
    void (*setBlendSource)(BlendFactor);
    BlendFactor (*getBlendSource)();
    void (*setBlendDest)(BlendFactor);
    BlendFactor (*getBlendDest)();
    void (*setAlphaFunc)(CompareFunc);
    CompareFunc (*getAlphaFunc)();
    void (*setAlphaRef)(float);
    float (*getAlphaRef)();
    void (*setFillMode)(FillMode);
    FillMode (*getFillMode)();
    void (*setCullFace)(CullMode);
    CullMode (*getCullFace)();
    void (*setLineWidth)(float pixels);
    float (*getLineWidth)();
    void (*setPointSize)(float pixels);
    float (*getPointSize)();
    /// Acts while RenderState::PolygonOffset is on.
    void (*setPolygonOffset)(float factor, float units);
    void (*setStencilMask)(unsigned);
    void (*setStencilFunc)(CompareFunc, int reference, unsigned mask);
    void (*setStencilOp)(StencilOp stencilFails, StencilOp depthFails, StencilOp passes);
    void (*setFog)(const FogSettings&);
    /// Keeps the points p with dot(plane, p) >= 0, in the space of the current model-view matrix.
    void (*setClipPlane)(const vector4& plane);

    // Matrices. Each texture unit has a stack of its own. Operations multiply from the right: current = current * new.

    /// Returns the previous selection.
    MatrixMode (*setMatrixMode)(MatrixMode);
    MatrixMode (*getMatrixMode)();
    void (*loadIdentity)();
    void (*loadMatrix)(const matrix4&);
    matrix4 (*getMatrix)();
    void (*multMatrix)(const matrix4&);
    void (*pushMatrix)();
    void (*popMatrix)();
    void (*translate)(float x, float y, float z);
    void (*scale)(float x, float y, float z);
    void (*rotate)(float degrees, float axisX, float axisY, float axisZ);
    void (*ortho)(float left, float right, float bottom, float top, float nearPlane, float farPlane);
    /// With depths from -1 to 1.
    void (*ortho2D)(float left, float right, float bottom, float top);
    void (*frustum)(float left, float right, float bottom, float top, float nearPlane, float farPlane);
    void (*perspective)(float verticalDegrees, float aspect, float nearPlane, float farPlane);

    // Lights and materials

    /// The index may be AllRenderLights.
    void (*enableLight)(int index, bool on);
    /// In the space of the current model-view matrix; w = 0 makes it the direction towards the light.
    void (*setLightPosition)(int index, const vector4&);
    void (*setLightColour)(int index, LightColour, const vector4&);
    void (*setLightAttenuation)(int index, LightAttenuation, float);
    void (*setAmbient)(const vector4&);
    vector4 (*getAmbient)();
    void (*setMaterial)(MaterialColour, const vector4&);
    vector4 (*getMaterial)(MaterialColour);

    // Drawing. A negative index count means that many 16-bit indices; a positive one, 32-bit indices.

    void (*drawImmediate)(PrimitiveType, int vertexCount, const FatVertex*, VertexMask);
    void (*drawImmediateIndexed)(PrimitiveType, int indexCount, const FatVertex*, const void* indices, VertexMask);
    /// From the applied vertex array or vertex buffer.
    void (*drawArrays)(PrimitiveType, int vertexCount);
    void (*drawIndexed)(PrimitiveType, int indexCount, const void* indices);
    /// Between begin and end, each vertex takes the latest texCoord and the current colour.
    void (*begin)(PrimitiveType);
    void (*texCoord)(float u, float v);
    void (*vertex)(float x, float y, float z);
    void (*end)();

    // Vertex arrays, in memory that the renderer manages. Handle 0 is none.

    unsigned (*createVertexArray)(VertexMask, unsigned vertexCount);
    void (*deleteVertexArray)(unsigned handle);
    /// The streams start at vertex 0. Null for an unknown handle.
    const VertexBufferDescriptor* (*lockVertexArray)(unsigned handle);
    bool (*unlockVertexArray)(unsigned handle);
    /// Index 0 of the draws that follow is vertex `start`.
    bool (*applyVertexArray)(unsigned handle, VertexMask, int start, int count);
    bool (*reapplyVertexArray)(unsigned handle, VertexMask);
    bool (*unapplyVertexArray)(unsigned handle);
    /// Add attributes to those drawn from the applied array or buffer, or take them away, until the next is applied.
    void (*enableArrayElement)(VertexMask);
    void (*disableArrayElement)(VertexMask);

    // Vertex buffers. Id 0 is none; the calls without an id act on the bound buffer.

    VertexBufferDescriptor (*getVertexLayout)(VertexMask, unsigned vertexCount);
    /// Points the streams into a mapped buffer, or at nothing for null.
    void (*rebaseDescriptor)(VertexBufferDescriptor&, void* base);
    unsigned (*createBuffer)();
    void (*deleteBuffer)(unsigned id);
    void (*bindBuffer)(unsigned id);
    /// The data may be null.
    void (*setBufferData)(unsigned size, const void* data, BufferUsage);
    void (*setBufferSubData)(unsigned offset, unsigned size, const void* data);
    /// For reading and writing. Null when the buffer has no storage.
    void* (*mapBuffer)();
    void (*unmapBuffer)();
    /// Applies the bound buffer as applyVertexArray does an array, or with `on` false takes it away.
    void (*setVertexArrays)(VertexMask, const VertexBufferDescriptor&, int start, int count, bool on);

    // Display lists. They hold geometry only: states set while recording act at once and are not replayed.

    /// Returns the first of `count` consecutive ids, or 0.
    unsigned (*createLists)(int count);
    void (*deleteLists)(unsigned first, int count);
    void (*beginList)(unsigned id);
    void (*endList)();
    void (*callList)(unsigned id);

    // Textures. Calls without a handle act on the texture bound to the selected target of the active unit.

    int (*getNumTextureUnits)();
    void (*setActiveTexture)(int unit);
    int (*getActiveTexture)();
    /// Returns the previous selection.
    TextureTarget (*setTextureTarget)(TextureTarget);
    TextureTarget (*getTextureTarget)();
    unsigned (*createTexture)();
    void (*deleteTexture)(unsigned handle);
    void (*bindTexture)(unsigned handle);
    unsigned (*getBoundTexture)();
    /// Rows run from v = 0 upward, without padding; the pixels may be null. Returns the bits for each pixel.
    unsigned (*setTextureImage)(TextureFormat, int level, int width, int height, int depth, const void* pixels);
    void (*setTextureSubImage)(TextureFormat, int level, const PixelRect&, int z, int depth, const void* pixels);
    /// Copies from the bottom left corner of the frame, to the corner of the texture or to `destination` in it.
    void (*copyTextureImage)(TextureFormat, int level, int width, int height);
    void (*copyTextureSubImage)(int level, const PixelRect& destination);
    void (*setTextureFilter)(TextureFilter minifying, TextureFilter magnifying);
    void (*setTextureWrap)(TextureWrap s, TextureWrap t, TextureWrap r);
    /// 0 and 1 both mean none.
    void (*setTextureAnisotropy)(unsigned);
    void (*setTextureBaseLevel)(unsigned);
    void (*setTextureMaxLevel)(unsigned);
    void (*setTexturePriority)(unsigned handle, float);

    // The active texture unit

    void (*setTextureMode)(TextureMode);
    TextureMode (*getTextureMode)();
    void (*setTextureLodBias)(float);
    void (*setTexgenMode)(TexCoord, TexgenMode);
    TexgenMode (*getTexgenMode)(TexCoord);
    /// An eye plane is given in the space of the current model-view matrix.
    void (*setTexgenPlane)(TexCoord, TexgenPlane, const vector4&);
    /// The argument is 0, 1 or 2.
    void (*setCombineSource)(CombineChannel, int argument, CombineSource, CombineOperand);
    /// The scale is 1, 2 or 4.
    void (*setCombineFunction)(CombineChannel, CombineFunction, float scale);
    /// The colour that CombineSource::Constant reads, of the active unit or of a given one.
    void (*setCombineColour)(const vector4&);
    void (*setUnitColour)(int unit, const vector4&);

    // Register combiners. No device has them: scripts may still name them, and these do nothing.

    void (*setCombinerParam)(int name, int value);
    void (*setCombinerColour)(int name, const vector4&);
    void (*setCombinerStageColour)(int stage, int name, const vector4&);
    void (*setCombinerInput)(int stage, int portion, int variable, int input, int mapping, int usage);
    void (*setCombinerOutput)(int stage, int portion, int ab, int cd, int sum, int scale, int bias, bool abDot,
                              bool cdDot, bool muxSum);
    void (*setFinalCombinerInput)(int variable, int input, int mapping, int usage);

    // Programs in ARB assembly. One runs while it is bound and loaded and its RenderState is on.

    unsigned (*createProgram)();
    void (*bindProgram)(ProgramTarget, unsigned id);
    /// Into the bound program. The driver's complaint about a refused text is traced.
    bool (*loadProgram)(ProgramTarget, const char* text);
    bool (*isProgramNative)(ProgramTarget, const char* text);
    bool (*isProgram)(unsigned id);
    /// program.local[index] of the bound program, and program.env[index] of all.
    void (*setProgramLocal)(ProgramTarget, int index, const vector4&);
    void (*setProgramEnv)(ProgramTarget, int index, const vector4&);

    // Render targets

    /// Every target has a depth buffer; 0 bits leaves its precision to the device. Null on failure.
    RenderTarget* (*createRenderTarget)(int width, int height, PBufferTexture, unsigned depthBits, bool alpha);
    void (*destroyRenderTarget)(RenderTarget*);
    /// Draws into the target, with a viewport that covers it, until unapplying brings back the surface and viewport.
    bool (*applyRenderTarget)(RenderTarget*);
    bool (*unapplyRenderTarget)(RenderTarget*);
    /// On the active unit. Unless `raw`, a depth buffer is compared with the R coordinate and gives 1 where lit;
    /// fragment programs sample it as SHADOW2D.
    void (*bindRenderTarget)(RenderTarget*, PBufferTexture, bool raw);
    void (*releaseRenderTarget)(RenderTarget*, PBufferTexture);

    // Diagnostics

    unsigned (*getCounter)(RenderCounter);
    void (*resetCounters)();
    /// Marks the end of a step of the frame, for graphics debuggers and the call log.
    void (*checkpoint)(const char* label, int level);
    void (*dumpState)(std::FILE*);
    /// The name of the entry that holds this function, or null.
    const char* (*getEntryName)(void (*entry)());
    /// Appends every later call to the log, as "setState(6, 1)"; null stops it.
    void (*recordCalls)(std::vector<std::string>* log);
    /// What the driver has refused since the last call; empty when all is well.
    std::string (*takeErrors)();
};
