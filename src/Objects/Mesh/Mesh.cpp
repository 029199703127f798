/*
 * Holds the lock mode that all meshes share, and names sub-meshes.
 */
#include "Objects/Mesh/Mesh.h"

Mesh::LockType Mesh::m_lockMode = Mesh::LockType::DisplayList;

void SubMesh::setNames(std::string name, std::string parentName) {
    m_name = std::move(name);
    m_parentName = std::move(parentName);
}
