/*
 * Sorts submitted triangle groups by shader block and then by texture checksum, so that neighbours
 * in the drawing order share state. SubmitMesh files one record for each group that has a block;
 * Render walks shader, pass, texture set and record in that nesting and counts its work in the
 * stats. Startup and AttachGL must come before drawing, and StartBatch before each new round of
 * submissions, since Render leaves the queue as it was.
 */
#include "Objects/Mesh/MeshBatcher.h"

#include "Lumenor/RenderScope.h"
#include "Objects/Mesh/BasicMesh.h"
#include "Objects/Mesh/MeshInstance.h"
#include "Objects/StateBlock/CompoundStateBlockInstance.h"
#include "Objects/StateBlock/StateBlockManager.h"

#include <algorithm>

namespace {

class NotTextureCmdFilter final : public StateCommandBlock::ExecuteFilter {
public:
    bool accept(const StateCommand& command) const override { return !command.bindsTexture(); }
};

/// Lets through the texture variables of one pass, or all its others.
class VariableFilter final : public CompoundStateBlock::ExecuteVarFilter {
public:
    enum Kind { Textures, NotTextures };

    VariableFilter(Kind kind, const StateCommandBlock& pass) : m_kind(kind), m_pass(pass) {}
    bool acceptVariable(const StateVariableInstance::Var& variable) const override {
        return (variable.type == StateVarType::Texture) == (m_kind == Textures);
    }
    // Matches by address, so `pass` must be the very object that owns the commands, not a copy.
    bool acceptCommand(const StateCommand& command) const override { return command.owner == &m_pass; }

private:
    Kind m_kind;
    const StateCommandBlock& m_pass;
};

/// Buckets by key, in the order of first use. Emptying it keeps their memory for the next batch.
template <class Bucket>
class BucketList {
public:
    // Searches only the used part, since slots past it still hold keys and records of earlier
    // batches. The reference lasts until the next addition to this list, which may move the
    // buckets.
    Bucket& findOrAdd(decltype(Bucket::key) key) {
        const auto usedEnd = m_buckets.begin() + static_cast<std::ptrdiff_t>(m_used);
        const auto found = std::find_if(m_buckets.begin(), usedEnd, [key](const Bucket& b) { return b.key == key; });
        if (found != usedEnd)
            return *found;
        if (m_used == m_buckets.size())
            m_buckets.emplace_back();
        Bucket& bucket = m_buckets[m_used++];
        bucket.key = key;
        // A reused slot is emptied here, not in BucketList::clear, and its vectors keep their
        // capacity.
        bucket.clear();
        return bucket;
    }

    void clear() { m_used = 0; }
    std::span<const Bucket> used() const { return {m_buckets.data(), m_used}; }

private:
    std::vector<Bucket> m_buckets;
    std::size_t m_used = 0;
};

}  // namespace

/// One submitted triangle group.
struct MeshBatcher::MeshBucket {
    const BasicMesh::TriGroup* group = nullptr;
    const CompoundStateBlockInstance* shader = nullptr;  // null under an override block
    matrix4 transform;
    float fade = 1.0f;
};

struct MeshBatcher::TextureBucket {
    std::uint32_t key = 0;  // the checksum of the textures
    std::vector<MeshBucket> opaque;
    std::vector<MeshBucket> alpha;

    void clear() {
        opaque.clear();
        alpha.clear();
    }
};

struct MeshBatcher::ShaderBucket {
    const CompoundStateBlock* key = nullptr;
    BucketList<TextureBucket> textures;

    void clear() { textures.clear(); }
};

struct MeshBatcher::Queue {
    BucketList<ShaderBucket> shaders;
};

struct MeshBatcher::Pass {
    const CompoundStateBlock& block;
    const StateCommandBlock& commands;
    unsigned index;

    void executeVariables(const MeshBucket& record, VariableFilter::Kind kind) const {
        if (!record.shader)
            return;
        const VariableFilter filter(kind, commands);
        block.executeVariables(record.shader->getVariables(), &filter);
    }
};

std::unique_ptr<MeshBatcher> MeshBatcher::s_instance;

bool MeshBatcher::Startup() {
    if (s_instance)
        return false;
    s_instance.reset(new MeshBatcher);
    return true;
}

bool MeshBatcher::Shutdown() {
    s_instance.reset();
    return true;
}

