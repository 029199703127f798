/*
 * Keeps vertex data in main memory and turns draw requests into device calls by two routes.
 * Immediate draws pass the caller's records straight on, and begin, vertex and end gather such
 * records first. Array draws use m_applied, the buffer, layout and attribute mask chosen earlier
 * by applyVertexArray or setVertexArrays, and upload the buffer first if it is stale. Both routes
 * end in submit, which flushes the pending state of Pipeline before the draw, except while a list
 * is being recorded; callList flushes before a list is played.
 */
#include "Lumenor/Renderer/GeometryStore.h"

#include "Lumenor/Renderer/Counters.h"
#include "Lumenor/Renderer/Pipeline.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

unsigned positionSize(VertexMask mask) {
    if (mask & VertexComponent::Position)
        return sizeof(vector3);
    return mask & VertexComponent::Position2D ? sizeof(vector2) : sizeof(vector4);
}

/// Calls visit(stream, its bits in a mask, the size of one value) for each attribute.
template <class Layout, class Visit>
void forEachStream(Layout& layout, VertexMask mask, Visit visit) {
    // This order decides where getVertexLayout places each stream in a buffer, so a change here
    // moves the data of every new vertex array.
    visit(layout.m_position, VertexComponent::AnyPosition, positionSize(mask));
    visit(layout.m_normal, VertexComponent::Normal, sizeof(vector4));
    visit(layout.m_colour, VertexComponent::Colour, sizeof(std::uint32_t));
    visit(layout.m_tangent, VertexComponent::Tangent, sizeof(vector3));
    visit(layout.m_binormal, VertexComponent::Binormal, sizeof(vector3));
    for (int set = 0; set < kVertexTexCoordSets; ++set)
        visit(layout.m_texCoord[set], VertexComponent::TexCoord0 << set, sizeof(vector2));
}

DrawCall indexedCall(PrimitiveType primitive, int indexCount, const void* indices) {
    // The sign of the count travels as a flag: -300 gives a count of 300 with the last field true.
    // Null indices give a count of 0, which submit drops.
    return {primitive, indices ? std::abs(indexCount) : 0, indices, indexCount < 0};
}

}  // namespace

void GeometryStore::submit(const DrawCall& call, const VertexSource& source) {
    if (call.count <= 0 || !(source.mask & VertexComponent::AnyPosition) || call.primitive < PrimitiveType::Points ||
        call.primitive > PrimitiveType::Polygon)
        return;
    // State set during recording stays pending in Pipeline until the next flush outside a list.
    if (!m_recordingList)
        m_pipeline.flush();
    m_device.draw(call, source);
}

void GeometryStore::drawRecords(const DrawCall& call, const FatVertex* vertices, VertexMask mask) {
    m_counters.add(RenderCounter::ImmediateCalls);
    // The counters run before the checks, so a call that submit later drops is still counted; a
    // negative count adds 0.
    m_counters.add(RenderCounter::ImmediateVertices, std::max(call.count, 0));
    if (vertices)
        submit(call, {.mask = mask, .records = vertices});
}

void GeometryStore::drawApplied(const DrawCall& call) {
    Buffer* buffer = find(m_applied.buffer);
    // A layout passed to setVertexArrays can describe more bytes than the buffer holds, and
    // drawing from it would read past the end.
    if (!buffer || buffer->bytes.size() < m_applied.layout.m_size)
        return;
    // Uploading here, not at unlock or unmap, means that several edits between two draws cost one
    // transfer.
    if (buffer->stale) {
        m_device.fillBuffer(m_applied.buffer, buffer->bytes, buffer->usage);
        buffer->stale = false;
    }
    m_counters.add(RenderCounter::ArrayCalls);
    m_counters.add(RenderCounter::ArrayIndices, std::max(call.count, 0));
    submit(call, m_applied);
}

void GeometryStore::drawImmediate(PrimitiveType primitive, int vertexCount, const FatVertex* vertices,
                                  VertexMask mask) {
    drawRecords({primitive, vertexCount}, vertices, mask);
}

