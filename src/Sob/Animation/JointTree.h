#pragma once

#include "Math/Shapes.h"

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CollisionMesh;
class IFFChunk;
class Mesh;
class ParentMesh;

/// What the presentation hangs on a joint for its own use, such as the surfaces that take scars. The simulation keeps
/// it for the joint without knowing what it is.
class JointAttachment {
public:
    virtual ~JointAttachment() = default;
};

/// A named place in a model, at rest, and what hangs on it: meshes, a collision shape, surfaces for scars.
class JointNode {
public:
    JointNode();
    ~JointNode();

    const std::string& getName() const { return m_name; }
    /// Its position in JointTree::getNodes().
    std::size_t getIndex() const { return m_index; }
    const JointNode* getParent() const { return m_parent; }

    // At rest, relative to the parent.
    const vector3& getRestPosition() const { return m_restPosition; }
    const vector3& getRestAngles() const { return m_restAngles; }
    const matrix3& getRestRotation() const { return m_restRotation; }
    matrix4 getRestMatrix() const { return matrix4::fromMatrix3(m_restRotation, m_restPosition); }

    // At rest, in model space.
    const matrix4& getBindWorld() const { return m_bindWorld; }
    vector3 getPosition() const { return m_bindWorld.translation(); }
    matrix3 getOrientation() const { return m_bindWorld.getMatrix3(); }

    /// In the joint's space. A box without extent is none.
    const OBB& getCollisionBox() const { return m_collisionBox; }
    void setCollisionBox(const OBB& box) { m_collisionBox = box; }
    const CollisionMesh* getCollisionMesh() const { return m_collisionMesh.get(); }
    void setCollisionMesh(std::unique_ptr<CollisionMesh> mesh);

    /// Null until the presentation attaches something.
    JointAttachment* getAttachment() const { return m_attachment.get(); }
    void setAttachment(std::unique_ptr<JointAttachment> attachment);

    // The pieces of the model's mesh that hang on this joint, by their numbers in it. The mesh is null while none is
    // bound.
    const ParentMesh* getMesh() const { return m_mesh; }
    bool hasSubMeshes() const { return !m_subMeshes.empty(); }
    std::span<const int> getSubMeshes() const { return m_subMeshes; }
    std::span<const int> getGoblins() const { return m_goblins; }

private:
    friend class JointTree;

    std::string m_name;
    std::size_t m_index = 0;
    JointNode* m_parent = nullptr;
    std::vector<JointNode*> m_children;  // in file order

    vector3 m_restPosition;
    vector3 m_restAngles;
    matrix3 m_restRotation;
    matrix4 m_bindWorld;

    const ParentMesh* m_mesh = nullptr;
    std::vector<int> m_subMeshes;
    std::vector<int> m_goblins;
    OBB m_collisionBox;
    std::unique_ptr<CollisionMesh> m_collisionMesh;
    std::unique_ptr<JointAttachment> m_attachment;
};

/// The joints of one type of model. Each object poses them with its own MeshAnimatorList.
class JointTree {
public:
    static constexpr int kMaxDepth = 31;

    /// Reads a HIER chunk: a 32-bit count; then for each joint its name, its parent's name (empty for the root), its
    /// position, first rotation, an unused vector, second rotation and three unused bytes.
    ///
    /// False, leaving the tree as it was, when the chunk is damaged, a parent does not come before its child, there is
    /// a second root, the tree is too deep, or it has been read already.
    bool readHierarchy(IFFChunk& chunk);
    /// Hangs the mesh's pieces on the joints that they name. The mesh may be null.
    void bindMesh(const Mesh* mesh);
    /// Drops what the presentation has attached to the joints.
    void releaseAttachments();

    /// Null while the tree is empty.
    JointNode* getRoot() const { return m_nodes.empty() ? nullptr : m_nodes.front().get(); }
    /// In file order, so that a parent comes before its children.
    const std::vector<std::unique_ptr<JointNode>>& getNodes() const { return m_nodes; }
    /// Each joint followed by its descendants.
    std::span<JointNode* const> getDepthFirstOrder() const { return m_depthFirst; }

    /// The first joint, depth first, of exactly that name; null when there is none.
    JointNode* findJoint(std::string_view name) const;
    // At rest, in model space.
    std::optional<vector3> getJointPosition(std::string_view name) const;
    std::optional<matrix3> getJointOrientation(std::string_view name) const;

private:
    bool readJoint(IFFChunk& chunk);
    bool linkJoint(JointNode& node, std::string_view parentName);
    void appendDepthFirst(JointNode& node);

    std::vector<std::unique_ptr<JointNode>> m_nodes;
    std::vector<JointNode*> m_depthFirst;
    std::map<std::string, JointNode*, std::less<>> m_byName;
};
