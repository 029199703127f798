#pragma once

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
/// A step reads and writes the whole body, which fills whole cache lines when it starts one: an exact multiple of their
/// size, it then shares none with another object and takes no line more than it must.
class alignas(kBodyLine) RigidBody final : public PhysicsObject {
public:
    explicit RigidBody(bool registerNow = true);
    ~RigidBody() override;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    void update(float dt) override;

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
    void setAdditionalVelocity(const vector3& velocity) { m_additionalVelocity = velocity; }
    void setAdditionalAngularVelocity(const vector3& velocity) { m_additionalAngularVelocity = velocity; }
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
    BodyState& current() { return m_current; }
    BodyState& previous() { return m_previous; }

    // The two states lie together, for the question whether the body has moved, which reads nothing else; the
    // rest follows in as few lines as it fits, as a step reads all of it.
    BodyState m_current{};
    BodyState m_previous{};
    std::vector<RigidBodyController*> m_controllers;  // in the order of attachment
    vector3 m_stepAcceleration{};
    vector3 m_stepAngularAcceleration{};
    bool m_inStep = false;
    bool m_linearDamping = false;
    bool m_angularDamping = false;
    bool m_currentIsZero = false;  // which of the two places of the saved pair holds the current state
    vector3 m_pendingAcceleration{};
    vector3 m_pendingAngularAcceleration{};
    vector3 m_additionalVelocity{};
    vector3 m_additionalAngularVelocity{};
};
