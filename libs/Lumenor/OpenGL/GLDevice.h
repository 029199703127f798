/*
 * Implements Device on OpenGL, handing out buffers, textures, lists, programs and surfaces as the
 * plain numbers that OpenGL gives them. Programs and surfaces also have an entry in a map here,
 * because the device must know more of them than the number. What the context currently holds is
 * remembered in m_state, m_arrays, m_stages and m_currentSurface, and methods that change it have
 * to keep these in step.
 */
#pragma once

#include "Lumenor/OpenGL/GLState.h"
#include "Lumenor/OpenGL/GLVertexArrays.h"
#include "Lumenor/Renderer/Device.h"

#include <map>
#include <memory>
#include <set>

/// Draws with the compatibility profile of OpenGL. It owns the window's context, which takes all objects with it.
class GLDevice final : public Device {
public:
    /// Null, with a trace, when the machine has no OpenGL that will do.
    static std::unique_ptr<Device> create(WindowInterface& window);
    ~GLDevice() override;

    bool supports(RenderFeature feature) const override { return m_features.contains(feature); }
    bool queryState(RenderState) const override;
    int getNumTextureUnits() const override { return m_textureUnits; }
    int getLimit(RenderLimit) const override;
    const char* getString(RenderString) const override;
    RenderVersion getVersion() const override;
    DisplayFormat getDisplayFormat() const override { return m_displayFormat; }
    bool meetsMinimumSpec(MinimumSpec) const override;
    std::string takeErrors() override;
    void checkpoint(const char* label, int level) override;

    void setVSync(bool on) override;
    void present() override;
    void applyState(const PipelineState&, unsigned changed) override;
    void clear(unsigned flags, const vector4& colour) override;
    void draw(const DrawCall&, const VertexSource&) override;
    void readPixels(const PixelRect&, ReadFormat, void* pixels) override;

    unsigned createBuffer() override;
    void deleteBuffer(unsigned id) override;
    void fillBuffer(unsigned id, std::span<const std::byte>, BufferUsage) override;
    void updateBuffer(unsigned id, std::size_t offset, std::span<const std::byte>) override;

    // Gives the first of count consecutive numbers, or zero on failure.
    unsigned createLists(int count) override { return glGenLists(count); }
    void deleteLists(unsigned first, int count) override { glDeleteLists(first, count); }
    // Commands up to endList are recorded without being carried out; callList plays them.
    void beginList(unsigned id) override { glNewList(id, GL_COMPILE); }
    void endList() override { glEndList(); }
    void callList(unsigned id) override;

    unsigned createTexture() override;
    void deleteTexture(unsigned handle) override;
    void writeTexture(const TextureRegion&, TextureFormat, const void* pixels, bool define) override;
    void copyFrameToTexture(const TextureRegion&) override;
    void setSampling(unsigned handle, TextureKind, const TextureSampling&) override;
    void setTexturePriority(unsigned handle, float priority) override { glPrioritizeTextures(1, &handle, &priority); }

    unsigned createProgram() override;
    void bindProgram(ProgramTarget, unsigned id) override;
    bool loadProgram(ProgramTarget, const char* text) override;
    bool isProgramNative(ProgramTarget, const char* text) override;
    bool isProgram(unsigned id) const override;
    void setProgramLocal(ProgramTarget, int index, const vector4&) override;
    void setProgramEnv(ProgramTarget, int index, const vector4&) override;

    unsigned createSurface(int width, int height, PBufferTexture, unsigned depthBits, bool alpha) override;
    void deleteSurface(unsigned id) override;
    void drawToSurface(unsigned id) override;
    unsigned surfaceTexture(unsigned id, bool raw) override;

private:
    // Kept from createProgram until the device goes.
    struct Program {
        std::optional<ProgramTarget> target;  ///< settled by the first bind
        bool loaded = false;
    };

    /// One of the two places where a program runs.
    struct ProgramStage {
        // Set by the constructor; while false, stageOf gives null.
        bool supported = false;
        // The smaller of the local and environment counts, so that one test covers both.
        int parameterCount = 0;
        // What OpenGL has bound, which is zero after a request for an unusable id.
        unsigned bound = 0;
        // True while the bound program is one that the driver accepted.
        bool runnable = false;
    };

    // The parts of one off-screen target. The framebuffer's own number is the key in m_surfaces.
    struct Surface {
        PBufferTexture buffer = PBufferTexture::Colour;
        unsigned texture = 0;
        unsigned depthStorage = 0;  ///< beside a colour texture
    };

    // Needs a current context, which create sees to.
    explicit GLDevice(WindowInterface& window);

    /// Null for a stage that the device lacks.
    ProgramStage* stageOf(ProgramTarget);
    // Acts on the bound program and tells whether the driver took the text.
    bool compileProgram(ProgramTarget, const char* text);
    void collectErrors();

    // Must outlive the device, whose destructor still calls it.
    WindowInterface& m_window;
    // Declared ahead of m_state, which is constructed from it.
    int m_textureUnits;
    GLState m_state;
    GLVertexArrays m_arrays;

    std::set<RenderFeature> m_features;
    // In the order of RenderLimit.
    std::array<int, 3> m_limits{};
    DisplayFormat m_displayFormat;
    bool m_isSoftware = false;
    bool m_hasCompression = false;
    bool m_hasMarkers = false;
    // At 1, setSampling leaves anisotropy alone.
    float m_maxAnisotropy = 1;
    std::string m_errors;

    std::map<unsigned, Program> m_programs;
    // Indexed by ProgramTarget.
    std::array<ProgramStage, 2> m_stages;
    std::map<unsigned, Surface> m_surfaces;
    // The last one given to drawToSurface; zero is the window.
    unsigned m_currentSurface = 0;
};
