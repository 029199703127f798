#pragma once

#include <map>
#include <string>
#include <string_view>

class DecalRefMesh;

/// Finds the meshes that decals are cut from by their keys, which is how a saved decal names its mesh. It owns none.
class DecalRefMeshRegistry {
public:
    // Each is false when there is nothing to do.
    static bool startup();
    static bool shutdown();
    /// Null while stopped.
    static DecalRefMeshRegistry* instance();

    /// Fatal when the key is taken.
    void add(DecalRefMesh& mesh);
    void remove(const DecalRefMesh& mesh);
    /// Null for an unknown key.
    DecalRefMesh* find(std::string_view key) const;

private:
    std::map<std::string, DecalRefMesh*, std::less<>> m_meshes;
};
