#pragma once

#include "Lumenor/Vertex.h"
#include "Objects/Core/Constructor.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class DecalObj;
class VertexArray;

/// The one vertex store of every battle scar: blocks of three vertices, one block per triangle, handed out from a
/// free list. A block is named by the index of its first vertex; -1 is no block.
///
/// The store grows as scars need it, by doubling, up to the capacity given to init(); so a game with few scars keeps
/// few vertices. Indices are 32-bit, so every block of the capacity is addressed. The free list is a stack: blocks
/// are handed out lowest first and a freed block is the next one given.
class VertexPool {
public:
    static constexpr int kVerticesPerBlock = 3;
    static constexpr std::int32_t kNoBlock = -1;
    /// What a piece's vertices carry: position, normal and two pairs of texture coordinates.
    static constexpr VertexMask kMask =
        VertexComponent::Position | VertexComponent::Normal | VertexComponent::TexCoord0 | VertexComponent::TexCoord1;
    /// The blocks that the store first makes room for.
    static constexpr int kFirstBlocks = 1024;

    VertexPool();
    ~VertexPool();
    VertexPool(const VertexPool&) = delete;
    VertexPool& operator=(const VertexPool&) = delete;

    /// Forgets every block and allows up to `capacity` of them.
    void init(int capacity);
    int getCapacity() const { return m_capacity; }
    /// The blocks that the store holds so far, free or not.
    int getNumBlocks() const { return m_numBlocks; }
    int getNumFreeBlocks() const { return static_cast<int>(m_freeBlocks.size()); }

    /// kNoBlock once the capacity is used up.
    std::int32_t allocBlock();
    void freeBlock(std::int32_t block);
    /// The three vertices of a block.
    void writeBlock(std::int32_t block, std::span<const FatVertex> vertices);
    /// What a block holds, to read back.
    std::span<const FatVertex> readBlock(std::int32_t block) const;

    /// Binds the store for drawing, uploading it first when it has grown. False when it cannot be bound.
    bool apply(VertexMask mask);
    bool unapply();

    std::unique_ptr<DecalObj> createDecal();

private:
    bool grow();

    int m_capacity = 0;
    int m_numBlocks = 0;
    std::vector<FatVertex> m_vertices;  // what the renderer holds, kept to upload again after growing
    std::vector<std::int32_t> m_freeBlocks;
    CorePtr<VertexArray> m_array;  // null until drawn, and again after growing
};
