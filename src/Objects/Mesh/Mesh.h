#pragma once

#include "Math/Matrix.h"
#include "Objects/Core/Core.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CompoundStateBlockInstance;
class MeshInstance;
class SubMesh;
class Texture;

/// A model has three shaders for each material: its own, and two companions that draw it under further lights.
enum class StateBlock_Type { Base = 0, AdditiveLight = 1, Light = 2 };
inline constexpr std::array kShaderSets{StateBlock_Type::Base, StateBlock_Type::AdditiveLight, StateBlock_Type::Light};

/// One shader set, by material number. A material that has no shader in the set is null, and is not drawn with it.
using ShaderList = std::vector<std::unique_ptr<CompoundStateBlockInstance>>;

/// Something that can be drawn with a transform.
class Renderable {
public:
    static constexpr int kAllSubMeshes = -1;

    virtual ~Renderable() = default;

    /// A fade of 1 is fully shown.
    virtual void render(const matrix4& transform, const MeshInstance* instance, unsigned level, float fade,
                        const vector4& colour, int subMesh) const = 0;
};

/// A whole model: its sub-meshes, shaders and textures. It is loaded once and shared; what differs between the objects
/// that show it is in their MeshInstance.
class Mesh : public Core, public Renderable {
public:
    /// How much of its drawing a sub-mesh may keep from one frame to the next.
    enum class LockType { None = 0, Indices = 1, DisplayList = 2 };

    static LockType getLocking() { return m_lockMode; }
    static void setLocking(LockType mode) { m_lockMode = mode; }

    /// Drops the sub-meshes, shaders and textures.
    virtual void clear() = 0;

    virtual void addSubMesh(CorePtr<SubMesh> subMesh) = 0;
    virtual int numSubMesh() const = 0;
    /// Null when there is none.
    virtual const SubMesh* getSubMesh(int index) const = 0;

    /// Returns the set's new length.
    virtual unsigned addShader(StateBlock_Type set, std::unique_ptr<CompoundStateBlockInstance> shader) = 0;
    virtual const ShaderList& getShaders(StateBlock_Type set) const = 0;
    virtual void setHasAlphaShader(bool has) = 0;
    virtual bool hasAlphaShader() const = 0;

    virtual void addTexture(const std::string& name, CorePtr<Texture> texture) = 0;
    /// The position of the first texture of exactly that name, or -1.
    virtual int findTexture(std::string_view name) const = 0;
    /// Null when there is none.
    virtual Texture* findTexture(int index) const = 0;

    /// The centre, and in w the radius, which is at least 1.
    virtual vector4 getBoundingSphere() const = 0;
    virtual int getNumPolys() const = 0;

private:
    static LockType m_lockMode;
};

/// One drawable piece of a model.
class SubMesh : public Core {
public:
    const std::string& getName() const { return m_name; }
    /// The joint that the piece hangs on; empty for the root.
    const std::string& getParentName() const { return m_parentName; }
    void setNames(std::string name, std::string parentName);
    bool getVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    /// Hands the vertices to the renderer. Call it once, when the piece is complete and before it is drawn.
    virtual void optimize() = 0;
    /// For renderers without vertex buffers; after optimize().
    virtual void createDisplayLists() {}
    /// How many materials the model must have: one more than the highest that the piece uses.
    virtual std::size_t countMaterialsNeeded() const = 0;

    /// Chooses a detail from 0 to 1, for pieces that vary smoothly.
    virtual void adjustDetail(float lod, Mesh::LockType lockType) {}
    /// What is drawn at a level of detail; null when the piece lacks that level.
    virtual SubMesh* getLevel(unsigned level) { return this; }
    /// With the instance's current shader set, and the renderer's current matrix.
    virtual void render(const MeshInstance* instance, Mesh::LockType lockType, unsigned level, float fade,
                        const vector4& colour) = 0;

    /// Known after optimize(). The centre, and in w the radius.
    virtual vector4 getBoundingSphere() const = 0;
    virtual int getNumPolys() const = 0;

private:
    std::string m_name;
    std::string m_parentName;
    bool m_visible = true;
};
