#pragma once

#include "Sim/Save/SaveObject.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/// Something that the physics engine steps. Its space object owns it and hands it to the engine.
class PhysicsObject : public SaveObject {
public:
    /// Leaves the engine.
    ~PhysicsObject() override;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    bool isListedLate() const override { return true; }

    /// One integration step.
    virtual void update(float dt) = 0;
    /// Adds to `read` the other objects whose state the next update reads, and says whether it could tell: false when
    /// in doubt. An update writes nothing outside the object and what steers it, so one that reads nothing else may
    /// run beside others.
    virtual bool listReads([[maybe_unused]] std::vector<const PhysicsObject*>& read) const { return false; }

    bool isSimulationEnabled() const { return m_simulationEnabled; }
    void setSimulationEnabled(bool enabled) { m_simulationEnabled = enabled; }

    /// What the step reads first outside the object, so that the engine can fetch it from memory in time. Only a
    /// hint: it may be null, or even out of date.
    const void* getStepHint() const { return m_stepHint; }
    /// How much of it the step reads, from its start.
    std::size_t getStepHintBytes() const { return m_stepHintBytes; }
    /// Asks memory early for what the step reads through the hint, once the hint's lines have come. Changes nothing.
    virtual void fetchThroughHintEarly() const {}

protected:
    explicit PhysicsObject(bool registerNow) : SaveObject(registerNow) {}
    void setStepHint(const void* hint, std::size_t bytes) {
        m_stepHint = hint;
        m_stepHintBytes = static_cast<std::uint32_t>(bytes);
    }

private:
    friend class PhysicsEngine;

    bool m_simulationEnabled = true;
    std::uint32_t m_engineSlot = 0;  // where the engine lists it, so that removal needs no search
    std::uint32_t m_stepHintBytes = 0;
    const void* m_stepHint = nullptr;
};
