/*
 * Hands out blocks of three vertices from one growing array and keeps a copy of their contents for
 * the renderer. allocBlock() pops the free list and calls grow() when it is empty; growing drops
 * the vertex array, and the next apply() makes a new one from the copy. While the array exists,
 * writeBlock() updates both. Blocks taken before an init() must not be freed after it, because
 * their numbers will be handed out again.
 */
#include "BattleScar/Decal/VertexPool.h"

#include "BattleScar/Decal/DecalObj.h"
#include "Debug/Debug.h"
#include "Objects/Mesh/VertexArray.h"

#include <algorithm>

namespace {
bool s_exhaustionReported = false;  // once in the program's run
}

VertexPool::VertexPool() = default;
VertexPool::~VertexPool() = default;

void VertexPool::init(int capacity) {
    m_capacity = std::max(capacity, 0);
    m_numBlocks = 0;
    m_vertices.clear();
    m_freeBlocks.clear();
    m_array.reset();
}

bool VertexPool::grow() {
    if (m_numBlocks >= m_capacity)
        return false;
    // With a capacity of 3000 the store holds 1024, then 2048, then 3000 blocks.
    const int blocks = std::min(m_capacity, std::max(kFirstBlocks, 2 * m_numBlocks));
    m_freeBlocks.reserve(blocks);
    // Pushed from the highest down, so that popping from the back gives the lowest. The third
    // block is named 6, after its first vertex.
    for (int block = blocks - 1; block >= m_numBlocks; --block)
        m_freeBlocks.push_back(block * kVerticesPerBlock);
    m_numBlocks = blocks;
    // Blocks in use keep their numbers and contents, so indices held by the pieces stay right
    // after growing.
    m_vertices.resize(static_cast<std::size_t>(blocks) * kVerticesPerBlock);
    m_array.reset();
    return true;
}

std::int32_t VertexPool::allocBlock() {
    if (m_freeBlocks.empty() && !grow()) {
        if (!std::exchange(s_exhaustionReported, true))
            dbTracef("VertexPool exhausted; numFreeBlocks = 0");
        return kNoBlock;
    }
    const std::int32_t block = m_freeBlocks.back();
    m_freeBlocks.pop_back();
    return block;
}

// A block freed twice would be handed to two owners, so the caller must forget it at once, as
// DecalObj::releaseBlocks() does by clearing its indices.
void VertexPool::freeBlock(std::int32_t block) {
    if (block != kNoBlock)
        m_freeBlocks.push_back(block);
}

void VertexPool::writeBlock(std::int32_t block, std::span<const FatVertex> vertices) {
    if (block == kNoBlock || vertices.size() < kVerticesPerBlock ||
        static_cast<std::size_t>(block) + kVerticesPerBlock > m_vertices.size())
        return;
    vertices = vertices.first(kVerticesPerBlock);
    std::copy(vertices.begin(), vertices.end(), m_vertices.begin() + block);
    if (m_array)
        m_array->writeVertexRange(static_cast<unsigned>(block), vertices);
}

std::span<const FatVertex> VertexPool::readBlock(std::int32_t block) const {
    if (block == kNoBlock || static_cast<std::size_t>(block) + kVerticesPerBlock > m_vertices.size())
        return {};
    return std::span(m_vertices).subspan(static_cast<std::size_t>(block), kVerticesPerBlock);
}

bool VertexPool::apply(VertexMask mask) {
    if (m_vertices.empty())
        return false;
    if (!m_array) {
        m_array = VertexArray::create();
        m_array->setUsage(VertexArray::Usage::Dynamic);
        m_array->own(m_vertices, kMask);
        m_array->optimize(true);
    }
    return m_array->apply(mask);
}

bool VertexPool::unapply() {
    return m_array && m_array->unapply();
}

std::unique_ptr<DecalObj> VertexPool::createDecal() {
    return std::make_unique<DecalObj>(*this);
}
