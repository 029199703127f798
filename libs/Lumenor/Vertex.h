#pragma once

#include "Math/Vector.h"

#include <cstddef>
#include <cstdint>

constexpr int kVertexTexCoordSets = 4;

/// A vertex with room for every attribute that a shader may want. A VertexMask says which of them are meaningful.
struct FatVertex {
    vector4 position{0, 0, 0, 1};
    vector4 normal{0, 0, 0, 0};
    vector4 colour{1, 1, 1, 1};
    vector2 uv[kVertexTexCoordSets]{};
    vector3 tangent{};
    vector3 binormal{};
};

/// A set of VertexComponent bits.
using VertexMask = std::uint32_t;

/// The comments give the form of each attribute in renderer memory. Of the three positions the first one set counts.
namespace VertexComponent {
constexpr VertexMask Position = 0x1;       ///< 3 floats
constexpr VertexMask Position2D = 0x1000;  ///< 2 floats
constexpr VertexMask Position4D = 0x800;   ///< 4 floats
constexpr VertexMask Normal = 0x2;         ///< 4 floats, the last unused
constexpr VertexMask Colour = 0x4;         ///< 4 bytes, red first
constexpr VertexMask TexCoord0 = 0x8;      ///< 2 floats; set n is TexCoord0 << n
constexpr VertexMask TexCoord1 = 0x10;
constexpr VertexMask TexCoord2 = 0x20;
constexpr VertexMask TexCoord3 = 0x40;
constexpr VertexMask Tangent = 0x2000;   ///< 3 floats; programs read it as texture coordinate 6
constexpr VertexMask Binormal = 0x4000;  ///< 3 floats; programs read it as texture coordinate 7
constexpr VertexMask AnyPosition = Position | Position2D | Position4D;
}  // namespace VertexComponent

/// Where one attribute lies in a block of vertices. Its values follow one another without gaps.
struct VertexStream {
    std::byte* data = nullptr;  ///< vertex 0; valid only while the block is locked or mapped
    unsigned offset = 0;        ///< bytes from the start of the block
    unsigned stride = 0;        ///< bytes for each vertex; 0 when the block lacks the attribute

    template <class T>
    T& at(std::size_t vertex) const {
        return *reinterpret_cast<T*>(data + vertex * stride);
    }
};

/// The layout of a block of vertices in renderer memory.
struct VertexBufferDescriptor {
    VertexStream m_position;
    VertexStream m_normal;
    VertexStream m_colour;
    VertexStream m_tangent;
    VertexStream m_binormal;
    VertexStream m_texCoord[kVertexTexCoordSets];
    unsigned m_size = 0;  ///< of the whole block, in bytes
};
