/*
 * Keeps the settings of the one fog and moves them over time through a list of interpolators.
 * update() advances these, and apply() then hands the result to the renderer, or default settings
 * while the fog is inactive or of no type.
 */
#include "SimVis/FogManager.h"

#include <algorithm>
#include <utility>

FogManager& FogManager::instance() {
    static FogManager fog;
    return fog;
}

void FogManager::destroy() {
    instance() = {};
}

bool FogManager::setEnabled(bool enabled) {
    return std::exchange(m_enabled, enabled);
}

bool FogManager::setActive(bool active) {
    // Switching on is refused while fog is disabled, but switching off goes through regardless.
    return (m_enabled || !active) && std::exchange(m_active, active);
}

float& FogManager::valueOf(Parameter parameter) {
    switch (parameter) {
    case Parameter::Start: return m_settings.start;
    case Parameter::End: return m_settings.end;
    case Parameter::Density: return m_settings.density;
    default: return m_settings.colour[int(parameter) - int(Parameter::Red)];
    }
}

void FogManager::addInterpolator(Parameter parameter, float seconds, float goal) {
    // The rate is fixed here from the present value: from 1 to 0 in 4 seconds gives -0.25 a
    // second. Interpolators of the same parameter add up.
    if (seconds > 0.0f)
        m_interpolators.push_back({parameter, seconds, (goal - valueOf(parameter)) / seconds});
    else
        valueOf(parameter) = goal;
}

void FogManager::update(float dt) {
    for (FogInterpolator& interpolator : m_interpolators) {
        // The last step is cut to the time remaining, so a long frame does not overshoot the goal.
        valueOf(interpolator.parameter) += interpolator.rate * std::min(dt, interpolator.remaining);
        interpolator.remaining -= dt;
    }
    std::erase_if(m_interpolators, [](const FogInterpolator& interpolator) { return interpolator.remaining <= 0.0f; });
}

void FogManager::apply(const rndTable& gl) const {
    const bool on = m_active && m_settings.type != FogType::None;
    gl.setState(RenderState::Fog, on);
    gl.setFog(on ? m_settings : FogSettings());
}

vector4 FogManager::getFogColourAt(float distance) const {
    const auto& [type, start, end, density, colour] = m_settings;
    if (!m_active || type != FogType::Linear)
        return {1, 1, 1, 0};
    // Equal start and end make a sharp edge instead of a division by zero.
    const float amount = end != start ? (distance - start) / (end - start) : float(distance > end);
    return {colour.xyz(), std::min(clampRef(amount, 0.0f, 1.0f), density)};
}
