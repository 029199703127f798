/*
 * Works out where each joint of a model stands from the animators stacked on it, of which the last
 * decides. bind() lays out the joints with parents first, animators push themselves onto joints as
 * they attach, and update() steps them and takes out those that have finished. The current pose is
 * worked out on request by climbing the parents, while updateJointMatrices() stores the drawn one
 * in a single pass down the list.
 */
#include "Sob/Animation/MeshAnimatorList.h"

#include "Sob/Animation/JointTree.h"

#include <algorithm>

namespace {

/// Whether an animator moves the joint or any above it.
bool isMoved(const JointState& joint) {
    return !joint.animators.empty() || (joint.parent && isMoved(*joint.parent));
}

/// The current pose of a moved joint relative to its parent.
matrix4 currentLocal(const JointState& joint) {
    const JointNode& node = *joint.node;
    return joint.animators.empty() ? node.getRestMatrix() : joint.animators.back()->current(node);
}

// A null ancestor matches no joint, so setJointVisible() then changes nothing.
bool isWithin(const JointState& joint, const JointNode* ancestor) {
    return joint.node == ancestor || (joint.parent && isWithin(*joint.parent, ancestor));
}

}  // namespace

void MeshAnimatorList::bind(const JointTree* tree) {
    m_tree = tree;
    m_animators.clear();
    m_stepped = 0;
    const std::size_t count = tree ? tree->getNodes().size() : 0;
    // Both vectors get their full size before the loop, since the parents and m_jointsByNode point
    // into m_joints and a growing vector would move it.
    m_joints.assign(count, {});
    m_jointsByNode.assign(count, nullptr);
    for (std::size_t i = 0; i < count; ++i) {
        const JointNode& node = *tree->getDepthFirstOrder()[i];
        JointState& joint = m_joints[i];
        joint.node = &node;
        // Depth-first order puts a parent before its children, so its state is already entered in
        // m_jointsByNode. A root has no parent and gets null.
        joint.parent = findJointState(node.getParent());
        joint.world = node.getBindWorld();
        m_jointsByNode[node.getIndex()] = &joint;
    }
}

const JointState* MeshAnimatorList::findJointState(const JointNode* node) const {
    if (!node || node->getIndex() >= m_jointsByNode.size())
        return nullptr;
    const JointState* joint = m_jointsByNode[node->getIndex()];
    // A node of another tree may have the same index, so the node itself is compared too.
    return joint->node == node ? joint : nullptr;
}

bool MeshAnimatorList::pushJointAnimator(MeshAnimJoint& animator, const JointNode* node) {
    JointState* joint = stateOf(node);
    if (joint)
        joint->animators.push_back(&animator);
    return joint != nullptr;
}

bool MeshAnimatorList::pushGunAnimator(MeshAnimJoint& animator, const JointNode* node) {
    JointState* joint = stateOf(node);
    if (!joint)
        return false;
    // With a gun and then an overruling animator on the joint, a new gun goes between them: it
    // overrules the older gun but not the other. With no overruling animator it goes last and
    // decides.
    const auto above = std::find_if(joint->animators.begin(), joint->animators.end(),
                                    [](const MeshAnimJoint* other) { return other->getOwner().overrulesGuns(); });
    joint->animators.insert(above, &animator);
    return true;
}

bool MeshAnimatorList::removeAnimator(MeshAnimator& animator) {
    const auto found = std::find_if(m_animators.begin(), m_animators.end(),
                                    [&animator](const auto& entry) { return entry.get() == &animator; });
    if (found == m_animators.end())
        return false;
    // Erasing during update() would shift the places under its loop, and could delete the animator
    // whose update() is running.
    if (m_updating)
        animator.stop();
    else
        removeAt(found - m_animators.begin());
    return true;
}

void MeshAnimatorList::removeAt(std::size_t index) {
    // The rest keep their order, so that a loaded game, which adds them oldest first, updates them in the same one.
    const std::unique_ptr<MeshAnimator> animator = std::move(m_animators[index]);
    m_animators.erase(m_animators.begin() + static_cast<std::ptrdiff_t>(index));
    if (animator->needsSteps())
        --m_stepped;
    // The joints hold bare pointers into the animator, so they must let go of them before it is
    // deleted at the end of this function.
    for (JointState& joint : m_joints)
        std::erase_if(joint.animators,
                      [&](const MeshAnimJoint* entry) { return &entry->getOwner() == animator.get(); });
    animator->onRemoved();
}

bool MeshAnimatorList::update(float dt) {
    // A clip shorter than a step that its script starts again as it ends would never let the step finish.
    constexpr std::size_t kMaxLateJoiners = 64;

    if (m_stepped == 0)
        return false;
    m_updating = true;
    std::size_t updatesLeft = m_animators.size() + kMaxLateJoiners;
    // The size is read anew each time to reach animators that join meanwhile. A removal leaves i
    // alone, as the next animator slides into its place, but still uses up an update: 3 animators
    // at the start allow at most 67 calls, and the rest wait for the next step.
    for (std::size_t i = 0; i < m_animators.size() && updatesLeft > 0; --updatesLeft) {
        if (m_animators[i]->update(dt))
            ++i;
        else
            removeAt(i);
    }
    m_updating = false;
    return m_stepped != 0;
}

std::optional<matrix4> MeshAnimatorList::getJointMatrix(const JointNode* node) const {
    const JointState* joint = findJointState(node);
    return joint ? std::optional(currentMatrix(*joint)) : std::nullopt;
}

matrix4 MeshAnimatorList::currentMatrix(const JointState& joint) {
    if (!isMoved(joint))
        return joint.node->getBindWorld();
    const matrix4 local = currentLocal(joint);
    return joint.parent ? currentMatrix(*joint.parent) * local : local;
}

const matrix4& MeshAnimatorList::currentMatrix(const JointState& joint,
                                               std::vector<std::optional<matrix4>>& poses) const {
    // The joint's place follows from its address, so it must lie in m_joints, and `poses` must
    // have an entry for each joint. The returned reference points into `poses`, which must not be
    // resized while it is in use.
    std::optional<matrix4>& pose = poses[static_cast<std::size_t>(&joint - m_joints.data())];
    if (!pose) {
        if (!isMoved(joint)) {
            pose = joint.node->getBindWorld();
        } else {
            const matrix4 local = currentLocal(joint);
            pose = joint.parent ? currentMatrix(*joint.parent, poses) * local : local;
        }
    }
    return *pose;
}

void MeshAnimatorList::updateJointMatrices(const StepProgress& progress) {
    // Parents come first, so a parent's world and displaced flag are already those of this frame
    // when its children read them.
    for (JointState& joint : m_joints) {
        const JointNode& node = *joint.node;
        const bool displaced = !joint.animators.empty() || (joint.parent && joint.parent->displaced);
        if (displaced) {
            const matrix4 local =
                joint.animators.empty() ? node.getRestMatrix() : joint.animators.back()->advance(node, progress);
            joint.world = joint.parent ? joint.parent->world * local : local;
        } else if (joint.displaced) {
            joint.world = node.getBindWorld();
        }
        joint.displaced = displaced;
    }
}

void MeshAnimatorList::setJointVisible(const JointNode* node, bool visible) {
    for (JointState& joint : m_joints) {
        if (isWithin(joint, node))
            joint.visible = visible;
    }
}
