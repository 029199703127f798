/*
 * Reads the lights of a mesh file's chunk and adds them to the LightManager. The lights are
 * gathered in a local list first, so a fault in a later one leaves the scene as it was. Without a
 * manager the chunk is still read and checked, and the lights are dropped.
 */
#include "Objects/Core/Light/LightManager.h"
#include "Orvask/IFF.h"

namespace {

/// Any other value is pure inverse-square fall-off.
enum class AttenuationMode : std::int32_t { None = 0, Soft = 1 };

void setAttenuation(Light& light, AttenuationMode mode, float range) {
    constexpr float kInverseSquareAtRange = 256.0f;
    light.m_range = range;
    // The range is stored but m_attenuated stays false, so the light reaches every position.
    if (mode == AttenuationMode::None)
        return;
    light.setAttenConst(range);
    // Must follow setAttenConst, whose terms it replaces. The divisor becomes 256 * (d / range)^2,
    // which leaves 1 / 256 of the light at the range and 1 / 64 at half of it.
    if (mode != AttenuationMode::Soft && range != 0.0f) {
        light.m_attenConstant = 0.0f;
        light.m_attenQuadratic = kInverseSquareAtRange / square(range);
    }
}

bool readLight(IFFChunk& chunk, Light& light) {
    vector3 colour;
    vector3 specular;
    AttenuationMode mode{};
    float range = 0.0f;
    if (!chunk.readAll(light.m_name, light.m_kind, light.m_position, colour, specular, mode, range))
        return false;
    // The kind comes straight from the file as a number, so it is checked before any code relies
    // on it being one of the four.
    if (light.m_kind < Light::Kind::Ambient || light.m_kind > Light::Kind::Dominant || !light.m_position.isFinite() ||
        !colour.isFinite() || !specular.isFinite() || !std::isfinite(range))
        return false;

    if (light.m_kind == Light::Kind::Ambient) {
        light.m_ambient = {colour, 1.0f};
    } else {
        light.m_diffuse = {colour, 1.0f};
        light.m_specular = {specular, 1.0f};
    }
    if (light.m_kind == Light::Kind::Directional)
        light.m_position.normalize();
    setAttenuation(light, mode, range);
    return true;
}

}  // namespace

bool handleLITE(IFF& iff, IFFChunk& chunk) {
    std::vector<Light> lights;
    for (auto count = chunk.get<std::int32_t>(); count > 0; --count) {
        if (!readLight(chunk, lights.emplace_back()))
            return iff.fail("faulty light in the LITE chunk");
    }
    if (LightManager* manager = LightManager::i()) {
        for (Light& light : lights)
            manager->addLight(std::move(light));
    }
    return chunk.ok();
}
