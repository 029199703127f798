#pragma once

#include "Objects/Mesh/Mesh.h"
#include "Objects/Mesh/VertexArray.h"

#include <cstdint>
#include <optional>

class IFF;
class IFFChunk;

/// A sub-mesh whose detail varies smoothly. It is stored at full detail with a list of collapses, each of which hides
/// the last faces still visible and moves corners to coarser vertices ("wedges"). The triangles of the levels used
/// lately are kept.
class VaryMesh final : public SubMesh {
public:
    /// The visible triangles, by material.
    using IndexList = std::vector<std::vector<std::uint32_t>>;

    static CorePtr<VaryMesh> create() { return Constructor::create<VaryMesh>(); }

    /// Reads a VARY chunk: name, joint; the 32-bit numbers of positions, wedges, faces, collapses and texture
    /// coordinate sets; then those four lists. False for a damaged one.
    bool load(IFF& iff, IFFChunk& chunk);

    /// Into how many steps the detail is rounded: from 2 to 128.
    void setLevelsOfDetail(float levels);
    float getLevelsOfDetail() const { return m_levelsOfDetail; }
    /// From 1 to 24.
    void setNumCachedLists(int count);
    int getNumCachedLists() const { return m_numCachedLists; }
    /// The bytes of indices that are kept.
    std::size_t getCacheSize() const;

    void optimize() override;
    std::size_t countMaterialsNeeded() const override;
    /// With LockType::None nothing is kept.
    void adjustDetail(float lod, Mesh::LockType lockType) override;
    /// At the present detail.
    IndexList getTriangles() const;
    /// Always at full detail.
    void render(const MeshInstance* instance, Mesh::LockType lockType, unsigned, float, const vector4&) override;

    vector4 getBoundingSphere() const override { return m_sphere; }
    int getNumPolys() const override { return static_cast<int>(m_faces.size()); }
    /// Of the wedges, before or after optimize().
    unsigned getNumVertices() const {
        return m_vertexArray ? m_vertexArray->getNumVertices() : static_cast<unsigned>(m_wedges.size());
    }
    /// What each vertex holds: positions, normals and the texture sets read.
    VertexMask getVertexCompMask() const;

private:
    struct Face {
        std::uint32_t material = 0;
        std::array<std::uint32_t, 3> wedges{};
        std::array<std::int32_t, 3> neighbours{};  // stored, but not needed to draw
    };

    struct Change {
        enum class Type : std::uint32_t { Visibility = 0, CornerWedge = 1, CornerNeighbour = 2 };
        static constexpr int kFaceBits = 28;

        Type type = Type::Visibility;
        std::uint32_t target = 0;  // the face, with the corner in the bits above it
        std::int16_t fineValue = 0;
        std::int16_t coarseValue = 0;

        std::uint32_t face() const { return target & ((1u << kFaceBits) - 1); }
        std::uint32_t corner() const { return target >> kFaceBits; }
    };
    using Collapse = std::vector<Change>;

    struct CachedList {
        int level = 0;
        IndexList triangles;
    };

    bool readWedges(IFFChunk& chunk, std::uint32_t count, const std::vector<vector3>& positions);
    bool isConsistent() const;
    void setCollapsesInForce(std::size_t count);
    void applyCollapse(const Collapse& collapse, bool coarsen);
    void cacheTriangles(int level);
    void flushCache();
    void draw(const MeshInstance& instance, const IndexList& triangles) const;

    std::vector<FatVertex> m_wedges;  // until optimize()
    std::vector<Face> m_faces;        // the visible ones are always the first
    std::vector<Collapse> m_collapses;
    std::uint32_t m_numUVSets = 0;
    CorePtr<VertexArray> m_vertexArray;
    vector4 m_sphere{0, 0, 0, 1};

    std::size_t m_collapseCursor = 0;  // how many collapses are in force
    std::size_t m_numVisibleFaces = 0;
    std::optional<float> m_currentLod;
    float m_levelsOfDetail = 64.0f;
    int m_numCachedLists = 10;
    std::vector<CachedList> m_listCache;  // the one used latest is last
    bool m_hasCurrentList = false;        // whether that one is of the present detail
};
