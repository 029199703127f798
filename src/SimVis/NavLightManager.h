#pragma once

#include "SimVis/NavLightSet.h"

#include <optional>
#include <string>

class Camera;

/// Blinks and draws the ships' navigation lights.
class NavLightManager {
public:
    static bool startup();
    static bool shutdown();

    /// Returns the previous setting.
    static bool setEnabled(bool enabled);
    /// Nothing when its file cannot be loaded.
    static std::optional<NavLightStyle> getStyle(const std::string& name);
    static void render(const Camera& camera, float dt);
    /// Multiplies the time by which every light blinks on: a cinematic slows or stops them with its scene.
    static void setTimeScale(float scale);
    static float getTimeScale();
};

/// Whether navigation lights also light up what is around them.
void setNavLightsCastLight(bool on);
