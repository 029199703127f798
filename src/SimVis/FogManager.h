#pragma once

#include "Lumenor/rndTable.h"

#include <vector>

/// The distance fog of the game view. Scripts set it, at once or gradually; each level starts without it (see
/// GameRender::resetLevelLook).
class FogManager {
public:
    enum class Parameter { Start, End, Density, Red, Green, Blue };

    static FogManager& instance();
    /// Brings back the initial values.
    static void destroy();

    /// Whether scripts allow fog at all. Returns the previous setting.
    bool setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    /// Whether this part of the frame is fogged; it cannot be unless fog is enabled. Returns the previous setting.
    bool setActive(bool active);

    FogSettings& settings() { return m_settings; }
    /// Moves a parameter, over that time, by as much as it now lacks of the goal.
    void addInterpolator(Parameter parameter, float seconds, float goal);
    void update(float dt);

    void apply(const rndTable& gl) const;
    /// For what fogs itself: the alpha says how much. Only linear fog gives any.
    vector4 getFogColourAt(float distance) const;

private:
    struct FogInterpolator {
        Parameter parameter;
        float remaining;
        float rate;
    };

    float& valueOf(Parameter parameter);

    bool m_enabled = false;
    bool m_active = false;
    FogSettings m_settings{FogType::None, 0.0f, 1.0f, 1.0f, {1, 1, 1, 1}};
    std::vector<FogInterpolator> m_interpolators;
};
