/*
 * Implements the Device interface with fixed answers and empty bodies, so that the code above it
 * runs unchanged. The little state it keeps is one id counter shared by all kinds of object, the
 * set of program ids and the last clear colour. Creating an object takes the next id, while
 * uploads, draws and deletions do nothing.
 */
#pragma once

#include "Lumenor/Renderer/Device.h"

#include <set>

/// The device for runs without a display. It claims the features of the OpenGL device, so that the game takes the
/// same paths, and draws nothing: the frame reads back as the colour it was last cleared to.
class NullDevice final : public Device {
public:
    bool supports(RenderFeature) const override;
    // Reports a state as off even after Pipeline has switched it on, since applyState keeps
    // nothing.
    bool queryState(RenderState) const override { return false; }
    int getNumTextureUnits() const override { return kMaxTextureUnits; }
    // Gives the same figure for every limit.
    int getLimit(RenderLimit) const override { return 4096; }
    const char* getString(RenderString name) const override {
        return name == RenderString::Extensions ? "" : kNullDeviceName;
    }
    RenderVersion getVersion() const override { return {2, 1}; }
    DisplayFormat getDisplayFormat() const override {
        return {.colourBits = 32, .depthBits = 24, .stencilBits = 8, .alphaBits = 8};
    }
    bool meetsMinimumSpec(MinimumSpec) const override { return true; }
    std::string takeErrors() override { return {}; }
    void checkpoint(const char*, int) override {}

    void setVSync(bool) override {}
    void present() override {}
    void applyState(const PipelineState&, unsigned) override {}
    void clear(unsigned flags, const vector4& colour) override;
    void draw(const DrawCall&, const VertexSource&) override {}
    void readPixels(const PixelRect&, ReadFormat, void* pixels) override;

    // Ids start at 1, so a buffer never gets 0, which GeometryStore uses for no applied buffer.
    unsigned createBuffer() override { return m_nextId++; }
    void deleteBuffer(unsigned) override {}
    void fillBuffer(unsigned, std::span<const std::byte>, BufferUsage) override {}
    void updateBuffer(unsigned, std::size_t, std::span<const std::byte>) override {}

    unsigned createLists(int count) override;
    void deleteLists(unsigned, int) override {}
    void beginList(unsigned) override {}
    void endList() override {}
    void callList(unsigned) override {}

    unsigned createTexture() override { return m_nextId++; }
    void deleteTexture(unsigned) override {}
    void writeTexture(const TextureRegion&, TextureFormat, const void*, bool) override {}
    void copyFrameToTexture(const TextureRegion&) override {}
    void setSampling(unsigned, TextureKind, const TextureSampling&) override {}
    void setTexturePriority(unsigned, float) override {}

    // Program ids are also kept in a set, because the shared counter alone could not tell
    // isProgram which ids are programs.
    unsigned createProgram() override { return *m_programs.insert(m_nextId++).first; }
    void bindProgram(ProgramTarget, unsigned) override {}
    // Accepts any text without reading it, so a faulty program goes unnoticed here.
    bool loadProgram(ProgramTarget, const char*) override { return true; }
    bool isProgramNative(ProgramTarget, const char*) override { return true; }
    bool isProgram(unsigned id) const override { return m_programs.contains(id); }
    void setProgramLocal(ProgramTarget, int, const vector4&) override {}
    void setProgramEnv(ProgramTarget, int, const vector4&) override {}

    unsigned createSurface(int, int, PBufferTexture, unsigned, bool) override { return m_nextId++; }
    void deleteSurface(unsigned) override {}
    void drawToSurface(unsigned) override {}
    // The surface's own id serves as its texture. It cannot clash with one from createTexture, as
    // both come from m_nextId.
    unsigned surfaceTexture(unsigned id, bool) override { return id; }

private:
    unsigned m_nextId = 1;
    std::set<unsigned> m_programs;
    vector4 m_frameColour;
};
