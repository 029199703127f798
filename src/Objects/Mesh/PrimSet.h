#pragma once

#include "Objects/Mesh/VertexArray.h"

#include <cstdint>

/// One run of indices into a vertex array, and what they describe.
class PrimSet {
public:
    PrimSet() = default;
    PrimSet(PrimitiveType prim, std::vector<std::uint32_t> indices) : m_prim(prim), m_indices(std::move(indices)) {}

    PrimitiveType getPrim() const { return m_prim; }
    std::span<const std::uint32_t> getIndices() const { return m_indices; }
    int getNumIndices() const { return static_cast<int>(m_indices.size()); }
    bool containsData() const { return !m_indices.empty(); }

    /// Unless `applyArray`, the array must be applied already. Every three indices count as a polygon.
    void render(VertexArray& vertices, bool applyArray, VertexMask mask, int* polyCounter) const;
    /// From the array's client copy while it has one.
    void renderDirect(VertexArray* vertices, VertexMask mask, int* vertexCounter, int* polyCounter) const;

private:
    PrimitiveType m_prim = PrimitiveType::Triangles;
    std::vector<std::uint32_t> m_indices;
};

using PrimSetList = std::vector<PrimSet>;
