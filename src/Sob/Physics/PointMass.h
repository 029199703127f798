/*
 * Integrates a position from forces on a mass, in two states that swap roles at each step, so that
 * the last one stays readable beside the current. Forces gather in one sum during a step and in
 * another between steps. As listReads is not overridden, the engine does not step such a body
 * beside others on its worker threads.
 */
#pragma once

#include "Math/Vector.h"
#include "Sob/Physics/PhysicsObject.h"

#include <array>
#include <vector>

class PointMassController;

/// A position driven by forces acting on a mass. It does not turn.
class PointMass final : public PhysicsObject {
public:
    struct State {
        vector3 position{};
        vector3 velocity{};
        vector3 force{};
    };

    explicit PointMass(bool registerNow = true);
    ~PointMass() override;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    void update(float dt) override;

    const State& getCurrentState() const { return m_bodystates[m_currentIsZero ? 0 : 1]; }
    const State& getPreviousState() const { return m_bodystates[m_currentIsZero ? 1 : 0]; }
    float getMass() const { return 1.0f / m_massInv; }

    void setMass(float mass);
    // Changes the current state only; the previous one stays as the last step left it.
    void setPosition(const vector3& position) { current().position = position; }
    void setVelocity(const vector3& velocity) { current().velocity = velocity; }
    /// Counts for the running step when a controller calls it, else for the next one.
    void addForce(const vector3& force);

    void attachController(PointMassController& controller);
    void detachController(PointMassController& controller);
    void detachAllControllers();

private:
    void saveControllers(SaveGameData& data) const;
    void loadControllers(SaveGameData& data);
    State& current() { return m_bodystates[m_currentIsZero ? 0 : 1]; }

    // Held inverted, so that a step multiplies instead of dividing; 0.1 is a mass of 10.
    float m_massInv = 0.1f;
    std::array<State, 2> m_bodystates{};
    bool m_currentIsZero = false;
    vector3 m_pendingForce{};
    vector3 m_stepForce{};
    std::vector<PointMassController*> m_controllers;
    bool m_inStep = false;
};
