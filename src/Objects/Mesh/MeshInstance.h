#pragma once

#include "Objects/Core/Constructor.h"
#include "Objects/Mesh/Mesh.h"
#include "Objects/StateBlock/StateValue.h"

#include <bitset>
#include <cstdint>

class CompoundStateBlock;
class StateVariableInstance;

/// What one object owns of a shared mesh: its own copy of each shader's values (team colours, fog, highlight) and of
/// the choice of passes.
class MeshInstance final : public Core {
public:
    static constexpr unsigned kCacheSlots = 4;

    static CorePtr<MeshInstance> create() { return Constructor::create<MeshInstance>(); }
    MeshInstance();
    ~MeshInstance() override;

    /// Copies the shaders of the mesh, which must outlive the instance. Forgets an earlier mesh and its cache slots.
    void attachMesh(const Mesh* mesh);
    const Mesh* getMesh() const { return m_mesh; }
    void render(const matrix4& transform, unsigned level, float fade, const vector4& colour) const;

    void setCurrentBlockSet(StateBlock_Type set) { m_currentBlockSet = set; }
    StateBlock_Type getCurrentBlockSet() const { return m_currentBlockSet; }

    // By material number, in the current set. The pointers are NULL for a material that has no shader in that set.
    unsigned getNumBlockInstances() const { return static_cast<unsigned>(currentShaders().size()); }
    CompoundStateBlockInstance* getBlockInstance(unsigned material) const;
    const CompoundStateBlock* getBlock(unsigned material) const;
    StateVariableInstance* getVariable(unsigned material) const;
    std::bitset<32> getBlockMask(unsigned material) const;
    bool isBlockActive(unsigned material, unsigned pass) const;
    /// Switches the first pass of exactly that name; false when there is none.
    bool activateBlock(unsigned material, std::string_view passName, bool active);

    /// Finds a variable, by its key, in every shader of every set, so that it can be written each frame without a
    /// search. False when no shader has it.
    bool initCacheVariable(unsigned slot, std::uint32_t key);
    void updateCacheVariable(unsigned slot, const StateValue& value);

private:
    struct CacheBinding {
        StateVariableInstance* m_variables = nullptr;
        int m_index = 0;
    };

    const ShaderList& currentShaders() const { return m_blockInstances[static_cast<std::size_t>(m_currentBlockSet)]; }

    const Mesh* m_mesh = nullptr;
    std::array<ShaderList, kShaderSets.size()> m_blockInstances;
    StateBlock_Type m_currentBlockSet = StateBlock_Type::Base;
    std::array<std::vector<CacheBinding>, kCacheSlots> m_cacheSlots;
};
