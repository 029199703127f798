#pragma once

#include "Sim/Save/SaveObject.h"

#include <cstddef>
#include <vector>

class PhysicsObject;
class PointMass;
class RigidBody;

/// Steers a rigid body by adding accelerations during the body's step.
/// Whoever makes a controller owns it; the body only calls it, and either may be destroyed first.
class RigidBodyController : public SaveObject {
public:
    /// Detaches from the body.
    ~RigidBodyController() override;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    virtual void update(float dt) = 0;
    /// Adds to `read` the objects besides its body whose state the next update reads, and says whether it could tell:
    /// false when in doubt. An update writes nothing but the controller and its body.
    virtual bool listReads([[maybe_unused]] std::vector<const PhysicsObject*>& read) const { return false; }
    /// How much of the controller its update reads, from its start, for the engine to fetch ahead.
    virtual std::size_t getStepBytes() const { return kDefaultStepBytes; }
    /// Asks memory early for what its update reads outside those bytes, which it may look up in them: the engine
    /// calls it once they have come. Changes nothing.
    virtual void fetchStepReadsEarly() const {}

    /// Null while detached.
    RigidBody* getRigidBody() const { return m_rigidBody; }

protected:
    static constexpr std::size_t kDefaultStepBytes = 128;

    RigidBodyController() : SaveObject(true) {}

private:
    friend class RigidBody;

    void saveBody(SaveGameData& data) const;
    void skipBody(SaveGameData& data);

    RigidBody* m_rigidBody = nullptr;
};

/// Steers a point mass by adding forces during its step.
class PointMassController : public SaveObject {
public:
    /// Detaches from the body.
    ~PointMassController() override;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    virtual void update(float dt) = 0;

    PointMass* getPointMass() const { return m_pointMass; }

protected:
    PointMassController() : SaveObject(true) {}

private:
    friend class PointMass;

    void saveBody(SaveGameData& data) const;
    void skipBody(SaveGameData& data);

    PointMass* m_pointMass = nullptr;
};
