#pragma once

#include "Memory/FixedSizeObjAllocator.h"
#include "Sob/Physics/BodyState.h"
#include "Sob/Physics/PhysicsObject.h"

#include <cstddef>
#include <vector>

class RigidBodyController;
struct matrix3;

/// The cache line, in bytes.
inline constexpr std::size_t kBodyLine = 64;

/// A position and a rotation driven by accelerations; the body has no mass of its own.
///
/// It keeps the state before the last step beside the current one, for collision sweeps. Setters change the current
/// state only. The current state stays in one place for the body's life, so that the object that it moves can read
/// its position without asking; files keep the two states in the order in which they took turns, told by
/// `m_currentIsZero`.
///
/// The body starts a cache line and fills whole lines, so that it shares none with another object. A step reads and
/// writes its first `kStepBytes` only, unless the body has more than one controller or has been given a push or an
/// extra motion outside a step: those wait in the last line, which a plain step leaves alone.
///
/// Every regrouping of a squadron makes bodies for its new formations and drops those of the old, so bodies come from a
/// pool of their own, which gives the line-aligned memory without the general allocator's slow aligned path.
class alignas(kBodyLine) RigidBody final : public PhysicsObject, public Pooled<RigidBody, 256> {
public:
    /// What a plain step reads and writes, from the start of the body.
    static constexpr std::size_t kStepBytes = 4 * kBodyLine;

    explicit RigidBody(bool registerNow = true);
    ~RigidBody() override;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    /// A loaded body may carry pushes and extra motion for its next step.
    bool load(SaveGameData& data) override;

    void update(float dt) override;
    /// What its controllers read.
    bool listReads(std::vector<const PhysicsObject*>& read) const override;
    void fetchThroughHintEarly() const override;

    const BodyState& getCurrentState() const { return m_current; }
    const BodyState& getPreviousState() const { return m_previous; }
    const vector3& getPosition() const { return getCurrentState().position; }
    const vector3& getVelocity() const { return getCurrentState().velocity; }
    const quaternion& getRotation() const { return getCurrentState().rotation; }
    const vector3& getAngularVelocity() const { return getCurrentState().angularVelocity; }
    /// The last step changed the position or the rotation. Never true of a body that is not simulated.
    bool hasMoved() const;
    /// Asks memory early for what hasMoved() reads, from the start of the body to the end of both states. Changes
    /// nothing.
    void fetchMotionEarly() const;

    void setPosition(const vector3& position) { current().position = position; }
    void setVelocity(const vector3& velocity) { current().velocity = velocity; }
    void setRotation(const quaternion& rotation) { current().rotation = rotation; }
    void setRotationFromMatrix(const matrix3& orientation);
    void setAngularVelocity(const vector3& angularVelocity) { current().angularVelocity = angularVelocity; }
    void syncPreviousState() { previous() = current(); }

    /// Counts for the running step when a controller calls it, else for the next one.
    void addAcceleration(const vector3& acceleration);
    void addAngularAcceleration(const vector3& acceleration);
    /// Extra motion for one step, which leaves the velocity as it is.
    void setAdditionalVelocity(const vector3& velocity) {
        m_additionalVelocity = velocity;
        m_hasExtraMotion = true;
    }
    void setAdditionalAngularVelocity(const vector3& velocity) {
        m_additionalAngularVelocity = velocity;
        m_hasExtraMotion = true;
    }
    /// A damped body slows down in every step in which no controller drives it.
    void setDamping(bool linear, bool angular) {
        m_linearDamping = linear;
        m_angularDamping = angular;
    }

    void attachController(RigidBodyController& controller);
    void detachController(RigidBodyController& controller);
    void detachAllControllers();

private:
    void saveControllers(SaveGameData& data) const;
    void loadControllers(SaveGameData& data);
    void saveStates(SaveGameData& data) const;
    void loadStates(SaveGameData& data);
    void saveTurn(SaveGameData& data) const;
    void loadTurn(SaveGameData& data);
    /// Kept as the step hint by every change to the list, so it is exact.
    RigidBodyController* firstController() const {
        return static_cast<RigidBodyController*>(const_cast<void*>(getStepHint()));
    }
    /// Sets the step hint and what it says about the list.
    void noteControllers();
    BodyState& current() { return m_current; }
    BodyState& previous() { return m_previous; }

    /// The pushes and extra motion given outside a step for the next one.
    struct ExtraMotion;
    /// Hands them over and clears them.
    ExtraMotion takeExtraMotion();
    /// The state one step after `now`.
    static BodyState stepped(const BodyState& now, const vector3& stepAcceleration,
                             const vector3& stepAngularAcceleration, const ExtraMotion& extra, float dt);

    // The two states lie together, for the question whether the body has moved, which reads nothing else; what a plain
    // step reads follows them, within the first `kStepBytes`, and the rest after it.
    BodyState m_current{};
    BodyState m_previous{};
    vector3 m_stepAcceleration{};
    vector3 m_stepAngularAcceleration{};
    bool m_inStep = false;
    bool m_linearDamping = false;
    bool m_angularDamping = false;
    bool m_currentIsZero = false;        // which of the two places of the saved pair holds the current state
    bool m_hasOtherControllers = false;  // more than one in the list
    // False only while the four below are all positive zeros, which a plain step neither reads nor writes.
    bool m_hasExtraMotion = false;
    std::vector<RigidBodyController*> m_controllers;  // in the order of attachment
    vector3 m_pendingAcceleration{};
    vector3 m_pendingAngularAcceleration{};
    vector3 m_additionalVelocity{};
    vector3 m_additionalAngularVelocity{};
};
