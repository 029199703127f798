/*
 * Holds vertices as a client copy and, after optimize(), in a back end that can be applied for
 * drawing. The usual order is own(), optimize(), apply(), draw, unapply(). m_applied tells whether
 * the back end is in force; it may not be replaced or dropped while that is so.
 */
#include "Objects/Mesh/VertexArray.h"

#include "Debug/Debug.h"
#include "Objects/Core/gfxOptionsManager.h"
#include "Objects/Mesh/VertexArrayI.h"

#include <algorithm>

VertexArray::VertexArray() = default;

VertexArray::~VertexArray() {
    unapply();
}

void VertexArray::own(std::vector<FatVertex> vertices, VertexMask mask) {
    clear();
    m_fatData = std::move(vertices);
    m_numVertices = static_cast<unsigned>(m_fatData.size());
    m_fatMask = mask;
}

void VertexArray::reown(unsigned count, VertexMask mask) {
    // The vertices are moved out first because own() clears the array. If the client copy was
    // freed, all of them start with default values.
    std::vector<FatVertex> vertices = std::move(m_fatData);
    vertices.resize(count);
    own(std::move(vertices), mask);
}

void VertexArray::clear() {
    if (m_applied)
        dbFatalf("VertexArray::clear() ... shouldn't be applied");
    m_backEnd.reset();
    // Assigning a new vector gives up the memory, where clear() would keep the capacity.
    m_fatData = std::vector<FatVertex>();
    m_numVertices = 0;
    m_fatMask = 0;
}

void VertexArray::setUsage(Usage usage) {
    if (usage == Usage::Static || usage == Usage::Dynamic)
        m_usage = usage;
}

bool VertexArray::optimize(bool freeClientCopy) {
    if (m_fatData.empty() || !m_gl)
        return false;
    unapply();
    const bool useBuffer = gfxOptionsManager::i() && gfxOptionsManager::i()->useVBO();
    const BufferUsage usage = m_usage == Usage::Dynamic ? BufferUsage::Dynamic : BufferUsage::Static;
    m_backEnd = VertexArrayI::create(*m_gl, useBuffer, m_fatMask, m_numVertices, usage);
    m_backEnd->write(0, m_fatData);
    if (freeClientCopy)
        m_fatData = std::vector<FatVertex>();
    return true;
}

void VertexArray::setRange(int start, int count) {
    m_rangeStart = std::max(start, 0);
    m_rangeCount = count;
}

bool VertexArray::apply(VertexMask mask) {
    if (m_applied || !m_backEnd)
        return false;
    // The whole range is resolved only here, so it follows the present number of vertices.
    const int count = m_rangeCount == kAllVertices ? static_cast<int>(m_numVertices) : m_rangeCount;
    m_applied = m_backEnd->apply(limit(mask), m_rangeStart, count);
    return m_applied;
}

bool VertexArray::reapply(VertexMask mask) {
    return m_applied && m_backEnd->reapply(limit(mask));
}

bool VertexArray::unapply() {
    // m_applied is set only by a back end, so the pointer is not tested. If the back end refuses,
    // the array still counts as applied.
    if (!m_applied || !m_backEnd->unapply())
        return false;
    m_applied = false;
    return true;
}

const VertexBufferDescriptor* VertexArray::lock() {
    return m_backEnd ? m_backEnd->lock() : nullptr;
}

bool VertexArray::unlock() {
    return m_backEnd && m_backEnd->unlock();
}

void VertexArray::writeVertexRange(unsigned first, std::span<const FatVertex> vertices) {
    // A range that passes the end is dropped whole: with 10 vertices, writing three from 8 would
    // need 11.
    if (m_backEnd && first + vertices.size() <= m_numVertices)
        m_backEnd->write(first, vertices);
}
