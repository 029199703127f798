#pragma once

#include "Rules/Subsystems/HardPointStatic.h"

class SubSystem;

/// A place on one ship where a subsystem can be mounted.
class HardPoint {
public:
    // PENDING(Rules/Subsystems): all but these entry points
    const HardPointStatic& getStatic() const { return *m_static; }
    /// Null while no living subsystem is mounted.
    SubSystem* getSubSystem() const { return nullptr; }

private:
    const HardPointStatic* m_static = nullptr;
};
