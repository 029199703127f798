#pragma once

#include "Lumenor/Vertex.h"

#include <cstdint>
#include <span>
#include <vector>

class Texture;

/// The squares of one burn's sparks, facing the camera, gathered in an array made once and drawn together. The last
/// square of the array is never written: a batch holds at most one square less than its capacity.
class EngineBurnQuadBuffer {
public:
    explicit EngineBurnQuadBuffer(std::int32_t capacity);

    /// Before a burn's sparks are added.
    void reset() { m_count = 0; }
    /// The centre is in the camera's space. Ignored once the batch is full. The texture's corner (0, 0) lies at the
    /// square's high corner (x + h, y + h), as the spark textures are painted for it.
    void addQuad(const vector3& centre, const vector4& colour, float size);
    /// With the blend factors as they stand; nothing when no square was added since the reset.
    void draw(const Texture& texture) const;

    std::int32_t getCapacity() const { return m_capacity; }
    std::int32_t getCount() const { return m_count; }
    /// What draw() draws, four corners to a square.
    std::span<const FatVertex> vertices() const;

private:
    std::vector<FatVertex> m_vertices;  // four corners for each square of the capacity, sized once
    std::int32_t m_capacity = 0;
    std::int32_t m_count = 0;
};
