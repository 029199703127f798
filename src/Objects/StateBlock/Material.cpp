/*
 * Copies and edits the layers of single materials, and keeps one set of values that all materials
 * share: the modifiers, their suspend switch, the override and the stats. processModifiers() runs
 * a material through the shared list unless it is suspended, and resetSharedState() restores the
 * starting values.
 */
#include "Objects/StateBlock/Material.h"

#include "Objects/StateBlock/Modifier.h"

#include <algorithm>
#include <utility>

namespace {

// The initial values here are what resetSharedState() restores, so a new shared value needs its
// default here.
struct SharedState {
    // Not owned: removing or clearing entries deletes no modifier.
    std::vector<Modifier*> modifiers;
    bool suspended = false;
    unsigned overrideValue = Material::kNoOverride;
    int stats = 0;
};

SharedState s_shared;

}  // namespace

Material& Material::operator=(const Material& other) {
    // Without this, clearLayers() would empty the very list that is about to be copied.
    if (this == &other)
        return *this;
    m_surface = other.m_surface;
    clearLayers();
    for (const CorePtr<Layer>& layer : other.m_layers) {
        // A new layer receives the contents, so later changes to a layer of the copy don't reach
        // the source. The texture pointer is copied without taking a reference.
        addLayer(Layer::create());
        *m_layers.back() = *layer;
    }
    return *this;
}

void Material::clear() {
    m_surface = {};
    clearLayers();
}

CorePtr<Layer> Material::remLayer(const Layer* layer) {
    const auto found = std::ranges::find(m_layers, layer, &CorePtr<Layer>::get);
    if (found == m_layers.end())
        return nullptr;
    // Moved out before the erase, so the layer outlives its place in the list. delLayer() drops
    // this result and with it the material's reference.
    CorePtr<Layer> removed = std::move(*found);
    m_layers.erase(found);
    return removed;
}

void Material::setBlend(BlendFactor source, BlendFactor dest) {
    m_surface.sourceBlend = source;
    m_surface.destBlend = dest;
}

bool Material::addModifier(Modifier* modifier) {
    // Duplicates are kept: a modifier added twice runs twice, and remModifier() takes out only the
    // first entry.
    s_shared.modifiers.push_back(modifier);
    return true;
}

bool Material::remModifier(Modifier* modifier) {
    const auto found = std::ranges::find(s_shared.modifiers, modifier);
    if (found == s_shared.modifiers.end())
        return false;
    s_shared.modifiers.erase(found);
    return true;
}

bool Material::clearModifiers() {
    s_shared.modifiers.clear();
    return true;
}

int Material::getNumModifiers() {
    return static_cast<int>(s_shared.modifiers.size());
}

bool Material::suspendModifiers(bool suspend) {
    // Handing back the old setting lets nested callers restore it: suspend with true, then pass
    // the returned value when done.
    return std::exchange(s_shared.suspended, suspend);
}

bool Material::processModifiers(Material* material, unsigned* flags) {
    if (!s_shared.suspended) {
        // modify() must not add or remove modifiers, since that would invalidate this loop's
        // iterators. Each one gets the same `flags` pointer, so later ones see what earlier ones
        // wrote.
        for (Modifier* modifier : s_shared.modifiers)
            modifier->modify(material, flags);
    }
    return true;
}

unsigned Material::setOverride(unsigned value) {
    return std::exchange(s_shared.overrideValue, value);
}

unsigned Material::getOverride() {
    return s_shared.overrideValue;
}

void Material::setStats(int value) {
    s_shared.stats = value;
}

int Material::getStats() {
    return s_shared.stats;
}

void Material::resetSharedState() {
    s_shared = {};
}
