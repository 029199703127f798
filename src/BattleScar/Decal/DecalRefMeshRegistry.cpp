/*
 * Holds the one registry that maps mesh keys to mesh addresses between startup() and shutdown().
 * Meshes enter at the end of their load and leave in their destructor, so a pointer from find() is
 * good only while that mesh lives.
 */
#include "BattleScar/Decal/DecalRefMeshRegistry.h"

#include "BattleScar/Decal/DecalRefMesh.h"
#include "Debug/Debug.h"

#include <memory>

namespace {
std::unique_ptr<DecalRefMeshRegistry> s_instance;
}

bool DecalRefMeshRegistry::startup() {
    if (s_instance)
        return false;
    s_instance = std::make_unique<DecalRefMeshRegistry>();
    return true;
}

bool DecalRefMeshRegistry::shutdown() {
    return std::exchange(s_instance, nullptr) != nullptr;
}

DecalRefMeshRegistry* DecalRefMeshRegistry::instance() {
    return s_instance.get();
}

void DecalRefMeshRegistry::add(DecalRefMesh& mesh) {
    if (!m_meshes.emplace(mesh.getKey(), &mesh).second) {
        dbFatalf("Decal reference mesh (%s) already registered.  Please make sure this model does not have joints with "
                 "the same name.",
                 mesh.getKey().c_str());
    }
}

void DecalRefMeshRegistry::remove(const DecalRefMesh& mesh) {
    // A mesh that was never entered also comes here from its destructor. Comparing addresses keeps
    // it from erasing another mesh that holds the same key.
    if (const std::string key = mesh.getKey(); find(key) == &mesh)
        m_meshes.erase(key);
}

DecalRefMesh* DecalRefMeshRegistry::find(std::string_view key) const {
    const auto found = m_meshes.find(key);
    return found == m_meshes.end() ? nullptr : found->second;
}
