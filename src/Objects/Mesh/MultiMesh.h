#pragma once

#include "Objects/Mesh/BasicMesh.h"

/// One part of a model at several levels of detail, of which 0 is the finest. Whoever draws it chooses the level.
class MultiMesh final : public SubMesh {
public:
    static constexpr std::uint32_t kChunkVersion = 1400;

    static CorePtr<MultiMesh> create() { return Constructor::create<MultiMesh>(); }

    /// Reads a MULT chunk and the BMSH chunks in it. False for a damaged one; fatal for another version.
    bool load(IFF& iff, IFFChunk& chunk);

    /// Replaces the levels with empty ones.
    void createLOD(unsigned count);
    unsigned getNumLOD() const { return static_cast<unsigned>(m_lods.size()); }
    BasicMesh* getLevel(unsigned level) override { return level < m_lods.size() ? m_lods[level].get() : nullptr; }
    const BasicMesh* GetMesh(unsigned level) const { return level < m_lods.size() ? m_lods[level].get() : nullptr; }

    void optimize() override;
    void createDisplayLists() override;
    std::size_t countMaterialsNeeded() const override;
    /// A missing level draws nothing.
    void render(const MeshInstance* instance, Mesh::LockType lockType, unsigned level, float fade,
                const vector4& colour) override;

    // Of the finest level, whatever was drawn last: the simulation takes an object's radius from here.
    vector4 getBoundingSphere() const override;
    int getNumPolys() const override { return m_lods.empty() ? 0 : m_lods.front()->getNumPolys(); }

private:
    std::vector<CorePtr<BasicMesh>> m_lods;
};
