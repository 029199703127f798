/*
 * Gives one object its own copies of a mesh's shaders, so that changing a value or switching a
 * pass here leaves the shared mesh alone. The lookups by material go through getBlockInstance and
 * thus see only the current set, while the cache slots reach into all sets. Attach a mesh first;
 * before that the lists are empty and lookups find nothing.
 */
#include "Objects/Mesh/MeshInstance.h"

#include "Objects/StateBlock/CompoundStateBlockInstance.h"

MeshInstance::MeshInstance() = default;
MeshInstance::~MeshInstance() = default;

void MeshInstance::attachMesh(const Mesh* mesh) {
    m_mesh = mesh;
    m_currentBlockSet = StateBlock_Type::Base;
    // The bindings point into the old shaders, so they go with them; slots must be set up again
    // after attaching.
    m_cacheSlots = {};
    m_blockInstances = {};
    if (!mesh)
        return;
    for (const StateBlock_Type set : kShaderSets) {
        ShaderList& copies = m_blockInstances[static_cast<std::size_t>(set)];
        // A null shader stays as a null entry, so that later materials keep their numbers.
        for (const auto& shader : mesh->getShaders(set))
            copies.push_back(shader ? std::make_unique<CompoundStateBlockInstance>(*shader) : nullptr);
    }
}

void MeshInstance::render(const matrix4& transform, unsigned level, float fade, const vector4& colour) const {
    if (m_mesh)
        m_mesh->render(transform, this, level, fade, colour, Renderable::kAllSubMeshes);
}

CompoundStateBlockInstance* MeshInstance::getBlockInstance(unsigned material) const {
    return material < getNumBlockInstances() ? currentShaders()[material].get() : nullptr;
}

const CompoundStateBlock* MeshInstance::getBlock(unsigned material) const {
    const CompoundStateBlockInstance* shader = getBlockInstance(material);
    return shader ? shader->getBlock() : nullptr;
}

StateVariableInstance* MeshInstance::getVariable(unsigned material) const {
    CompoundStateBlockInstance* shader = getBlockInstance(material);
    return shader ? &shader->getVariables() : nullptr;
}

std::bitset<32> MeshInstance::getBlockMask(unsigned material) const {
    const CompoundStateBlockInstance* shader = getBlockInstance(material);
    return shader ? shader->getBlockMask() : CompoundStateBlock::BlockMask();
}

bool MeshInstance::isBlockActive(unsigned material, unsigned pass) const {
    // The range test comes first because a bitset's operator[] does not check its index.
    return pass < CompoundStateBlock::kMaxPasses && getBlockMask(material)[pass];
}

bool MeshInstance::activateBlock(unsigned material, std::string_view passName, bool active) {
    CompoundStateBlockInstance* shader = getBlockInstance(material);
    if (!shader)
        return false;
    const CompoundStateBlock& block = *shader->getBlock();
    for (int pass = 0; pass < block.getNumBlocks(); ++pass) {
        if (block.getBlock(pass)->getName() == passName) {
            shader->setBlockActive(pass, active);
            return true;
        }
    }
    return false;
}

bool MeshInstance::initCacheVariable(unsigned slot, std::uint32_t key) {
    if (slot >= kCacheSlots)
        return false;
    std::vector<CacheBinding>& bindings = m_cacheSlots[slot];
    // Cleared before the search, so that a failed one leaves the slot empty and updates to it do
    // nothing.
    bindings.clear();
    // A variable found in two materials of each of the three sets gives 6 bindings, and one update
    // writes them all, whichever set is current.
    for (const ShaderList& shaders : m_blockInstances) {
        for (const auto& shader : shaders) {
            if (const int index = shader ? shader->getVariables().findVariable(key) : -1; index >= 0)
                bindings.push_back({&shader->getVariables(), index});
        }
    }
    return !bindings.empty();
}

void MeshInstance::updateCacheVariable(unsigned slot, const StateValue& value) {
    if (slot >= kCacheSlots)
        return;
    for (const CacheBinding& binding : m_cacheSlots[slot])
        binding.m_variables->setVariableData(binding.m_index, value);
}
