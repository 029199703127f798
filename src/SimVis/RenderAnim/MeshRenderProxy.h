#pragma once

#include "Math/Matrix.h"

class JointNode;
class JointTree;
class MeshAnimatorList;
class MeshInstance;
class SubMesh;

/// Where a model hands its pieces to be drawn.
class MeshRenderProxy {
public:
    virtual void render(SubMesh& subMesh, const matrix4& matrix, const MeshInstance& instance, unsigned level,
                        float fade, const vector4& colour, bool isGoblin) = 0;

protected:
    ~MeshRenderProxy() = default;
};

/// Draws each piece at once.
class DirectMeshRender final : public MeshRenderProxy {
public:
    void render(SubMesh& subMesh, const matrix4& matrix, const MeshInstance& instance, unsigned level, float fade,
                const vector4& colour, bool isGoblin) override;
};

/// Submits each piece to the mesh batcher; those of a kind that it cannot take are drawn at once.
class BatchMeshRender final : public MeshRenderProxy {
public:
    void render(SubMesh& subMesh, const matrix4& matrix, const MeshInstance& instance, unsigned level, float fade,
                const vector4& colour, bool isGoblin) override;
};

/// One drawing of a model.
struct ModelDraw {
    enum Parts : unsigned { SubMeshes = 1, Goblins = 2, AllParts = SubMeshes | Goblins };

    MeshRenderProxy& sink;
    const MeshInstance& instance;
    matrix4 objectMatrix{};
    unsigned level = 0;
    float meshFade = 1.0f;  ///< At 0 nothing is drawn, not even the goblins.
    float goblinFade = 1.0f;
    vector4 colour{1.0f, 1.0f, 1.0f, 1.0f};
    unsigned parts = AllParts;
};

/// Draws what hangs on one joint alone.
void renderJointMeshes(const JointNode& node, const ModelDraw& draw, const matrix4& jointMatrix);
/// Draws the model at rest.
void renderAtRest(const JointTree& tree, const ModelDraw& draw);
/// Draws an object's model as posed between steps. A joint with goblins but no sub-mesh is not drawn.
void renderPosed(const MeshAnimatorList& joints, const ModelDraw& draw);
