/*
 * Starts effects through the effect manager and keeps their handles in numbered entries, so that
 * one number steers a group of up to four. An entry is placed once when it is added; after that
 * updateAll has to run for attached effects to follow the owner, for visibility to change and for
 * ended effects to be dropped. An entry's number is its index plus one. It is free as soon as none
 * of its effects is running, and calls with 0 or a number out of range find no effects and do
 * nothing.
 */
#include "SimVis/RenderAnim/EffectContainer.h"

#include "FX/FXManager.h"
#include "SimVis/Camera/Camera.h"
#include "SimVis/RenderAnim/RenderModel.h"
#include "SimVis/RenderModelVis.h"
#include "SimVis/View/SobViewState.h"
#include "Sob/Sob.h"
#include "Util/Text.h"

#include <algorithm>
#include <cstdlib>

namespace {

FXManager& fx() {
    return *FXManager::instance();
}

}  // namespace

EffectContainer::EffectContainer(const Sob& owner, const RenderModelInstance* instance, Filter filter)
    : m_owner(owner), m_instance(instance), m_filter(std::move(filter)) {}

EffectContainer::~EffectContainer() {
    for (EntryID id = 1; id <= m_entries.size(); ++id)
        stopEntry(id);
}

EffectContainer::EntryID EffectContainer::addEffect(std::string_view type, std::string_view attach, int count,
                                                    float scale, const matrix4& placement) {
    constexpr int kMostEffects = 4;
    // Only "relative" keeps the placement for later updates. For the root or a marker it serves
    // just the first setTransform below, and updateEntry replaces it before this call returns.
    Entry entry{.attached = !attach.empty(), .offset = strEqualNoCase(attach, "relative") ? placement : matrix4()};
    // A count of 9 starts four effects; a count of 0 or less starts none.
    for (int i = 0; i < std::min(count, kMostEffects) && !type.empty(); ++i) {
        const FXHandle effect = fx().startEffect(type);
        // The first failure ends the loop, but effects already started stay in the entry.
        if (!effect)
            break;
        fx().setTransform(effect, placement);
        fx().setScale(effect, scale);
        // Chosen anew for each effect, so a "random" group can spread over several markers.
        entry.effects.push_back({effect, chooseMarker(attach)});
    }
    // A null camera will do, because a new entry is Fixed and never asks for the growth. This also
    // drops effects that are already done, so the entry may be empty afterwards.
    updateEntry(entry, nullptr);
    if (entry.effects.empty())
        return 0;

    // An object out of sight gets no updates, so its ended effects are found here.
    EntryID id = 1;
    // isDone is true for an entry without effects too. With three entries of which the second is
    // done, this stops at 2 and the size stays 3; with none done it stops at 4 and the list grows
    // by one.
    while (id <= m_entries.size() && !isDone(id))
        ++id;
    m_entries.resize(std::max(id, m_entries.size()));
    m_entries[id - 1] = std::move(entry);
    return id;
}

// Returns a negative number for the root and for names not found, which makes updateEntry use the
// entry's offset. "random" is handled here and not by findMarker, which would pick among the
// joints as well.
int EffectContainer::chooseMarker(std::string_view attach) const {
    const RenderModel* model = m_instance ? m_instance->getModel() : nullptr;
    const auto is = [&](const char* word) { return strEqualNoCase(attach, word); };
    if (!model || is("") || is("root") || is("center") || is("centre") || is("relative"))
        return RenderModel::kNoMarker;
    if (!is("random"))
        return model->findMarker(attach);
    return model->getMarkers().empty() ? RenderModel::kNoMarker : std::rand() % int(model->getMarkers().size());
}

std::span<const EffectContainer::Effect> EffectContainer::effectsOf(EntryID id) const {
    return id >= 1 && id <= m_entries.size() ? m_entries[id - 1].effects : std::span<const Effect>();
}

