/*
 * Reads the hierarchy of a model's joints, works out where each rests in model space, and hangs
 * the pieces of a mesh on them. A joint is linked to its parent while it is read, which is why
 * parents must come first; the depth-first order follows once all are in. Lookups by name serve
 * both the reading, to find parents, and later callers.
 */
#include "Sob/Animation/JointTree.h"

#include "Objects/Mesh/ParentMesh.h"
#include "Orvask/IFF.h"
#include "Sob/Collision/CollisionMesh.h"

#include <algorithm>

namespace {

// The root counts as 1.
int depthOf(const JointNode& node) {
    return node.getParent() ? depthOf(*node.getParent()) + 1 : 1;
}

/// The positions of the joints on the way from the root, which sort as a depth-first walk does.
std::vector<std::size_t> pathOf(const JointNode& node) {
    std::vector<std::size_t> path = node.getParent() ? pathOf(*node.getParent()) : std::vector<std::size_t>();
    path.push_back(node.getIndex());
    return path;
}

}  // namespace

// Constructor and destructor stand here because the header only declares CollisionMesh, and
// unique_ptr needs the whole type to delete it.
JointNode::JointNode() = default;
JointNode::~JointNode() = default;

void JointNode::setCollisionMesh(std::unique_ptr<CollisionMesh> mesh) {
    m_collisionMesh = std::move(mesh);
}

void JointNode::setAttachment(std::unique_ptr<JointAttachment> attachment) {
    m_attachment = std::move(attachment);
}

bool JointTree::readHierarchy(IFFChunk& chunk) {
    if (getRoot())
        return false;
    // Built aside, so that a failure halfway leaves this tree untouched. The nodes live on the
    // heap, and pointers to them stay valid when the tree is moved.
    JointTree tree;
    for (auto count = chunk.get<std::int32_t>(); count > 0; --count) {
        if (!tree.readJoint(chunk))
            return false;
    }
    if (tree.getRoot())
        tree.appendDepthFirst(*tree.getRoot());
    *this = std::move(tree);
    return chunk.ok();
}

bool JointTree::readJoint(IFFChunk& chunk) {
    auto node = std::make_unique<JointNode>();
    std::string parentName;
    vector3 first;
    vector3 second;
    vector3 unusedVector;
    std::array<std::uint8_t, 3> unusedBytes{};
    if (!chunk.readAll(node->m_name, parentName, node->m_restPosition, first, unusedVector, second, unusedBytes))
        return false;
    node->m_index = m_nodes.size();
    // The angles are summed, while the matrix is a product of two rotations, so in general neither
    // can be worked out from the other.
    node->m_restAngles = first + second;
    node->m_restRotation = matrix3::fromEuler(-first) * matrix3::fromEuler(-second);
    if (!node->m_restPosition.isFinite() || !node->m_restAngles.isFinite() || !linkJoint(*node, parentName))
        return false;

    JointNode*& named = m_byName[node->m_name];
    // Of joints that share a name, the first depth first wins, not the first read. With root 0,
    // its children 1 and 2, and 3 under 1, the path {0, 1, 3} sorts before {0, 2}, so 3 takes the
    // name from 2.
    if (!named || pathOf(*node) < pathOf(*named))
        named = node.get();
    m_nodes.push_back(std::move(node));
    return true;
}

bool JointTree::linkJoint(JointNode& node, std::string_view parentName) {
    node.m_bindWorld = node.getRestMatrix();
    if (parentName.empty())
        return !getRoot();
    // The node itself is not registered yet, so it can't become its own parent or close a loop.
    JointNode* parent = findJoint(parentName);
    // A parent at depth 31 is refused, which keeps the deepest joint at 31 and bounds the
    // recursions over the tree.
    if (!parent || depthOf(*parent) >= kMaxDepth)
        return false;
    parent->m_children.push_back(&node);
    node.m_parent = parent;
    // The parent's matrix is final by now. A parent resting unrotated at (0, 0, 5) puts a child
    // with rest position (1, 0, 0) at (1, 0, 5).
    node.m_bindWorld = parent->m_bindWorld * node.m_bindWorld;
    return true;
}

void JointTree::appendDepthFirst(JointNode& node) {
    m_depthFirst.push_back(&node);
    for (JointNode* child : node.m_children)
        appendDepthFirst(*child);
}

// A mesh that is not a ParentMesh counts as null. The old lists are emptied first, so binding
// again neither doubles pieces nor keeps numbers of the former mesh.
void JointTree::bindMesh(const Mesh* mesh) {
    const auto* model = dynamic_cast<const ParentMesh*>(mesh);
    for (const auto& node : m_nodes) {
        node->m_mesh = model;
        node->m_subMeshes.clear();
        node->m_goblins.clear();
    }
    if (!model)
        return;

    // A piece that names no parent goes to the root; one that names an unknown joint is left out.
    const auto hang = [this](const SubMesh& piece, int index, std::vector<int> JointNode::*list) {
        if (JointNode* node = piece.getParentName().empty() ? getRoot() : findJoint(piece.getParentName()))
            (node->*list).push_back(index);
    };
    for (int i = 0; i < model->numSubMesh(); ++i)
        hang(*model->getSubMesh(i), i, &JointNode::m_subMeshes);
    for (int i = 0; i < model->numGoblins(); ++i)
        hang(*model->getGoblin(i), i, &JointNode::m_goblins);
}

void JointTree::releaseAttachments() {
    for (const auto& node : m_nodes)
        node->m_attachment.reset();
}

JointNode* JointTree::findJoint(std::string_view name) const {
    const auto found = m_byName.find(name);
    return found == m_byName.end() ? nullptr : found->second;
}

std::optional<vector3> JointTree::getJointPosition(std::string_view name) const {
    const JointNode* node = findJoint(name);
    return node ? std::optional(node->getPosition()) : std::nullopt;
}

std::optional<matrix3> JointTree::getJointOrientation(std::string_view name) const {
    const JointNode* node = findJoint(name);
    return node ? std::optional(node->getOrientation()) : std::nullopt;
}
