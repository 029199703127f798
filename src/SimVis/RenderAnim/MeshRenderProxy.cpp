#include "SimVis/RenderAnim/MeshRenderProxy.h"

#include "Lumenor/RenderScope.h"
#include "Objects/Mesh/BasicMesh.h"
#include "Objects/Mesh/MeshBatcher.h"

void DirectMeshRender::render(SubMesh& subMesh, const matrix4& matrix, const MeshInstance& instance, unsigned level,
                              float fade, const vector4& colour, bool) {
    const rndTable& gl = *Core::getTable();
    const ScopedMatrix saved(gl);
    gl.multMatrix(matrix);
    subMesh.render(&instance, Mesh::LockType::DisplayList, level, fade, colour);
}

void BatchMeshRender::render(SubMesh& subMesh, const matrix4& matrix, const MeshInstance& instance, unsigned level,
                             float fade, const vector4& colour, bool isGoblin) {
    if (const auto* mesh = dynamic_cast<const BasicMesh*>(&subMesh))
        MeshBatcher::Instance()->SubmitMesh(*mesh, instance, matrix, fade, isGoblin);
    else
        DirectMeshRender().render(subMesh, matrix, instance, level, fade, colour, isGoblin);
}
