#pragma once

#include <string_view>

/// Owns every effect and effect type.
class FXManager {
public:
    // PENDING(FX): all but these entry points
    static bool startUp() { return true; }
    static bool shutDown() { return true; }
    static FXManager* instance() { return nullptr; }
    void setFieldOfView(float degrees) {}
    void setFadePointDistance(float distance) {}
    void setMaxPointDistance(float distance) {}
    void setLightLevel(int level) {}
    void reloadType(std::string_view name) {}
};
