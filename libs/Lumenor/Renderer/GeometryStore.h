#pragma once

#include "Lumenor/Renderer/Device.h"

#include <unordered_map>

class Counters;
class Pipeline;

/// Holds vertices and draws them. The public methods are entries of rndTable.
///
/// A vertex array is a buffer that remembers its layout. Every buffer has a copy in main memory, which is what a lock
/// or a mapping hands out; so writing never waits for the device, and new storage of the same size keeps its contents.
class GeometryStore {
public:
    GeometryStore(Device& device, Pipeline& pipeline, Counters& counters)
        : m_device(device), m_pipeline(pipeline), m_counters(counters) {}

    void drawImmediate(PrimitiveType, int vertexCount, const FatVertex*, VertexMask);
    void drawImmediateIndexed(PrimitiveType, int indexCount, const FatVertex*, const void* indices, VertexMask);
    void drawArrays(PrimitiveType, int vertexCount);
    void drawIndexed(PrimitiveType, int indexCount, const void* indices);
    void begin(PrimitiveType);
    void texCoord(float u, float v) { m_texCoord = {u, v}; }
    void vertex(float x, float y, float z);
    void end();

    unsigned createVertexArray(VertexMask, unsigned vertexCount);
    void deleteVertexArray(unsigned handle) { deleteBuffer(handle); }
    const VertexBufferDescriptor* lockVertexArray(unsigned handle);
    bool unlockVertexArray(unsigned handle);
    bool applyVertexArray(unsigned handle, VertexMask, int start, int count);
    bool reapplyVertexArray(unsigned handle, VertexMask);
    bool unapplyVertexArray(unsigned handle);
    void enableArrayElement(VertexMask mask) { selectAttributes(m_applied.mask | mask); }
    void disableArrayElement(VertexMask mask) { selectAttributes(m_applied.mask & ~mask); }

    VertexBufferDescriptor getVertexLayout(VertexMask, unsigned vertexCount) const;
    void rebaseDescriptor(VertexBufferDescriptor&, void* base) const;
    unsigned createBuffer();
    void deleteBuffer(unsigned id);
    void bindBuffer(unsigned id) { m_boundBuffer = id; }
    void setBufferData(unsigned size, const void* data, BufferUsage);
    void setBufferSubData(unsigned offset, unsigned size, const void* data);
    void* mapBuffer();
    void unmapBuffer();
    void setVertexArrays(VertexMask, const VertexBufferDescriptor&, int start, int count, bool on);

    unsigned createLists(int count) { return count > 0 ? m_device.createLists(count) : 0; }
    void deleteLists(unsigned first, int count);
    void beginList(unsigned id);
    void endList();
    void callList(unsigned id);

private:
    struct Buffer {
        std::vector<std::byte> bytes;
        BufferUsage usage = BufferUsage::Static;
        VertexBufferDescriptor layout;  ///< of a vertex array
        bool stale = false;             ///< the device's copy is out of date
    };

    Buffer* find(unsigned id);
    void apply(unsigned id, VertexMask, const VertexBufferDescriptor&, int start);
    void selectAttributes(VertexMask);
    void drawRecords(const DrawCall&, const FatVertex*, VertexMask);
    void drawApplied(const DrawCall&);
    void submit(const DrawCall&, const VertexSource&);

    Device& m_device;
    Pipeline& m_pipeline;
    Counters& m_counters;

    std::unordered_map<unsigned, Buffer> m_buffers;
    unsigned m_boundBuffer = 0;
    VertexSource m_applied;
    bool m_recordingList = false;

    // Between begin and end.
    PrimitiveType m_primitive = PrimitiveType::Points;
    vector2 m_texCoord;
    std::vector<FatVertex> m_vertices;
};
