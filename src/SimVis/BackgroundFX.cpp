/*
 * Keeps a table of running effects and, whenever the camera command calls update, puts each live
 * one back at its own offset from the eye. An effect starts hidden in addEffect and is first shown
 * by update, which also frees the entries of effects that are done. Ids are positions in the table
 * plus one, and find turns them back into entries for stopEffect and destroyEffect.
 */
#include "SimVis/BackgroundFX.h"

#include "FX/FXManager.h"
#include "SimVis/Camera/Camera.h"

#include <algorithm>
#include <memory>

namespace {

/// Of the far plane's distance.
constexpr float kDistanceShare = 0.75f;

std::unique_ptr<BackgroundFX> s_instance;

FXManager& fx() {
    return *FXManager::instance();
}

}  // namespace

BackgroundFX* BackgroundFX::instance() {
    return s_instance.get();
}

bool BackgroundFX::startModule() {
    if (s_instance)
        return false;
    s_instance = std::make_unique<BackgroundFX>();
    if (CameraCommand* command = CameraCommand::instance())
        command->addExtUpdate(*s_instance);
    return true;
}

bool BackgroundFX::stopModule() {
    // The camera command holds a bare pointer to the instance, so it must let go before the
    // instance is destroyed.
    if (CameraCommand* command = CameraCommand::instance(); command && s_instance)
        command->removeExtUpdate(*s_instance);
    s_instance.reset();
    return true;
}

int BackgroundFX::addEffect(std::string_view effectName, const vector3& direction, const matrix3& orientation,
                            float scale) {
    const FXHandle effect = fx().startSensorsEffect(effectName);
    if (!effect)
        return 0;
    // Takes the first free entry, so ids come round again: with 1 to 3 in use and 2 freed, the
    // next effect gets index 1 and id 2.
    auto entry = std::ranges::find(m_entries, false, &Entry::inUse);
    if (entry == m_entries.end())
        entry = m_entries.insert(entry, Entry{});
    *entry = {effect, direction.normalized(), orientation, true};
    fx().setVisible(effect, false);  // until it has been placed
    fx().setScale(effect, scale);
    fx().setTransform(effect, matrix4::fromTranslation(direction));
    return static_cast<int>(entry - m_entries.begin()) + 1;
}

BackgroundFX::Entry* BackgroundFX::find(int id) {
    if (id <= 0 || id > std::ssize(m_entries) || !m_entries[id - 1].inUse)
        return nullptr;
    return &m_entries[id - 1];
}

void BackgroundFX::stopEffect(int id) {
    if (Entry* entry = find(id)) {
        fx().stopEffect(entry->effect);
        entry->inUse = false;
    }
}

void BackgroundFX::destroyEffect(int id) {
    if (Entry* entry = find(id)) {
        fx().destroyEffect(entry->effect);
        entry->inUse = false;
    }
}

void BackgroundFX::update(const Camera& camera) {
    const vector3& eye = camera.getEyePosition();
    // A far plane at 900000 puts the effects 675000 from the eye.
    const float away = kDistanceShare * camera.getFarPlane();
    for (Entry& entry : m_entries) {
        if (!entry.inUse || fx().isDone(entry.effect)) {
            entry = {};
            continue;
        }
        fx().setTransform(entry.effect, matrix4::fromMatrix3(entry.orientation, eye + entry.direction * away));
        fx().setVisible(entry.effect, true);
        fx().reapplyDynamics(entry.effect);
    }
}
