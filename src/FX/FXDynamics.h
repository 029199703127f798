#pragma once

#include "FX/FXManager.h"
#include "Memory/FixedSizeObjAllocator.h"

/// Moves a particle. Whoever starts one sets up the manager's prototype, and the particle gets a copy.
class FXManager::Dynamics {
public:
    virtual ~Dynamics() = default;
    virtual std::unique_ptr<Dynamics> clone() const = 0;

    virtual void setPosition(const vector3& position) { m_position = position; }
    void setVelocity(const vector3& velocity) { m_velocity = velocity; }
    /// The share of its velocity that the particle keeps over a tenth of a second.
    void setDrag(float drag) { m_drag = drag; }

    /// True when the effect should stop.
    virtual bool update(Object& object, float dt) = 0;

protected:
    /// Damps the velocity, and moves on by it.
    void drift(float dt);

    vector3 m_position;
    vector3 m_velocity;
    float m_drag = 1.0f;
};

namespace FXDynamics {

/// The values of a spray's "Particle_Dynamics". Nothing collides, so the first three kinds of gravity move alike.
enum Kind : int {
    Forward,
    GravityDie,
    GravityBounce,
    GravityStick,
    Wind,
    Water,
    Local,
    Land,
    GravityIgnore,
    Surface,
    Gravwell
};

float dampingFactor(float drag, float dt);

template <class Derived>
class Copyable : public FXManager::Dynamics, public Pooled<Derived, 256> {
public:
    std::unique_ptr<Dynamics> clone() const final {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace FXDynamics

/// Free flight, nose first, under a share of gravity and of the wind.
class FXDynamicsNewton final : public FXDynamics::Copyable<FXDynamicsNewton> {
public:
    FXDynamicsNewton(float gravityFactor, float windFactor)
        : m_gravityFactor(gravityFactor), m_windFactor(windFactor) {}
    bool update(FXManager::Object& object, float dt) override;

    static void setWind(const vector3& wind);

private:
    float m_gravityFactor;
    float m_windFactor;
};

/// Lies still on the plane of height 0.
class FXDynamicsPlanar final : public FXDynamics::Copyable<FXDynamicsPlanar> {
public:
    void setPosition(const vector3& position) override { m_position = {position.x, 0.0f, position.z}; }
    bool update(FXManager::Object& object, float dt) override;
};

/// Moves in the frame of its parent effect, and stops when that is gone.
class FXDynamicsLocal final : public FXDynamics::Copyable<FXDynamicsLocal> {
public:
    bool update(FXManager::Object& object, float dt) override;

private:
    bool m_inParentFrame = false;
};

/// Falls towards its parent effect.
class FXDynamicsGravwell final : public FXDynamics::Copyable<FXDynamicsGravwell> {
public:
    bool update(FXManager::Object& object, float dt) override;
};