MeshBatcher* MeshBatcher::Instance() {
    return s_instance.get();
}

MeshBatcher::MeshBatcher() : m_queue(std::make_unique<Queue>()) {}
MeshBatcher::~MeshBatcher() = default;

void MeshBatcher::StartBatch() {
    m_queue->shaders.clear();
}

// Under an override block every group goes in with a null shader and checksum 0: two meshes of
// three groups each give one texture bucket with six records. Otherwise the shader comes from the
// instance's current set at this moment, and groups without one are left out.
void MeshBatcher::SubmitMesh(const BasicMesh& mesh, const MeshInstance& instance, const matrix4& transform, float fade,
                             bool alpha) {
    const CompoundStateBlock* overrideBlock = StateBlockManager::i()->getOverrideBlock();
    for (const BasicMesh::TriGroup& group : mesh.getTriGroups()) {
        const auto* shader = overrideBlock ? nullptr : instance.getBlockInstance(group.m_materialIndex);
        const CompoundStateBlock* block = shader ? shader->getBlock() : overrideBlock;
        if (!block)
            continue;
        // Taken now, while the record keeps only a pointer to the shader: textures changed between
        // here and Render would not move the record to another bucket.
        const std::uint32_t checksum = shader ? shader->getVariables().getTextureCRC() : 0;
        TextureBucket& bucket = m_queue->shaders.findOrAdd(block).textures.findOrAdd(checksum);
        (alpha ? bucket.alpha : bucket.opaque).push_back({&group, shader, transform, fade});
    }
}

void MeshBatcher::Render() {
    for (const ShaderBucket& bucket : m_queue->shaders.used())
        RenderShaderBucket(bucket);
}

void MeshBatcher::RenderShaderBucket(const ShaderBucket& bucket) {
    ++m_stats.shaders;
    const CompoundStateBlock& block = *bucket.key;
    const NotTextureCmdFilter withoutTextures;
    for (int i = 0; i < block.getNumBlocks(); ++i) {
        ++m_stats.passes;
        const Pass pass{block, *block.getBlock(i), static_cast<unsigned>(i)};
        pass.commands.execute(&withoutTextures);
        for (const TextureBucket& textures : bucket.textures.used())
            RenderTextureBucket(textures, pass);
        block.getInvBlock(i)->execute();
    }
}

void MeshBatcher::RenderTextureBucket(const TextureBucket& bucket, const Pass& pass) {
    ++m_stats.mats;
    // A bucket is made together with its first record, so one of the two lists has a front. All
    // its records share the checksum, so the textures of one serve for all.
    pass.executeVariables(bucket.opaque.empty() ? bucket.alpha.front() : bucket.opaque.front(),
                          VariableFilter::Textures);
    for (const auto* records : {&bucket.opaque, &bucket.alpha}) {
        // Starts afresh for the second list, so a group that ends the opaque list and begins the
        // alpha list is applied twice.
        const BasicMesh::TriGroup* bound = nullptr;
        for (const MeshBucket& record : *records) {
            // Records under an override block have no shader to ask and take part in each pass.
            if (record.shader && !record.shader->isBlockActive(pass.index))
                continue;
            ++m_stats.trigroups;
            // Records A, A, B count as 3 trigroups, 2 applies and 1 avoided. After a failed apply
            // nothing is bound, so a second A is tried again.
            if (record.group == bound) {
                ++m_stats.appliesAvoided;
            } else {
                ++m_stats.applies;
                if (bound)
                    bound->unapply();
                bound = record.group->apply() ? record.group : nullptr;
            }
            if (bound)
                RenderRecord(record, pass);
        }
        if (bound)
            bound->unapply();
    }
}

void MeshBatcher::RenderRecord(const MeshBucket& record, const Pass& pass) const {
    const ScopedColour colour(*m_gl, m_gl->getColour());
    if (record.fade < 1.0f)
        m_gl->setColour({1.0f, 1.0f, 1.0f, fadeAlphaForPass(pass.commands.getName(), record.fade)});
    // Objects in one texture bucket can still differ in their other values, so these are set for
    // each record.
    pass.executeVariables(record, VariableFilter::NotTextures);
    const ScopedMatrix matrix(*m_gl);
    m_gl->multMatrix(record.transform);
    record.group->draw();
}
