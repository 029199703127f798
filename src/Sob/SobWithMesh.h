#pragma once

#include "Sob/SobRigidBody.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class JointNode;
class LatchManager;
class MADState;
class MeshAnimator;
class MeshAnimatorList;
class SobWithMeshStatic;
enum class MadEvent : std::int32_t;

/// The frame in which a joint query answers.
enum class JointSpace { Model, World };

/// A space object with a model: it has an owner, joints that animate, lights and engines; it can be picked on screen
/// and latched onto, and it stays for its die time after its death. Ships, missiles, resources, nebulae, subsystems.
class SobWithMesh : public SobRigidBody {
public:
    ~SobWithMesh() override = 0;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    void postLoad() override;

    using Sob::asSobWithMesh;
    SobWithMesh* asSobWithMesh() override { return this; }
    const SobWithMeshStatic& getMeshStatic() const;

    bool update(float dt) override;
    void removeFromWorld() override;
    void kill(KillReason reason, int remover = 0) override;
    /// Counts a dead object's time down and spawns its remains at the end. Returns whether the object stays.
    virtual bool updateDeathCountdown(float dt);

    // Owner

    Player* getOwner() const final { return m_playerOwner; }
    /// Asks memory early for what getOwner() reads, through the table of functions too. Changes nothing.
    void fetchOwnerEarly() const {
        __builtin_prefetch(this);
        __builtin_prefetch(&m_playerOwner);
    }
    virtual void setOwner(Player* owner) { m_playerOwner = owner; }
    /// False when either side has no player.
    bool isAlliedWith(const Player* player) const;
    const std::u16string& getOwnerName() const;

    // Objects latched onto this one

    void latch(SobWithMesh& object, const vector3& localPosition, const matrix3& localOrientation, bool instant);
    void latchInPlace(SobWithMesh& object, bool instant);
    using SobRigidBody::unlatch;
    void unlatch(SobWithMesh& object);
    void offsetLatchPosition(SobWithMesh& object, const vector3& delta);
    const Selection& getLatchedSelection() const;
    LatchManager* getLatchManager() const { return m_latchManager.get(); }

    // Joints and their animation, which advance with the simulation

    MeshAnimatorList& getMeshAnimation() const { return *m_meshAnimation; }
    /// For animators that need steps (see MeshAnimator::needsSteps()): the object's step passes over its animation
    /// while it is known to hold none.
    MeshAnimator& addSteppedMeshAnimator(std::unique_ptr<MeshAnimator> animator);
    /// The drawn pose of the joints, once a frame, with the fraction of the step that has passed.
    void updateJointMatrices(float renderFraction) const;
    MADState* getMadState() const { return m_madState.get(); }
    /// False when the type has no animation of that name.
    bool startMadAnimation(std::string_view name);
    virtual void onMadAnimationEvent(std::string_view animation, MadEvent event) {}

    /// Null when the model has no such joint.
    const JointNode* findJoint(std::string_view name) const;
    // Joints placed by the simulated pose; nothing for a missing joint.
    std::optional<vector3> getSimJointPosition(const JointNode* joint, JointSpace space) const;
    std::optional<matrix3> getSimJointOrientation(const JointNode* joint, JointSpace space) const;
    std::optional<vector3> getSimJointPositionByName(std::string_view name, JointSpace space) const;
    std::optional<matrix3> getSimJointOrientationByName(std::string_view name, JointSpace space) const;

    // Presentation

    /// Where in their cycle the navigation lights start, drawn anew with each binding of the model.
    float getNavLightPhase() const { return m_navLightPhase; }

    /// The colours in which it was built.
    std::int32_t getOrigTeamColourHandle() const { return m_origTeamColourHandle; }
    void setOrigTeamColourHandle(std::int32_t handle) { m_origTeamColourHandle = handle; }

protected:
    SobWithMesh(SobType type, std::string_view staticName, bool registerNow, Player* owner);
    /// The same, for a type already loaded, which is not looked up again (Sob's constructor of that kind).
    SobWithMesh(const SobStatic& definition, bool registerNow, Player* owner);
    SobWithMesh(SobType type, bool registerNow);
    /// Asks memory early for what the step reads of the latched objects, if there may be any. Changes nothing.
    void fetchLatchesEarly() const;
    /// Whether the step may read the animation: false while it is known to hold nothing to step.
    bool mayStepMeshAnimation() const { return m_meshAnimationMaySteps; }

    // What a dead object leaves behind, in this order, when its die time runs out.
    virtual void spawnSalvageOnDeath() {}
    virtual void spawnDustCloudOnDeath() {}

private:
    /// Makes all that hangs on the model and is not saved: joint poses, lights and trails. The view makes the
    /// selection target anew.
    void bindModel();

    Player* m_playerOwner = nullptr;
    float m_sobDieTime = -1.0f;
    // How many steps the animation has had: the drawn pose tells by it a pose sampled in this step from an older one.
    // It lies here, in a line that the step reads anyway, and not in the animation, which most objects' steps then need
    // not read at all.
    std::uint32_t m_meshAnimationSteps = 0;
    std::unique_ptr<MeshAnimatorList> m_meshAnimation;
    std::unique_ptr<MADState> m_madState;
    std::unique_ptr<LatchManager> m_latchManager;
    // False only while the latch manager is known to hold nothing, which most of them do for good: the step then
    // leaves it unread. Only latch() adds to it; a load makes a new object, which starts out true.
    bool m_mayHoldLatched = true;
    // False only while the animation is known to hold no animator that needs steps; addSteppedMeshAnimator() sets it.
    bool m_meshAnimationMaySteps = true;

    float m_navLightPhase = 0.0f;
    std::int32_t m_origTeamColourHandle = -1;
};
