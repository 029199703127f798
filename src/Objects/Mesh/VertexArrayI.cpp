/*
 * Converts FatVertex data to separate attribute streams in renderer memory and binds those streams
 * for drawing. One back end goes through a renderer handle for everything; the other keeps a
 * buffer object and a descriptor of where each stream lies in it. Both write through
 * forEachStream(), which pairs each stream of a layout with the conversion to its stored form.
 * Large writes lock the memory, fill it and unlock it, while small writes to a buffer are sent
 * without mapping it.
 */
#include "Objects/Mesh/VertexArrayI.h"

#include <array>
#include <cstring>
#include <vector>

namespace {

using PackedColour = std::array<std::uint8_t, 4>;

// Scales each channel from 0..1 to 0..255 and rounds to nearest before narrowing, since plain
// truncation would darken. With the default rounding mode, 0.5 becomes 127.5 and then 128.
PackedColour packColour(vector4 colour) {
    constexpr float kByteMax = 255.0f;
    const auto pack = [](float channel) { return toInt<std::uint8_t>(std::nearbyint(channel * kByteMax)); };
    return {pack(colour.x), pack(colour.y), pack(colour.z), pack(colour.w)};
}

/// Calls `visit(stream, convert)` for each attribute of the layout, where convert(vertex) starts with its stored form.
template <class Visit>
void forEachStream(const VertexBufferDescriptor& layout, Visit visit) {
    // A stride of 0 marks an attribute that the layout lacks, so its converter is never run.
    const auto visitIfPresent = [&](const VertexStream& stream, auto convert) {
        if (stream.stride != 0)
            visit(stream, convert);
    };
    visitIfPresent(layout.m_position, [](const FatVertex& v) { return v.position; });
    // The stored w is 0 whatever the vertex has there.
    visitIfPresent(layout.m_normal, [](const FatVertex& v) { return vector4(v.normal.xyz(), 0.0f); });
    visitIfPresent(layout.m_colour, [](const FatVertex& v) { return packColour(v.colour); });
    visitIfPresent(layout.m_tangent, [](const FatVertex& v) { return v.tangent; });
    visitIfPresent(layout.m_binormal, [](const FatVertex& v) { return v.binormal; });
    for (int set = 0; set < kVertexTexCoordSets; ++set)
        visitIfPresent(layout.m_texCoord[set], [set](const FatVertex& v) { return v.uv[set]; });
}

template <class Convert>
void writeStream(std::byte* out, std::size_t stride, std::span<const FatVertex> vertices, Convert convert) {
    for (const FatVertex& vertex : vertices) {
        const auto value = convert(vertex);
        // The stride limits the copy, so that a value wider than its slot can't spill into the
        // next vertex: a 16-byte vector4 in a 12-byte stream loses its w. In a wider slot the
        // remaining bytes stay as they were.
        std::memcpy(out, &value, std::min(stride, sizeof value));
        out += stride;
    }
}

void writeLocked(VertexArrayI& memory, unsigned first, std::span<const FatVertex> vertices) {
    const VertexBufferDescriptor* layout = memory.lock();
    // A failed lock leaves the old contents in place, and there is nothing to unlock.
    if (!layout)
        return;
    forEachStream(*layout, [&](const VertexStream& stream, auto convert) {
        // Stream pointers are valid only until unlock(). With `first` 10 and a stride of 16,
        // writing starts 160 bytes into the stream; the cast keeps that product from wrapping at
        // 32 bits.
        writeStream(stream.data + std::size_t{first} * stream.stride, stream.stride, vertices, convert);
    });
    memory.unlock();
}

class VertexArrayBasic final : public VertexArrayI {
public:
    VertexArrayBasic(const rndTable& gl, VertexMask mask, unsigned count)
        : m_gl(gl), m_handle(gl.createVertexArray(mask, count)) {}
    ~VertexArrayBasic() override { m_gl.deleteVertexArray(m_handle); }

    const VertexBufferDescriptor* lock() override { return m_gl.lockVertexArray(m_handle); }
    bool unlock() override { return m_gl.unlockVertexArray(m_handle); }
    void write(unsigned first, std::span<const FatVertex> vertices) override { writeLocked(*this, first, vertices); }

