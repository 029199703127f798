/*
 * Resolves handles through the LightManager, decides whether a light matters at a position, and
 * hands its values to the renderer. A handle gives null while no manager exists.
 */
#include "Objects/Core/Light/Light.h"

#include "Lumenor/rndTable.h"
#include "Objects/Core/Light/LightManager.h"

LightHandle::LightHandle(const Light* light) : m_id(light ? light->m_handle.m_id : 0) {}

Light* LightHandle::getLightPtrForModification() const {
    return LightManager::i() ? LightManager::i()->findLight(*this) : nullptr;
}

void Light::setAttenConst(float range) {
    constexpr float kFallOffAtRange = 100.0f;
    m_attenuated = true;
    m_range = range;
    m_attenConstant = 1.0f;
    m_attenLinear = 0.0f;
    // The divisor is 1 + 100 * (d / range)^2: 1 / 101 of the light is left at the range and 1 / 26
    // at half of it. A range of 0 would divide by zero, and reaches() then finds no position
    // within it.
    m_attenQuadratic = range != 0.0f ? kFallOffAtRange / square(range) : 0.0f;
}

bool Light::reaches(const vector3& position) const {
    if (m_kind == Kind::Ambient || !m_attenuated)
        return true;
    return m_range != 0.0f && distanceSq(position, m_position) <= square(m_range);
}

void Light::execute(const rndTable& gl, int index) const {
    if (m_kind == Kind::Ambient) {
        gl.setAmbient(m_ambient);
        return;
    }
    gl.enableLight(index, true);
    // A w of 0 marks the vector as a direction, so distance plays no part.
    gl.setLightPosition(index, {m_position, m_kind == Kind::Point ? 1.0f : 0.0f});
    gl.setLightColour(index, LightColour::Diffuse, m_diffuse);
    gl.setLightColour(index, LightColour::Ambient, m_ambient);
    gl.setLightColour(index, LightColour::Specular, m_specular);
    gl.setLightAttenuation(index, LightAttenuation::Constant, m_attenuated ? m_attenConstant : 1.0f);
    gl.setLightAttenuation(index, LightAttenuation::Linear, m_attenuated ? m_attenLinear : 0.0f);
    gl.setLightAttenuation(index, LightAttenuation::Quadratic, m_attenuated ? m_attenQuadratic : 0.0f);
}
