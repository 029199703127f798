#pragma once

#include "Objects/Core/Light/Light.h"

#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

class IFF;
class IFFChunk;

/// Which of the selected lights to use, as bits.
namespace LightFlag {
constexpr unsigned Key = 1;
constexpr unsigned Fill = 2;
constexpr unsigned Ambient = 4;
constexpr unsigned Extra = 8;  // the point lights that reach the object
constexpr unsigned Scene = Key | Fill | Ambient;
constexpr unsigned All = Scene | Extra;
}  // namespace LightFlag

/// Owns the lights of the scene, and loads into the renderer those that reach the object about to be drawn.
///
/// A scene is expected to have one ambient and two directional lights. Sorted, these come first: the ambient light, the
/// brighter directional one (the key light), the other (the fill light), and then the point lights. LightFlag names
/// those places, whatever stands in them; a place that is empty is skipped.
class LightManager {
public:
    static constexpr LightHandle InvalidHandle{};

    static bool startup();
    static bool shutdown();
    static LightManager* i();
    static LightManager* instance() { return i(); }

    /// Adds a copy of the light under a new id.
    LightHandle addLight(Light light);
    /// A grey light at the origin, without a range.
    LightHandle createPointLight(std::string_view name);
    /// The last light of the list takes its place.
    bool removeLight(LightHandle handle);
    void resetLights();

    Light* findLight(LightHandle handle) const;
    /// The first light whose name is the start of `name`.
    bool findNamedLight(std::string_view name, LightHandle& out) const;
    bool findIndexedLight(unsigned index, LightHandle& out) const;

    /// The lights that reach a position, sorted. The next selection overwrites the list.
    const std::vector<LightHandle>& findActiveLights(const vector3& position);
    /// Fills `out` with the key, fill, ambient and extra lights asked for, in that order. Returns how many.
    unsigned getLights(unsigned flags, std::span<LightHandle> out, const vector3& position);
    /// Switches all lights off and loads those asked for. Returns how many, the ambient light included.
    unsigned executeLights(const rndTable& gl, unsigned flags, unsigned maxLights, unsigned extraLights,
                           const vector3& position);

    /// The renderer's index that the last executeLights gave a light, or -1.
    int findCachedLight(LightHandle handle) const;
    int numCachedLights() const { return static_cast<int>(m_cachedLights.size()); }

    /// Kept for the game; the selection does not read it.
    unsigned getMaxActiveLights() const { return m_maxActiveLights; }
    void setMaxActiveLights(unsigned count) { m_maxActiveLights = count; }

private:
    void select(const vector3& position);
    void disableAllLights(const rndTable& gl);

    std::vector<std::unique_ptr<Light>> m_lights;
    std::unordered_map<std::uint32_t, Light*> m_lightsByID;
    std::vector<const Light*> m_selection;
    std::vector<LightHandle> m_activeLights;
    std::vector<LightHandle> m_cachedLights;
    unsigned m_maxActiveLights = 8;
};

/// Adds the lights of a mesh file's "LITE" chunk to the scene, if there is one. A faulty chunk adds none.
bool handleLITE(IFF& iff, IFFChunk& chunk);
