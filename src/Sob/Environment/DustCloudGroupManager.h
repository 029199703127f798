#pragma once

/// Owns the named groups of dust clouds.
class DustCloudGroupManager {
public:
    // PENDING(Sob/Environment): all but these entry points
    static DustCloudGroupManager& instance() {
        static DustCloudGroupManager manager;
        return manager;
    }
    void update(float dt) {}
};
