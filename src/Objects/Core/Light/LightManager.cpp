/*
 * Owns the lights and picks those that matter at a position. select() gathers the lights that
 * reach it into m_selection, sorted by goesBefore, and findActiveLights, getLights and
 * executeLights each start with it and then read their places from the result. Only executeLights
 * touches the renderer; it records what it loaded in m_cachedLights, in the order of the
 * renderer's indices. Handles stay valid as names when the list changes, while the pointers in
 * m_selection hold only until a light is removed.
 */
#include "Objects/Core/Light/LightManager.h"

#include "Lumenor/rndTable.h"

#include <algorithm>
#include <utility>

namespace {

std::unique_ptr<LightManager> s_instance;

/// Runs on across managers, so that a handle kept from before a restart names nothing.
std::uint32_t s_lastLightID = 1;

/// The places in a sorted selection.
enum Place : std::size_t { AmbientPlace, KeyPlace, FillPlace, FirstExtraPlace };

int sortWeight(Light::Kind kind) {
    switch (kind) {
    case Light::Kind::Dominant: return 1000;
    case Light::Kind::Ambient: return 100;
    case Light::Kind::Directional: return 10;
    case Light::Kind::Point: return 1;
    }
    // Reached only by a value outside the enum, which sorts behind every known kind.
    return 0;
}

float luminance(const Light& light) {
    constexpr vector3 kChannelWeights{0.299f, 0.587f, 0.114f};
    // Green counts most: a pure green light gives 0.587 and outranks a full red and blue one at
    // 0.299 + 0.114 = 0.413.
    return dot(light.m_diffuse.xyz(), kChannelWeights);
}

bool goesBefore(const Light* a, const Light* b) {
    if (a->m_kind != b->m_kind)
        return sortWeight(a->m_kind) > sortWeight(b->m_kind);
    // Point lights without a range come first, ordered by brightness. Two with a range compare as
    // equal both ways, so they keep the order of m_lights; answering true for both ways round
    // would break the sorted insertion.
    if (a->m_kind == Light::Kind::Point && (a->m_attenuated || b->m_attenuated))
        return !a->m_attenuated;
    return luminance(*a) > luminance(*b);
}

}  // namespace

bool LightManager::startup() {
    if (s_instance)
        return false;
    s_instance = std::make_unique<LightManager>();
    return true;
}

bool LightManager::shutdown() {
    // The exchange empties s_instance first and then destroys the old manager, and it tells
    // whether there was one.
    return std::exchange(s_instance, nullptr) != nullptr;
}

LightManager* LightManager::i() {
    return s_instance.get();
}

LightHandle LightManager::addLight(Light light) {
    // Each light has its own allocation, so its address stays the same when the vector grows or is
    // reordered. The pointers in m_lightsByID depend on that.
    Light& added = *m_lights.emplace_back(std::make_unique<Light>(std::move(light)));
    // Overwrites whatever handle the caller's light carried. The counter is raised first, so 0 is
    // not given out and the first light gets 2.
    added.m_handle.m_id = ++s_lastLightID;
    m_lightsByID[added.m_handle.m_id] = &added;
    return added.m_handle;
}

LightHandle LightManager::createPointLight(std::string_view name) {
    Light light;
    light.m_name = name;
    light.m_kind = Light::Kind::Point;
    light.m_diffuse = {0.5f, 0.5f, 0.5f, 0.0f};
    return addLight(std::move(light));
}

bool LightManager::removeLight(LightHandle handle) {
    // An unknown handle makes findLight return null, which matches no entry since the list holds
    // no null pointers. The lookup needs the id map, so the erase below has to come after it.
    const auto found = std::ranges::find(m_lights, findLight(handle), &std::unique_ptr<Light>::get);
    if (found == m_lights.end())
        return false;
    m_lightsByID.erase(handle.m_id);
    std::swap(*found, m_lights.back());
    m_lights.pop_back();
    return true;
}

void LightManager::resetLights() {
    m_cachedLights.clear();
    m_lightsByID.clear();
    m_lights.clear();
}

Light* LightManager::findLight(LightHandle handle) const {
    const auto found = m_lightsByID.find(handle.m_id);
    return found == m_lightsByID.end() ? nullptr : found->second;
}

bool LightManager::findNamedLight(std::string_view name, LightHandle& out) const {
    const auto found =
        std::ranges::find_if(m_lights, [&](const auto& light) { return name.starts_with(light->m_name); });
    return findIndexedLight(static_cast<unsigned>(found - m_lights.begin()), out);
}

