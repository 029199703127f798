/*
 * Keeps a scar's mesh entries, and the effects riding on them, in step with the object that owns
 * them. Entries are held by unique_ptr, and destroying one ends its effects. setTransform drops
 * finished effects and moves the rest, while refreshMeshes drops entries whose piece no longer
 * links. Adding or removing entries leaves the triangle count alone, so recountTriangles or
 * refreshMeshes has to follow.
 */
#include "BattleScar/ScarObject.h"

#include "BattleScar/Decal/DecalObj.h"
#include "BattleScar/Decal/VertexPool.h"
#include "FX/FXManager.h"

#include <algorithm>
#include <limits>

ScarMeshEntry::ScarMeshEntry() = default;

ScarMeshEntry::~ScarMeshEntry() {
    if (FXManager* fx = FXManager::instance()) {
        for (const ScarEffectEntry& entry : effects)
            fx->destroyEffect(entry.effect);
    }
}

// Measures to the sphere centres and ignores w. With no spheres the result is the largest float,
// so a test for nearness fails.
float ScarMeshEntry::closestSphereDistanceSquared(const vector3& point) const {
    float closest = std::numeric_limits<float>::max();
    for (const vector4& sphere : spheres)
        closest = std::min(closest, (sphere.xyz() - point).lengthSq());
    return closest;
}

BattleScarManager::Object::~Object() = default;

void BattleScarManager::Object::setTransform(const matrix4& transform) {
    m_transform = transform;
    if (!m_mayHaveEffects)
        return;
    FXManager* fx = FXManager::instance();
    bool anyLeft = false;
    for (const auto& entry : m_meshes) {
        // Finished effects go before the rest are moved; without an FX manager all of them go.
        // Once none is left the flag drops, and later calls just store the transform.
        std::erase_if(entry->effects, [&](const ScarEffectEntry& effect) { return !fx || fx->isDone(effect.effect); });
        for (const ScarEffectEntry& effect : entry->effects)
            fx->setTransform(effect.effect, m_transform * effect.local);
        anyLeft = anyLeft || !entry->effects.empty();
    }
    m_mayHaveEffects = anyLeft;
}

void BattleScarManager::Object::setEffectsVisible(bool visible) {
    if (FXManager* fx = FXManager::instance()) {
        for (const auto& entry : m_meshes) {
            for (const ScarEffectEntry& effect : entry->effects)
                fx->setVisible(effect.effect, visible);
        }
    }
    m_effectsVisible = visible;
}

bool BattleScarManager::Object::refreshMeshes() {
    // Erasing comes first, so that the count and m_hasMeshes describe the entries that remain.
    std::erase_if(m_meshes, [](const auto& entry) { return !entry->piece || !entry->piece->relink(); });
    recountTriangles();
    m_hasMeshes = !m_meshes.empty();
    return m_hasMeshes;
}

void BattleScarManager::Object::clearEffects() {
    FXManager* fx = FXManager::instance();
    for (const auto& entry : m_meshes) {
        if (fx) {
            for (const ScarEffectEntry& effect : entry->effects)
                fx->destroyEffect(effect.effect);
        }
        entry->effects.clear();
    }
}

// The reference outlives growth of m_meshes, since the vector moves pointers and not entries.
// addMeshEntryCopy can therefore copy an entry of this same object.
ScarMeshEntry& BattleScarManager::Object::addMeshEntry() {
    return *m_meshes.emplace_back(std::make_unique<ScarMeshEntry>());
}

ScarMeshEntry& BattleScarManager::Object::addMeshEntryCopy(const ScarMeshEntry& entry) {
    ScarMeshEntry& copy = addMeshEntry();
    copy.kind = entry.kind;
    copy.spheres = entry.spheres;
    copy.effects = entry.effects;
    if (!copy.effects.empty())
        noteEffectStarted();
    if (entry.piece) {
        // The copy gets a piece of its own from the pool, then takes over the contents.
        copy.piece = BattleScarManager::instance()->getVertexPool().createDecal();
        *copy.piece = *entry.piece;
    }
    return copy;
}

// Null is ignored, so the result of takeLastMeshEntry can be passed straight on, even from an
// empty scar.
void BattleScarManager::Object::appendMeshEntry(std::unique_ptr<ScarMeshEntry> entry) {
    if (!entry)
        return;
    if (!entry->effects.empty())
        noteEffectStarted();
    m_meshes.push_back(std::move(entry));
}

void BattleScarManager::Object::removeFirstMeshEntry() {
    if (!m_meshes.empty())
        m_meshes.erase(m_meshes.begin());
}

void BattleScarManager::Object::removeLastMeshEntry() {
    if (!m_meshes.empty())
        m_meshes.pop_back();
}

// Ownership passes to the caller, so the entry's effects run on, where removeLastMeshEntry would
// end them.
std::unique_ptr<ScarMeshEntry> BattleScarManager::Object::takeLastMeshEntry() {
    if (m_meshes.empty())
        return nullptr;
    std::unique_ptr<ScarMeshEntry> last = std::move(m_meshes.back());
    m_meshes.pop_back();
    return last;
}

void BattleScarManager::Object::recountTriangles() {
    m_triangleCount = 0;
    for (const auto& entry : m_meshes)
        m_triangleCount += entry->piece ? entry->piece->getTriangleCount() : 0;
}
