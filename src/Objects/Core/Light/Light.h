#pragma once

#include "Math/Vector.h"

#include <cstdint>
#include <string>

class Light;
struct rndTable;

/// Names a light of the scene by an id that is never reused, so it may safely outlive the light. Id 0 is none.
class LightHandle {
public:
    constexpr LightHandle() = default;
    LightHandle(const Light* light);

    std::uint32_t getHandle() const { return m_id; }
    bool operator==(const LightHandle&) const = default;

    // Null once the light has been removed.
    const Light* getLightPtr() const { return getLightPtrForModification(); }
    Light* getLightPtrForModification() const;

private:
    friend class LightManager;

    std::uint32_t m_id = 0;
};

/// One source of light. Fill one in and give it to LightManager::addLight.
class Light {
public:
    /// As mesh files store it.
    enum class Kind : std::int32_t {
        Ambient = 0,
        Point = 1,
        Directional = 2,
        Dominant = 3,  // directional, and sorted ahead of all others
    };

    /// Gives the light a range, at which it has fallen to about a hundredth.
    void setAttenConst(float range);
    bool reaches(const vector3& position) const;

    /// Loads it as the renderer's light of that index; an ambient light sets the ambient colour instead.
    void execute(const rndTable& gl, int index) const;

    LightHandle m_handle;
    std::string m_name;
    Kind m_kind = Kind::Ambient;
    vector3 m_position;  // for a directional light, the direction towards it
    vector4 m_ambient;
    vector4 m_diffuse;
    vector4 m_specular;

    bool m_attenuated = false;  // whether the four below count
    float m_range = 0.0f;
    float m_attenConstant = 0.0f;
    float m_attenLinear = 0.0f;
    float m_attenQuadratic = 0.0f;
};
