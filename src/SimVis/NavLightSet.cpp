/*
 * Reads a model's light definitions from its file and works out, for each object, how bright each
 * light is at a given time. NavLightData holds what all objects of a model share; a NavLightSet
 * refers to it and adds the object's own clock, power and cast lights. The data and the owner must
 * therefore outlive the set. Brightness comes from blink(), which feeds both the drawn sprites and
 * castLight().
 */
#include "SimVis/NavLightSet.h"

#include "Objects/Core/Light/LightManager.h"
#include "Objects/Core/gfxOptionsManager.h"
#include "Orvask/IFF.h"
#include "SimVis/NavLightManager.h"
#include "SimVis/View/SobWithMeshDrawing.h"
#include "Sob/SobWithMesh.h"

#include <algorithm>
#include <cmath>

namespace {

/// The versions of the chunk that first have each field.
enum Version : std::uint32_t { WithRadius = 1, WithVisible = 2, WithExtra = 3 };

}  // namespace

float NavLightStyle::valueAt(float cycles) const {
    // Only the fraction of the cycle counts, and floor() keeps it from 0 up to 1 for negative
    // input too: -0.25 becomes 0.75.
    const float place = cycles - std::floor(cycles);
    if (place < climbEnd)
        return place / climbEnd;
    if (place < topEnd)
        return 1.0f;
    // With topEnd 0.6 and decayEnd 0.8, place 0.7 gives 0.5. Phases of no length never divide by
    // zero, since their strict comparison fails first.
    return place < decayEnd ? (decayEnd - place) / (decayEnd - topEnd) : 0.0f;
}

void NavLightData::addIFFParseHandlers(IFF& parser, const JointTree& joints) {
    // The handler keeps a pointer to this object, which must not move or be deleted before parsing
    // ends.
    parser.addHandler("NAVL", [this](IFF&, IFFChunk& chunk) { return read(chunk); });
}

bool NavLightData::read(IFFChunk& chunk) {
    const std::uint32_t version = chunk.version();
    std::uint32_t count = 0;
    if (version > WithExtra || !chunk.read(count))
        return false;
    for (; count > 0; --count) {
        Definition light;
        std::string style;
        float spare = 0.0f;
        // The order is that of the file; spare is read only to step over its value.
        chunk.readAll(light.joint, spare, light.size, light.phase, light.rate, style, light.colour);
        if (version >= WithRadius)
            chunk.read(light.radius);
        if (version >= WithVisible)
            chunk.read(light.visible);
        // The flag is read before the options are asked, so the chunk moves on by the same amount
        // on every machine. A radius of 0 leaves the light drawn but casting nothing.
        if (version >= WithExtra && chunk.get<bool>() && !gfxOptionsManager::i()->canHandleExtraLights())
            light.radius = 0.0f;
        // Checked before the light is added, so one cut short never enters the list; those read
        // before it remain.
        if (!chunk.ok())
            return false;
        light.style = NavLightManager::getStyle(style);
        lights.push_back(std::move(light));
    }
    return true;
}

NavLightSet::NavLightSet(const SobWithMesh& owner, const NavLightData& data)
    : m_owner(owner), m_data(data), m_time(owner.getNavLightPhase()) {}

float NavLightSet::blink(const NavLightData::Definition& light) const {
    // The phase is added before the rate, so it is in units of time, not cycles: time 2.5, phase
    // 0.5 and rate 0.5 give 1.5 cycles, halfway through the second.
    return light.style ? m_power * light.style->valueAt((m_time + light.phase) * light.rate) : 0.0f;
}

void NavLightSet::setPower(float power) {
    m_power = std::clamp(power, 0.0f, 1.0f);
}

void NavLightSet::castLight() {
    // Slot i belongs to definition i. Growing keeps the handles already there, and definitions
    // that cast nothing still hold their slot.
    m_castLights.resize(m_data.lights.size());
    for (std::size_t index = 0; index < m_castLights.size(); ++index) {
        const NavLightData::Definition& definition = m_data.lights[index];
        // A light whose style could not be read stays dark, and casts no light either.
        const auto place = definition.radius > 0.0f && definition.style
                               ? getJointPositionByName(m_owner, definition.joint, JointSpace::Model)
                               : std::nullopt;
        if (!place)
            continue;
        LightHandle& handle = m_castLights[index];
        // A light is created on first use, or again if the manager no longer knows its handle;
        // otherwise the same one is updated.
        if (!LightManager::i()->findLight(handle))
            handle = LightManager::i()->createPointLight(definition.joint);
        Light& light = *LightManager::i()->findLight(handle);
        light.m_diffuse = definition.colour;
        light.m_position = getRenderTransform(m_owner) * *place;
        // Dimming works through the attenuation, not the colour: radius 40 at a blink of 0.25
        // gives 10.
        light.setAttenConst(definition.radius * blink(definition));
    }
}

void NavLightSet::stopCasting() {
    for (const LightHandle handle : m_castLights) {
        // The destructor comes here too, possibly after the light manager is gone; then the
        // handles are just forgotten.
        if (handle != LightManager::InvalidHandle && LightManager::i())
            LightManager::i()->removeLight(handle);
    }
    m_castLights.clear();
}
