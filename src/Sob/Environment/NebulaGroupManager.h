#pragma once

/// Owns the named groups of nebulae.
class NebulaGroupManager {
public:
    // PENDING(Sob/Environment): all but these entry points
    static NebulaGroupManager& instance() {
        static NebulaGroupManager manager;
        return manager;
    }
    void update(float dt) {}
    void applyModifiers() {}
};