bool LightManager::findIndexedLight(unsigned index, LightHandle& out) const {
    if (index >= m_lights.size())
        return false;
    out = m_lights[index]->m_handle;
    return true;
}

int LightManager::findCachedLight(LightHandle handle) const {
    // The place in the list is the renderer's index, because executeLights appends a handle each
    // time it loads a light at the current count.
    const auto found = std::ranges::find(m_cachedLights, handle);
    return found == m_cachedLights.end() ? -1 : static_cast<int>(found - m_cachedLights.begin());
}

void LightManager::select(const vector3& position) {
    // Few lights reach any one object, and inserting each in its place is stable and allocates nothing.
    m_selection.clear();
    for (const auto& light : m_lights) {
        if (light->reaches(position))
            m_selection.insert(std::ranges::upper_bound(m_selection, light.get(), goesBefore), light.get());
    }
}

const std::vector<LightHandle>& LightManager::findActiveLights(const vector3& position) {
    select(position);
    m_activeLights.assign(m_selection.begin(), m_selection.end());
    return m_activeLights;
}

unsigned LightManager::getLights(unsigned flags, std::span<LightHandle> out, const vector3& position) {
    // Entries beyond the returned count are left as InvalidHandle, so nothing from an earlier call
    // stays in the caller's buffer.
    std::ranges::fill(out, InvalidHandle);
    select(position);
    const std::size_t limit = std::min({m_selection.size(), out.size(), std::size_t{kMaxRenderLights}});

    unsigned count = 0;
    const auto give = [&](unsigned flag, std::size_t place) {
        if (!(flags & flag) || count == limit || place >= m_selection.size())
            return false;
        out[count++] = m_selection[place];
        return true;
    };
    give(LightFlag::Key, KeyPlace);
    give(LightFlag::Fill, FillPlace);
    give(LightFlag::Ambient, AmbientPlace);
    while (give(LightFlag::Extra, FirstExtraPlace + count)) {
    }
    return count;
}

unsigned LightManager::executeLights(const rndTable& gl, unsigned flags, unsigned maxLights, unsigned extraLights,
                                     const vector3& position) {
    // Comes before the early return, so a call with no flags or a maximum of 0 still switches off
    // the previous object's lights.
    disableAllLights(gl);
    if (flags == 0 || maxLights == 0)
        return 0;
    select(position);
    const std::size_t limit = std::min({m_selection.size(), std::size_t{maxLights}, std::size_t{kMaxRenderLights}});

    const auto load = [&](unsigned flag, std::size_t place) {
        if ((flags & flag) && m_cachedLights.size() < limit && place < m_selection.size()) {
            // The current count is the index, so loaded lights take indices without gaps even when
            // a place is skipped. The handle must be appended right after, or the next light would
            // overwrite this one.
            m_selection[place]->execute(gl, numCachedLights());
            m_cachedLights.push_back(m_selection[place]->m_handle);
        }
    };
    load(LightFlag::Key, KeyPlace);
    load(LightFlag::Fill, FillPlace);
    // Holds back three places for the key, fill and ambient lights: a limit of 8 leaves room for 5
    // extras, and extraLights can lower that further.
    const std::size_t room = limit >= FirstExtraPlace ? limit - FirstExtraPlace : limit;
    for (std::size_t extra = 0; extra < std::min<std::size_t>(room, extraLights); ++extra)
        load(LightFlag::Extra, FirstExtraPlace + extra);

    const unsigned loaded = numCachedLights();
    // The ambient light counts towards the limit. With an empty selection both the limit and
    // loaded are 0, so this return also keeps the code below from indexing an empty list.
    if (!(flags & LightFlag::Ambient) || loaded == limit)
        return loaded;
    // In a scene without an ambient light another stands in its place, and must not be loaded as every light at once.
    if (m_selection[AmbientPlace]->m_kind == Light::Kind::Ambient)
        m_selection[AmbientPlace]->execute(gl, kAllRenderLights);
    return loaded + 1;
}

void LightManager::disableAllLights(const rndTable& gl) {
    gl.setAmbient({0, 0, 0, 1});
    gl.enableLight(kAllRenderLights, false);
    // The list must be emptied together with the renderer's lights, since its length gives the
    // next index.
    m_cachedLights.clear();
}
