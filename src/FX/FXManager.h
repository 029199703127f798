#pragma once

#include "FX/FXHandle.h"
#include "Math/Matrix.h"

#include <optional>
#include <string_view>

class Camera;

/// Owns every effect and effect type. A stale or null handle is harmless everywhere.
class FXManager {
public:
    // PENDING(FX): all but these entry points
    static bool startUp() { return true; }
    static bool shutDown() { return true; }
    static FXManager* instance() {
        static FXManager manager;
        return &manager;
    }
    void setFieldOfView(float degrees) {}
    void setFadePointDistance(float distance) {}
    void setMaxPointDistance(float distance) {}
    void setLightLevel(int level) {}

    void preloadType(std::string_view name) {}
    /// In seconds; nothing for an unknown type.
    std::optional<float> getTypeDuration(std::string_view name) { return std::nullopt; }

    /// While nothing is drawn these start nothing, since only drawn frames advance effects.
    FXHandle startEffect(std::string_view name) { return {}; }
    FXHandle startSensorsEffect(std::string_view name) { return {}; }
    void stopEffect(FXHandle effect) {}
    void destroyEffect(FXHandle effect) {}
    void destroyAllEffects() {}
    bool isDone(FXHandle effect) const { return true; }

    void setTransform(FXHandle effect, const matrix4& transform) {}
    void setVelocity(FXHandle effect, const vector3& velocity) {}
    void setScale(FXHandle effect, float scale) {}
    void setLength(FXHandle effect, float length) {}
    void setScalarValue(FXHandle effect, float value) {}
    void setChannelValue(FXHandle effect, float value) {}
    void setVectorValue(FXHandle effect, const vector3& value) {}
    void setVisible(FXHandle effect, bool visible) {}
    void setSensorsVisible(FXHandle effect, bool visible) {}
    void requestUpdate(FXHandle effect) {}
    void reapplyDynamics(FXHandle effect) {}
    std::optional<matrix4> getTransform(FXHandle effect) const { return std::nullopt; }
    std::optional<vector3> getVectorValue(FXHandle effect) const { return std::nullopt; }
    std::optional<vector4> getColour(FXHandle effect) const { return std::nullopt; }

    void update(float dt) {}
    void render(const Camera& camera) {}
};
