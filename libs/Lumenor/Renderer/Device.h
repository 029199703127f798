#pragma once

#include "Lumenor/Renderer/PipelineState.h"

struct TextureSampling {
    TextureFilter minifying = TextureFilter::Linear;
    TextureFilter magnifying = TextureFilter::Linear;
    std::array<TextureWrap, 3> wrap{TextureWrap::Repeat, TextureWrap::Repeat, TextureWrap::Repeat};
    unsigned anisotropy = 1;
    unsigned baseLevel = 0;
    unsigned maxLevel = 0;

    bool operator==(const TextureSampling&) const = default;
};

/// A box of texels in one level of a texture.
struct TextureRegion {
    unsigned handle = 0;
    TextureTarget target = TextureTarget::Texture2D;
    int level = 0;
    PixelRect rect;
    int z = 0;
    int depth = 0;
};

/// Where the vertices of a draw come from: FatVertex records, or else a buffer of the device.
struct VertexSource {
    VertexMask mask = 0;
    const FatVertex* records = nullptr;
    unsigned buffer = 0;
    VertexBufferDescriptor layout;
    int start = 0;
    unsigned serial = 0;  ///< changes whenever `layout` or `start` may have
};

struct DrawCall {
    PrimitiveType primitive = PrimitiveType::Points;
    int count = 0;
    const void* indices = nullptr;  ///< null draws the vertices in order
    bool shortIndices = false;
};

/// What stands behind the renderer: the part that differs between OpenGL and no display at all.
///
/// The renderer checks handles and ranges before it calls a device. Methods that take no care of state get it from
/// the latest applyState.
class Device {
public:
    virtual ~Device() = default;

    virtual bool supports(RenderFeature) const = 0;
    virtual bool queryState(RenderState) const = 0;
    virtual int getNumTextureUnits() const = 0;
    virtual int getLimit(RenderLimit) const = 0;
    virtual const char* getString(RenderString) const = 0;
    virtual RenderVersion getVersion() const = 0;
    virtual DisplayFormat getDisplayFormat() const = 0;
    virtual bool meetsMinimumSpec(MinimumSpec) const = 0;
    virtual std::string takeErrors() = 0;
    virtual void checkpoint(const char* label, int level) = 0;

    virtual void setVSync(bool on) = 0;
    virtual void present() = 0;
    /// `changed` holds the StateGroup bits touched since the last call.
    virtual void applyState(const PipelineState&, unsigned changed) = 0;
    virtual void clear(unsigned flags, const vector4& colour) = 0;
    virtual void draw(const DrawCall&, const VertexSource&) = 0;
    virtual void readPixels(const PixelRect&, ReadFormat, void* pixels) = 0;

    virtual unsigned createBuffer() = 0;
    virtual void deleteBuffer(unsigned id) = 0;
    virtual void fillBuffer(unsigned id, std::span<const std::byte>, BufferUsage) = 0;
    virtual void updateBuffer(unsigned id, std::size_t offset, std::span<const std::byte>) = 0;

    virtual unsigned createLists(int count) = 0;
    virtual void deleteLists(unsigned first, int count) = 0;
    virtual void beginList(unsigned id) = 0;
    virtual void endList() = 0;
    virtual void callList(unsigned id) = 0;

    virtual unsigned createTexture() = 0;
    virtual void deleteTexture(unsigned handle) = 0;
    /// With `define`, the region is a whole level and gets new storage.
    virtual void writeTexture(const TextureRegion&, TextureFormat, const void* pixels, bool define) = 0;
    virtual void copyFrameToTexture(const TextureRegion&) = 0;
    virtual void setSampling(unsigned handle, TextureKind, const TextureSampling&) = 0;
    virtual void setTexturePriority(unsigned handle, float priority) = 0;

    virtual unsigned createProgram() = 0;
    virtual void bindProgram(ProgramTarget, unsigned id) = 0;
    virtual bool loadProgram(ProgramTarget, const char* text) = 0;
    virtual bool isProgramNative(ProgramTarget, const char* text) = 0;
    virtual bool isProgram(unsigned id) const = 0;
    virtual void setProgramLocal(ProgramTarget, int index, const vector4&) = 0;
    virtual void setProgramEnv(ProgramTarget, int index, const vector4&) = 0;

    /// Returns the id of an off-screen surface, or 0.
    virtual unsigned createSurface(int width, int height, PBufferTexture, unsigned depthBits, bool alpha) = 0;
    virtual void deleteSurface(unsigned id) = 0;
    /// Id 0 is the window.
    virtual void drawToSurface(unsigned id) = 0;
    /// Readies the surface's buffer for sampling and returns its texture handle.
    virtual unsigned surfaceTexture(unsigned id, bool raw) = 0;
};
