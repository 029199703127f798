// The pose of one object's model.
//
// There are two poses. The CURRENT one is a function of the simulation's state alone, and decides hits and docking.
// The DRAWN one runs between steps, is refreshed only for objects in view, and must never reach the simulation.
#pragma once

#include "Math/Shapes.h"
#include "Sob/Animation/JointRayTest.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class JointNode;
class JointTree;
class MeshAnimatorList;

/// One running animation: a gun that aims, or a clip that plays.
class MeshAnimator {
public:
    MeshAnimator() = default;
    MeshAnimator(const MeshAnimator&) = delete;
    MeshAnimator& operator=(const MeshAnimator&) = delete;
    virtual ~MeshAnimator() = default;

    /// Called as it joins a list, to push its joint animators.
    virtual void attach(MeshAnimatorList& list) {}
    /// Once a step. False takes it out of the list.
    virtual bool update(float dt) = 0;
    /// False for an animator whose update() does nothing and keeps it. A list that holds only such animators need
    /// not read them in its step: they lie apart in memory, and every object with guns has some. An object's animators
    /// that do need steps join through SobWithMesh::addSteppedMeshAnimator(), so that its step knows to read them.
    virtual bool needsSteps() const { return true; }
    /// Asks the next update to return false.
    virtual void stop() {}
    /// Called when it has left the list, just before it is deleted; not when the list itself goes.
    virtual void onRemoved() {}
    /// Whether it overrules even a gun that joins the list later, as guns do when a game is loaded.
    virtual bool overrulesGuns() const { return false; }
};

/// How far drawing has got between two steps of the simulation.
struct StepProgress {
    float fraction = 0.0f;
    float step = 0.0f;           ///< In seconds.
    std::uint64_t stepsRun = 0;  ///< By the object: tells a pose sampled in this step from an older one.

    float elapsed() const { return fraction * step; }
};

/// The part of an animator that places one joint relative to its parent.
class MeshAnimJoint {
public:
    explicit MeshAnimJoint(const MeshAnimator& owner) : m_owner(&owner) {}
    virtual ~MeshAnimJoint() = default;

    const MeshAnimator& getOwner() const { return *m_owner; }

    /// The drawn pose.
    virtual matrix4 advance(const JointNode& node, const StepProgress& progress) = 0;
    /// The current pose.
    virtual matrix4 current(const JointNode& node) const = 0;

private:
    const MeshAnimator* m_owner;
};

/// One joint of one object. It stays at its address for as long as the object lives.
struct JointState {
    const JointNode* node = nullptr;
    const JointState* parent = nullptr;
    matrix4 world;                          ///< The drawn pose, in model space.
    std::vector<MeshAnimJoint*> animators;  ///< The last one decides; with none the joint is at rest.
    bool visible = true;
    bool displaced = false;  ///< Whether `world` may differ from the pose at rest.
};

/// The joints of one object and the animators that move them.
class MeshAnimatorList {
public:
    MeshAnimatorList() = default;
    MeshAnimatorList(const MeshAnimatorList&) = delete;
    MeshAnimatorList& operator=(const MeshAnimatorList&) = delete;

    /// Puts every joint at rest, and drops any animators. The tree must outlive the list, and may be null.
    void bind(const JointTree* tree);
    const JointTree* getTree() const { return m_tree; }
    /// When off, rays meet the joints' boxes even where they have hulls.
    void setUseHulls(bool use) { m_useHulls = use; }

    // Animators

    template <class Animator>
    Animator& addAnimator(std::unique_ptr<Animator> animator) {
        Animator& added = *animator;
        m_animators.push_back(std::move(animator));
        if (added.needsSteps())
            ++m_stepped;
        added.attach(*this);
        return added;
    }
    /// During update() it only asks the animator to stop. False when it is not in the list.
    bool removeAnimator(MeshAnimator& animator);
    /// For MeshAnimator::attach. False when the joint is null or of another tree.
    bool pushJointAnimator(MeshAnimJoint& animator, const JointNode* node);
    /// The same, but beneath the animators that overrule guns.
    bool pushGunAnimator(MeshAnimJoint& animator, const JointNode* node);

    /// Once a step. Animators that join meanwhile are updated too. Returns whether any left need steps: while none
    /// do, further calls would change nothing.
    bool update(float dt);

    // The current pose

    /// In model space. Nothing when the joint is null or of another tree.
    std::optional<matrix4> getJointMatrix(const JointNode* node) const;

    /// Whether a segment in world space meets any joint's hull or, where it has none, its box.
    bool rayTest(const matrix3& rotation, const vector3& position, const lineSegment& segment,
                 JointHitRecord& record) const;
    /// Also finds the farthest hit.
    bool rayTestThrough(const matrix3& rotation, const vector3& position, const lineSegment& segment,
                        JointHitRecord& record) const;

    // The drawn pose

    /// Once a frame, with how far drawing has got since the object's last step. It costs nothing for joints at rest.
    void updateJointMatrices(const StepProgress& progress);
    /// Null when the joint is null or of another tree.
    const JointState* findJointState(const JointNode* node) const;
    /// Each joint followed by its descendants.
    std::span<const JointState> getJointStates() const { return m_joints; }
    /// Also for all joints below it.
    void setJointVisible(const JointNode* node, bool visible);

private:
    JointState* stateOf(const JointNode* node) { return const_cast<JointState*>(findJointState(node)); }
    static matrix4 currentMatrix(const JointState& joint);
    /// The same, for a joint of this list, keeping each pose worked out in `poses` (by the joint's place, empty where
    /// not known yet) for the joints that share its ancestors.
    const matrix4& currentMatrix(const JointState& joint, std::vector<std::optional<matrix4>>& poses) const;
    void removeAt(std::size_t index);
    bool testJoints(const matrix3& rotation, const vector3& position, const lineSegment& segment, bool through,
                    JointHitRecord& record) const;

    const JointTree* m_tree = nullptr;
    std::vector<JointState> m_joints;
    std::vector<JointState*> m_jointsByNode;
    std::vector<std::unique_ptr<MeshAnimator>> m_animators;  // oldest first
    std::size_t m_stepped = 0;                               // of them, those that need steps
    bool m_updating = false;
    bool m_useHulls = true;
};
