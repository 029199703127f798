/*
 * Walks a model's joints and hands each sub-mesh and goblin to the sink in the ModelDraw, which
 * draws it at once or submits it to the batcher. The two walks differ only in where the joint
 * matrices come from, the bind pose or the animated joint states, and both end in
 * renderJointMeshes.
 */
#include "SimVis/RenderAnim/MeshRenderProxy.h"

#include "Lumenor/RenderScope.h"
#include "Objects/Mesh/BasicMesh.h"
#include "Objects/Mesh/MeshBatcher.h"
#include "Objects/Mesh/ParentMesh.h"
#include "Sob/Animation/JointTree.h"
#include "Sob/Animation/MeshAnimatorList.h"

void DirectMeshRender::render(SubMesh& subMesh, const matrix4& matrix, const MeshInstance& instance, unsigned level,
                              float fade, const vector4& colour, bool) {
    const rndTable& gl = *Core::getTable();
    const ScopedMatrix saved(gl);
    // Multiplied onto whatever matrix is current, so the change must not outlast this piece;
    // otherwise the next one would be placed relative to it.
    gl.multMatrix(matrix);
    subMesh.render(&instance, Mesh::LockType::DisplayList, level, fade, colour);
}

void BatchMeshRender::render(SubMesh& subMesh, const matrix4& matrix, const MeshInstance& instance, unsigned level,
                             float fade, const vector4& colour, bool isGoblin) {
    // The batcher takes only a BasicMesh. It is given neither level nor colour, so these count on
    // the direct path alone.
    if (const auto* mesh = dynamic_cast<const BasicMesh*>(&subMesh))
        MeshBatcher::Instance()->SubmitMesh(*mesh, instance, matrix, fade, isGoblin);
    else
        DirectMeshRender().render(subMesh, matrix, instance, level, fade, colour, isGoblin);
}

void renderJointMeshes(const JointNode& node, const ModelDraw& draw, const matrix4& jointMatrix) {
    const ParentMesh* mesh = node.getMesh();
    if (draw.meshFade == 0.0f || (node.getSubMeshes().empty() && node.getGoblins().empty()))
        return;
    // The joint matrix is in the object's frame, so the object's matrix has to stand on the left.
    const matrix4 matrix = draw.objectMatrix * jointMatrix;
    if (draw.parts & ModelDraw::SubMeshes) {
        for (const int index : node.getSubMeshes()) {
            // A sub-mesh may have no piece at this level and is then skipped.
            if (SubMesh* piece = mesh->getSubMesh(index, draw.level))
                draw.sink.render(*piece, matrix, draw.instance, draw.level, draw.meshFade, draw.colour, false);
        }
    }
    // Goblins have a fade of their own, but a meshFade of 0 has already returned above.
    if ((draw.parts & ModelDraw::Goblins) && draw.goblinFade > 0.0f && ParentMesh::areGoblinsVisible()) {
        for (const int index : node.getGoblins()) {
            draw.sink.render(*mesh->getGoblin(index), matrix, draw.instance, draw.level, draw.goblinFade, draw.colour,
                             true);
        }
    }
}

void renderAtRest(const JointTree& tree, const ModelDraw& draw) {
    for (const JointNode* node : tree.getDepthFirstOrder())
        renderJointMeshes(*node, draw, node->getBindWorld());
}

void renderPosed(const MeshAnimatorList& joints, const ModelDraw& draw) {
    for (const JointState& joint : joints.getJointStates()) {
        if (joint.visible && joint.node->hasSubMeshes())
            renderJointMeshes(*joint.node, draw, joint.world);
    }
}
