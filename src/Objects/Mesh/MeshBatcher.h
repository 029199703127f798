#pragma once

#include "Math/Matrix.h"

#include <memory>

class BasicMesh;
class MeshInstance;
struct rndTable;

/// Gathers many meshes and draws them sorted, so that each pass of a shader is set up once and each set of textures is
/// bound once for that pass. Shaders and textures are drawn in the order of their first use.
class MeshBatcher {
public:
    /// Counts that add up until ClearStats.
    struct Stats {
        int shaders = 0;
        int passes = 0;
        int mats = 0;  ///< sets of textures, in each pass
        int trigroups = 0;
        int applies = 0;
        int appliesAvoided = 0;  ///< groups whose vertices were bound already
    };

    /// False when already started.
    static bool Startup();
    static bool Shutdown();
    /// Null while stopped.
    static MeshBatcher* Instance();

    ~MeshBatcher();

    void AttachGL(rndTable* table) { m_gl = table; }

    /// Forgets what was submitted.
    void StartBatch();
    /// Both must live until the next StartBatch. Meshes marked `alpha` are drawn after the others of their material.
    void SubmitMesh(const BasicMesh& mesh, const MeshInstance& instance, const matrix4& transform, float fade,
                    bool alpha);
    void Render();

    const Stats& GetStats() const { return m_stats; }
    void ClearStats() { m_stats = {}; }

private:
    struct MeshBucket;
    struct TextureBucket;
    struct ShaderBucket;
    struct Queue;
    struct Pass;

    MeshBatcher();

    void RenderShaderBucket(const ShaderBucket& bucket);
    void RenderTextureBucket(const TextureBucket& bucket, const Pass& pass);
    void RenderRecord(const MeshBucket& record, const Pass& pass) const;

    static std::unique_ptr<MeshBatcher> s_instance;

    const rndTable* m_gl = nullptr;
    std::unique_ptr<Queue> m_queue;
    Stats m_stats;
};