void GeometryStore::drawImmediateIndexed(PrimitiveType primitive, int indexCount, const FatVertex* vertices,
                                         const void* indices, VertexMask mask) {
    drawRecords(indexedCall(primitive, indexCount, indices), vertices, mask);
}

void GeometryStore::drawArrays(PrimitiveType primitive, int vertexCount) {
    drawApplied({primitive, vertexCount});
}

void GeometryStore::drawIndexed(PrimitiveType primitive, int indexCount, const void* indices) {
    drawApplied(indexedCall(primitive, indexCount, indices));
}

void GeometryStore::begin(PrimitiveType primitive) {
    m_primitive = primitive;
    m_vertices.clear();
}

void GeometryStore::vertex(float x, float y, float z) {
    // The colour and texture coordinate are copied now, so they must be set before the vertex that
    // they belong to.
    m_vertices.push_back({.position = {x, y, z, 1}, .colour = m_pipeline.getColour(), .uv = {m_texCoord}});
}

void GeometryStore::end() {
    drawImmediate(m_primitive, static_cast<int>(m_vertices.size()), m_vertices.data(),
                  VertexComponent::Position | VertexComponent::Colour | VertexComponent::TexCoord0);
    m_vertices.clear();
}

GeometryStore::Buffer* GeometryStore::find(unsigned id) {
    const auto found = m_buffers.find(id);
    return found == m_buffers.end() ? nullptr : &found->second;
}

void GeometryStore::apply(unsigned id, VertexMask mask, const VertexBufferDescriptor& layout, int start) {
    m_applied.buffer = id;
    m_applied.layout = layout;
    // A negative start becomes 0. The layout must be stored before selectAttributes runs, because
    // that reads its strides.
    m_applied.start = std::max(start, 0);
    ++m_applied.serial;
    selectAttributes(mask);
}

void GeometryStore::selectAttributes(VertexMask mask) {
    // Rebuilds the mask from nothing and keeps a requested bit only if its stream has a stride, so
    // a draw never asks for an attribute that the layout lacks.
    m_applied.mask = 0;
    forEachStream(m_applied.layout, mask, [&](const VertexStream& stream, VertexMask bits, unsigned) {
        if (stream.stride != 0)
            m_applied.mask |= mask & bits;
    });
}

unsigned GeometryStore::createVertexArray(VertexMask mask, unsigned vertexCount) {
    const unsigned handle = createBuffer();
    Buffer& buffer = m_buffers[handle];
    buffer.layout = getVertexLayout(mask, vertexCount);
    buffer.bytes.resize(buffer.layout.m_size);
    buffer.stale = true;
    // The stream pointers lead into buffer.bytes, so this has to follow the resize, which may move
    // the storage.
    rebaseDescriptor(buffer.layout, buffer.bytes.data());
    return handle;
}

const VertexBufferDescriptor* GeometryStore::lockVertexArray(unsigned handle) {
    const Buffer* buffer = find(handle);
    return buffer ? &buffer->layout : nullptr;
}

bool GeometryStore::unlockVertexArray(unsigned handle) {
    Buffer* buffer = find(handle);
    // Only marks the copy; drawApplied uploads the whole buffer when it is next drawn.
    if (buffer)
        buffer->stale = true;
    return buffer != nullptr;
}

bool GeometryStore::applyVertexArray(unsigned handle, VertexMask mask, int start, int) {
    const Buffer* buffer = find(handle);
    if (buffer)
        apply(handle, mask, buffer->layout, start);
    return buffer != nullptr;
}

bool GeometryStore::reapplyVertexArray(unsigned handle, VertexMask mask) {
    // Changes the mask alone and keeps the layout, start and serial of the last apply, so it is
    // refused for a buffer that is not the applied one.
    if (handle == 0 || handle != m_applied.buffer)
        return false;
    selectAttributes(mask);
    return true;
}

