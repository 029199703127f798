#pragma once

#include "Objects/Core/Constructor.h"
#include "Objects/Mesh/Mesh.h"

#include <optional>

class IFF;

/// What a mesh file becomes. Besides its sub-meshes it has goblins: small meshes of surface detail that are drawn only
/// from close by. It is drawn piece by piece, each with the matrix of its joint.
class ParentMesh final : public Mesh {
public:
    static CorePtr<ParentMesh> create() { return Constructor::create<ParentMesh>(); }
    ParentMesh();
    ~ParentMesh() override;

    /// Reads the chunks of the VKMD form whose handler is running, and prepares them for drawing. False for a damaged
    /// form, with the reason in the parser. Warnings are appended to `warnings`, if given.
    bool import(IFF& iff, std::string* warnings = nullptr);
    /// Gives the shaders their textures and hands all vertices to the renderer.
    void convertObject();

    /// The goblins stay.
    void clear() override;

    void addSubMesh(CorePtr<SubMesh> subMesh) override;
    int numSubMesh() const override { return static_cast<int>(m_subMeshes.size()); }
    const SubMesh* getSubMesh(int index) const override;
    /// What a sub-mesh draws at a level of detail; null when either is missing.
    SubMesh* getSubMesh(int index, unsigned level) const;

    void addGoblin(CorePtr<SubMesh> goblin) { m_goblins.push_back(std::move(goblin)); }
    int numGoblins() const { return static_cast<int>(m_goblins.size()); }
    SubMesh* getGoblin(int index) const { return m_goblins[index].get(); }
    static bool areGoblinsVisible();

    unsigned addShader(StateBlock_Type set, std::unique_ptr<CompoundStateBlockInstance> shader) override;
    const ShaderList& getShaders(StateBlock_Type set) const override;
    void setHasAlphaShader(bool has) override { m_hasAlphaShader = has; }
    bool hasAlphaShader() const override { return m_hasAlphaShader; }

    void addTexture(const std::string& name, CorePtr<Texture> texture) override;
    int findTexture(std::string_view name) const override;
    Texture* findTexture(int index) const override;
    int numTextures() const { return static_cast<int>(m_textures.size()); }
    const std::string& getTextureName(int index) const { return m_textures[index].name; }

    /// Goblins are left out. Fatal for a sub-mesh of over 20 km whose name does not begin with "META".
    vector4 getBoundingSphere() const override;
    int getNumPolys() const override;

    // With the renderer's current matrix.
    void renderSubMesh(const MeshInstance* instance, unsigned level, float fade, const vector4& colour,
                       int index) const;
    void renderGoblinMesh(const MeshInstance* instance, unsigned level, float fade, const vector4& colour,
                          int index) const;
    /// Fatal: use renderSubMesh.
    void render(const matrix4&, const MeshInstance*, unsigned, float, const vector4&, int) const override;

private:
    struct NamedTexture {
        std::string name;
        CorePtr<Texture> texture;
    };

    bool hasEveryMaterial() const;
    void convertShaders();
    vector4 computeBoundingSphere() const;

    std::string m_fileName;  // for messages
    std::vector<NamedTexture> m_textures;
    std::array<ShaderList, kShaderSets.size()> m_shaders;
    std::vector<CorePtr<SubMesh>> m_subMeshes;
    std::vector<CorePtr<SubMesh>> m_goblins;
    bool m_hasAlphaShader = false;
    mutable std::optional<vector4> m_sphere;
};
