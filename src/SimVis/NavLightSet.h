#pragma once

#include "Math/Vector.h"
#include "Objects/Core/Light/Light.h"

#include <optional>
#include <string>
#include <vector>

class IFF;
class IFFChunk;
class JointTree;
class SobWithMesh;

/// The way a light blinks: where in its cycle each phase ends. The rest of the cycle is dark.
struct NavLightStyle {
    /// From 0 to 1, after so many cycles.
    float valueAt(float cycles) const;

    float climbEnd = 0.0f;
    float topEnd = 0.0f;
    float decayEnd = 0.0f;
};

/// The navigation lights of a model.
struct NavLightData {
    struct Definition {
        std::string joint;
        std::optional<NavLightStyle> style;  ///< Without one the light stays dark.
        vector4 colour;
        float size = 0.0f;
        float phase = 0.0f;
        float rate = 0.0f;
        float radius = 0.0f;  ///< Of the light that it casts.
        bool visible = true;
    };

    /// For the chunk NAVL.
    void addIFFParseHandlers(IFF& parser, const JointTree& joints);

    std::vector<Definition> lights;

private:
    bool read(IFFChunk& chunk);
};

/// The navigation lights of one object.
class NavLightSet {
public:
    NavLightSet(const SobWithMesh& owner, const NavLightData& data);
    NavLightSet(const NavLightSet&) = delete;
    ~NavLightSet() { stopCasting(); }

    const NavLightData& getData() const { return m_data; }
    void advance(float dt) { m_time += dt; }
    /// Dims every light of the set, from 0 (dark) to 1 (as designed).
    void setPower(float power);
    float getPower() const { return m_power; }
    float blink(const NavLightData::Definition& light) const;

    /// Makes, moves and dims the point lights.
    void castLight();
    void stopCasting();

private:
    const SobWithMesh& m_owner;
    const NavLightData& m_data;
    std::vector<LightHandle> m_castLights;  // by definition
    float m_time;
    float m_power = 1.0f;
};