bool GeometryStore::unapplyVertexArray(unsigned handle) {
    if (handle == m_applied.buffer)
        m_applied.buffer = 0;
    return find(handle) != nullptr;
}

VertexBufferDescriptor GeometryStore::getVertexLayout(VertexMask mask, unsigned vertexCount) const {
    VertexBufferDescriptor layout;
    forEachStream(layout, mask, [&](VertexStream& stream, VertexMask bits, unsigned size) {
        if (mask & bits) {
            // Streams lie one after another, not interleaved. With a 12-byte vector3 and an 8-byte
            // vector2, 100 vertices of Position, Colour and TexCoord0 get offsets 0, 1200 and
            // 1600, and m_size ends at 2400.
            stream = {.offset = layout.m_size, .stride = size};
            layout.m_size += size * vertexCount;
        }
    });
    return layout;
}

void GeometryStore::rebaseDescriptor(VertexBufferDescriptor& layout, void* base) const {
    forEachStream(layout, 0, [&](VertexStream& stream, VertexMask, unsigned) {
        stream.data = base && stream.stride != 0 ? static_cast<std::byte*>(base) + stream.offset : nullptr;
    });
}

unsigned GeometryStore::createBuffer() {
    const unsigned id = m_device.createBuffer();
    m_buffers[id] = {};
    return id;
}

void GeometryStore::deleteBuffer(unsigned id) {
    // Must come first, so that m_applied does not go on naming a buffer that is gone.
    unapplyVertexArray(id);
    if (m_buffers.erase(id) != 0)
        m_device.deleteBuffer(id);
}

void GeometryStore::setBufferData(unsigned size, const void* data, BufferUsage usage) {
    Buffer* buffer = find(m_boundBuffer);
    if (!buffer)
        return;
    buffer->bytes.resize(size);
    buffer->usage = usage;
    // Set before the copy, so that setBufferSubData writes main memory only and does not update
    // device storage that may still have the old size. Null data leaves the bytes as the resize
    // left them.
    buffer->stale = true;
    setBufferSubData(0, size, data);
}

void GeometryStore::setBufferSubData(unsigned offset, unsigned size, const void* data) {
    Buffer* buffer = find(m_boundBuffer);
    // The sum is made in size_t, so that with a 64-bit size_t a large offset cannot wrap round and
    // pass the check.
    if (!buffer || !data || size == 0 || std::size_t{offset} + size > buffer->bytes.size())
        return;
    std::memcpy(buffer->bytes.data() + offset, data, size);
    if (!buffer->stale)
        m_device.updateBuffer(m_boundBuffer, offset, std::span(buffer->bytes).subspan(offset, size));
}

void* GeometryStore::mapBuffer() {
    Buffer* buffer = find(m_boundBuffer);
    return buffer && !buffer->bytes.empty() ? buffer->bytes.data() : nullptr;
}

void GeometryStore::unmapBuffer() {
    unlockVertexArray(m_boundBuffer);
}

void GeometryStore::setVertexArrays(VertexMask mask, const VertexBufferDescriptor& layout, int start, int, bool on) {
    if (on)
        apply(m_boundBuffer, mask, layout, start);
    else
        m_applied.buffer = 0;
}

void GeometryStore::deleteLists(unsigned first, int count) {
    if (count > 0)
        m_device.deleteLists(first, count);
}

void GeometryStore::beginList(unsigned id) {
    // Lists do not nest: a second begin is ignored and recording goes on into the first.
    if (id == 0 || m_recordingList)
        return;
    m_recordingList = true;
    m_device.beginList(id);
}

void GeometryStore::endList() {
    if (m_recordingList)
        m_device.endList();
    m_recordingList = false;
}

void GeometryStore::callList(unsigned id) {
    // Draws recorded in a list did not flush, so the current state must reach the device before
    // they are played.
    if (!m_recordingList)
        m_pipeline.flush();
    m_device.callList(id);
}
