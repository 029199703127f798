#pragma once

/// The camera's tuning values and the pan keys that are held.
class CameraSettings {
public:
    // PENDING(SimVis): all but these entry points
    static CameraSettings* instance() { return nullptr; }
    void clearPanKeys() {}
};