void EffectContainer::release(EntryID id) {
    // A span that is not empty proves that the number is in range, so the index below is valid.
    if (!effectsOf(id).empty())
        m_entries[id - 1].effects.clear();
}

void EffectContainer::stopEntry(EntryID id) {
    for (const Effect& effect : effectsOf(id))
        fx().stopEffect(effect.handle);
    // The handles are given up here, so isDone turns true and the number is free at once, whatever
    // the manager still does with the effects.
    release(id);
}

void EffectContainer::destroyEntry(EntryID id) {
    for (const Effect& effect : effectsOf(id))
        fx().destroyEffect(effect.handle);
    release(id);
}

bool EffectContainer::isDone(EntryID id) const {
    return std::ranges::all_of(effectsOf(id), [](const Effect& effect) { return fx().isDone(effect.handle); });
}

void EffectContainer::setSizing(EntryID id, Sizing sizing, float size) {
    if (effectsOf(id).empty())
        return;
    m_entries[id - 1].sizing = sizing;
    // Negative sizes become 0, so a scale that follows the size does not fall below 1.
    m_entries[id - 1].size = std::max(size, 0.0f);
}

void EffectContainer::setScale(EntryID id, float scale) const {
    for (const Effect& effect : effectsOf(id))
        fx().setScale(effect.handle, scale);
}

void EffectContainer::setLength(EntryID id, float length) const {
    for (const Effect& effect : effectsOf(id))
        fx().setLength(effect.handle, length);
}

void EffectContainer::setChannelValue(EntryID id, float value) const {
    for (const Effect& effect : effectsOf(id))
        fx().setChannelValue(effect.handle, value);
}

void EffectContainer::setSensorsVisible(EntryID id, bool visible) const {
    for (const Effect& effect : effectsOf(id))
        fx().setSensorsVisible(effect.handle, visible);
}

void EffectContainer::updateAll(const Camera* camera, float dt) {
    // Without passing time nothing is moved, and ended effects keep their entries until a later
    // update.
    if (dt <= 0.0f)
        return;
    for (Entry& entry : m_entries)
        updateEntry(entry, camera);
}

void EffectContainer::updateEntry(Entry& entry, const Camera* camera) const {
    std::erase_if(entry.effects, [](const Effect& effect) { return fx().isDone(effect.handle); });
    for (const Effect& effect : entry.effects) {
        fx().setVisible(effect.handle, isOwnerVisible());
        if (!entry.attached)
            continue;
        // A marker of 0 or more was chosen only with an instance at hand, so m_instance is not
        // null when it is used.
        const matrix4 world = getSobRenderTransform(m_owner) *
                              (effect.marker < 0 ? entry.offset : m_instance->getMarkerMatrix(effect.marker));
        if (entry.sizing != Sizing::Fixed) {
            // A size of 0.5 draws at 1.5. This replaces the scale from addEffect or setScale at
            // each update, so those last only in Fixed entries.
            const float scale = 1.0f + growthOf(entry, camera, world.translation());
            fx().setScale(effect.handle, scale);
            fx().setLength(effect.handle, scale);
        }
        fx().setTransform(effect.handle, world);
    }
}

float EffectContainer::growthOf(const Entry& entry, const Camera* camera, const vector3& position) const {
    if (entry.sizing != Sizing::DepthTimesSize)
        return entry.sizing == Sizing::Nlips ? viewOf(m_owner).currentNlips : entry.size;
    // Depth is measured along the view direction: 200 ahead with a size of 0.01 gives 2, hence a
    // scale of 3. Behind the camera, or without one, the growth is 0.
    return camera ? std::max(dot(camera->getForward(), position - camera->getEyePosition()) * entry.size, 0.0f) : 0.0f;
}

bool EffectContainer::isOwnerVisible() const {
    // A filter takes the place of the local player's sight test and is not added to it. A hidden
    // owner hides its effects in either case.
    return !m_owner.isHidden() && (m_filter ? m_filter() : isSeenByLocalPlayer(m_owner));
}
