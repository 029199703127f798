#pragma once

#include "Objects/Mesh/DisplayList.h"
#include "Objects/Mesh/Mesh.h"
#include "Objects/Mesh/VertexArray.h"

#include <cstdint>

class CompoundStateBlock;
class IFF;
class IFFChunk;

/// One index list of a triangle group.
struct TriGroupPrim {
    PrimitiveType m_prim = PrimitiveType::Triangles;
    std::vector<std::uint16_t> m_indices;
};

/// The ordinary sub-mesh: groups of triangles, each with its own vertices and one material. Every level of detail of a
/// model is one, and so is every goblin, background and engine glow.
class BasicMesh final : public SubMesh {
public:
    /// The triangles of one material. The vertices move from the list into the array, and from there, with the indices,
    /// into the display list if one is made.
    struct TriGroup {
        unsigned m_materialIndex = 0;
        std::vector<FatVertex> m_vertices;
        std::vector<TriGroupPrim> m_prims;
        CorePtr<VertexArray> m_vertexArray;
        DisplayList m_displayList;

        /// If true, draw() any number of times and then unapply().
        bool apply() const;
        void draw() const;
        void unapply() const;

        void optimize(VertexMask mask);
        void createDisplayList();
        /// Once for each active pass of the shader, or of the override block while there is one.
        void render(const CompoundStateBlockInstance* shader, float fade) const;
    };

    static constexpr std::uint32_t kChunkVersion = 1400;

    static CorePtr<BasicMesh> create() { return Constructor::create<BasicMesh>(); }

    /// Reads a BMSH chunk from after its first word, which is the caller's. False for a damaged one; fatal for an
    /// unknown version.
    bool load(IFF& iff, IFFChunk& chunk);

    // For building one by hand.
    void setNumGroups(unsigned count) { m_triGroups.resize(count); }
    std::span<FatVertex> allocateFatVerts(unsigned group, unsigned count);
    void setMaterial(unsigned group, unsigned material) { m_triGroups[group].m_materialIndex = material; }
    /// Texture coordinates take the place of colours.
    void setVertexCompMask(VertexMask mask);
    VertexMask getVertexCompMask() const { return m_vertexCompMask; }

    unsigned getNumTriGroups() const { return static_cast<unsigned>(m_triGroups.size()); }
    const TriGroup& getTriGroup(unsigned index) const { return m_triGroups[index]; }
    TriGroup& getTriGroup(unsigned index) { return m_triGroups[index]; }
    std::span<const TriGroup> getTriGroups() const { return m_triGroups; }

    void optimize() override;
    void createDisplayLists() override;
    std::size_t countMaterialsNeeded() const override;
    vector4 getBoundingSphere() const override { return m_sphere; }
    int getNumPolys() const override { return 0; }

    void render(const MeshInstance* instance, Mesh::LockType, unsigned level, float fade, const vector4&) override;
    /// Every group with one shader.
    void render(const CompoundStateBlockInstance* shader, float fade) const;
    /// With the renderer's state as it stands.
    void renderSimple() const;

private:
    bool loadGroup(IFF& iff, IFFChunk& chunk, TriGroup& group);

    std::vector<TriGroup> m_triGroups;
    VertexMask m_vertexCompMask =
        VertexComponent::Position | VertexComponent::Normal | VertexComponent::TexCoord0 | VertexComponent::TexCoord1;
    vector4 m_sphere{0, 0, 0, -1};
};

/// The opacity with which a shader's pass of that name draws a fading mesh.
float fadeAlphaForPass(std::string_view passName, float fade);