    bool apply(VertexMask mask, int start, int count) override {
        return m_gl.applyVertexArray(m_handle, mask, start, count);
    }
    bool reapply(VertexMask mask) override { return m_gl.reapplyVertexArray(m_handle, mask); }
    bool unapply() override { return m_gl.unapplyVertexArray(m_handle); }

private:
    // Used by the destructor too, so the table must outlive this object.
    const rndTable& m_gl;
    unsigned m_handle;
};

class VertexArrayVBO final : public VertexArrayI {
public:
    VertexArrayVBO(const rndTable& gl, VertexMask mask, unsigned count, BufferUsage usage)
        : m_gl(gl), m_bufferId(gl.createBuffer()), m_mask(mask), m_descriptor(gl.getVertexLayout(mask, count)) {
        // setBufferData() takes no id and works on the bound buffer, so binding comes first. The
        // null data only reserves the size that the layout asks for; the contents arrive through
        // write() or lock().
        gl.bindBuffer(m_bufferId);
        gl.setBufferData(m_descriptor.m_size, nullptr, usage);
    }
    ~VertexArrayVBO() override { m_gl.deleteBuffer(m_bufferId); }

    const VertexBufferDescriptor* lock() override {
        m_gl.bindBuffer(m_bufferId);
        void* base = m_gl.mapBuffer();
        // Points the streams at the mapped memory. When mapping fails the base is null, which
        // leaves the descriptor as unlock() would, and the caller gets null.
        m_gl.rebaseDescriptor(m_descriptor, base);
        return base ? &m_descriptor : nullptr;
    }

    bool unlock() override {
        m_gl.bindBuffer(m_bufferId);
        m_gl.unmapBuffer();
        // The mapped address is dead after unmapping. The descriptor must go back to a null base,
        // because reapply() hands it to setVertexArrays() for drawing from the buffer.
        m_gl.rebaseDescriptor(m_descriptor, nullptr);
        return true;
    }

    void write(unsigned first, std::span<const FatVertex> vertices) override {
        // 19 vertices still go through setBufferSubData(); 20 map the whole buffer.
        if (vertices.size() > kMaxVerticesUnmapped)
            return writeLocked(*this, first, vertices);
        m_gl.bindBuffer(m_bufferId);
        forEachStream(m_descriptor, [&](const VertexStream& stream, auto convert) {
            // Room for one stream at a time, with a vector4 as the widest slot: 19 * 16 = 304
            // bytes. An attribute with a larger stride would need a larger array here.
            std::array<std::byte, kMaxVerticesUnmapped * sizeof(vector4)> scratch{};
            writeStream(scratch.data(), stream.stride, vertices, convert);
            const auto size = static_cast<unsigned>(vertices.size()) * stream.stride;
            // For a stream at offset 480 with a stride of 16, vertex 10 lands at byte 640.
            m_gl.setBufferSubData(stream.offset + first * stream.stride, size, scratch.data());
        });
    }

    bool apply(VertexMask mask, int start, int count) override {
        // The range is remembered so that a later reapply() can change the mask and keep the same
        // vertices.
        m_start = start;
        m_count = count;
        return reapply(mask);
    }

    bool reapply(VertexMask mask) override {
        m_gl.bindBuffer(m_bufferId);
        m_gl.setVertexArrays(mask, m_descriptor, m_start, m_count, true);
        return m_bufferId != 0;
    }

    bool unapply() override {
        // Switches off all attributes the buffer was made with, because reapply() may have changed
        // the mask since apply() and the last one isn't kept.
        m_gl.setVertexArrays(m_mask, m_descriptor, 0, 0, false);
        return true;
    }

private:
    /// Up to this many are sent piece by piece, which spares the driver the rest of the buffer.
    static constexpr std::size_t kMaxVerticesUnmapped = 19;

    const rndTable& m_gl;
    unsigned m_bufferId;
    VertexMask m_mask;
    VertexBufferDescriptor m_descriptor;
    int m_start = 0;
    int m_count = 0;
};

}  // namespace

std::unique_ptr<VertexArrayI> VertexArrayI::create(const rndTable& gl, bool useBuffer, VertexMask mask, unsigned count,
                                                   BufferUsage usage) {
    if (useBuffer)
        return std::make_unique<VertexArrayVBO>(gl, mask, count, usage);
    return std::make_unique<VertexArrayBasic>(gl, mask, count);
}
