/*
 * Turns what happens to a shot into sounds and into effects on the objects concerned. Most
 * functions take the WeaponFireEffect of one moment from the shot's WeaponFireStatic, then go
 * through attach() to add an entry to the EffectContainer of an object's visual. The entry that
 * forms the body of a shot is remembered by its id in the shot's WeaponFireVis. The calls that
 * stop it, stretch it or scale it look the id up there, so they need a shot that has a visual and
 * come after attachRootEffect() or attachCentreEffect(). Free-standing effects go to the FXManager
 * instead, and scars to the visual's own list.
 */
#include "SimVis/ShotEffects.h"

#include "BattleScar/BattleScarManager.h"
#include "FX/FXManager.h"
#include "Rules/Subsystems/SubSystem.h"
#include "Ship/Ship.h"
#include "Ship/WeaponFire/WeaponFire.h"
#include "Ship/WeaponFire/WeaponFireStatic.h"
#include "Sim/Universe.h"
#include "SimVis/Engines/ShipEngineTrails.h"
#include "SimVis/FxLodManager.h"
#include "SimVis/RenderAnim/EffectContainer.h"
#include "SimVis/RenderModelVis.h"
#include "SimVis/SimVis.h"
#include "SimVis/View/Viewer.h"
#include "SimVis/WeaponFireVis.h"
#include "Sob/Sob.h"
#include "Sob/SobVis.h"
#include "Sob/SobWithMesh.h"
#include "Sound/PatchHandle.h"
#include "Sound/SoundManager.h"

namespace {

// Some kinds of object have no visual, so this has to hold before attach(), which uses the visual
// without a check.
bool canShow(const Sob& sob) {
    return SimVis::isDrawing() && sob.getSobVis();
}

// Needs no visual of any object, only a place in the world, which is why it tests for drawing by
// itself.
void playSound(const WeaponFireEffect& effect, const vector3& position) {
    if (effect.sound != SoundPatchID::None && SimVis::isDrawing())
        if (const PatchHandle& patch = soundPatch(effect.sound))
            SoundManager::instance()->play3D(patch, position);
}

// `position` is in world space and serves only to choose the level of detail. `placement` is what
// the entry is given, and its frame goes with `where`: "relative" gets the object's own frame,
// "root" and "center" get the world's.
EffectContainer::EntryID attach(const Sob& sob, const WeaponFireEffect& effect, const char* where, float scale,
                                const matrix4& placement, const vector3& position) {
    EffectContainer& effects = sob.getSobVis()->getEffectContainer();
    const auto id = effects.addEffect(FxLodManager::instance()->getLodEffect(effect.effectName, position), where, 1,
                                      scale, placement);
    if (effect.inSensorsManager)
        effects.setSensorsVisible(id, true);
    return id;
}

/// At a place on the object, given in world space. `size` makes the effect grow with its depth in the view.
void attachRelativeEffect(const Sob& target, const WeaponFireEffect& effect, float scale, float size,
                          const vector3& position, const vector3& direction) {
    // Comes before the test for a visual, so a target that has none is still heard.
    playSound(effect, position);
    if (!canShow(target))
        return;
    const matrix3& frame = target.getOrientation();
    // Turns the world's place and heading into the target's frame. For an unrotated target at
    // (100, 0, 0), a hit at (110, 0, 0) is placed at (10, 0, 0).
    const matrix4 placement = matrix4::fromMatrix3(orientationFromHeading(frame.toLocal(direction).normalized()),
                                                   frame.toLocal(position - target.getPosition()));
    // A size of 0 leaves the scale as it is, while a size of 0.5 with a scale of 2 gives 3. The
    // size is then also handed to the sizing below, but only when it is positive.
    const auto id = attach(target, effect, "relative", (size + 1.0f) * scale, placement, position);
    if (size > 0.0f)
        target.getSobVis()->getEffectContainer().setSizing(id, EffectContainer::Sizing::DepthTimesSize, size);
}

// The cast is unchecked: the static of a WeaponFire has to be a WeaponFireStatic.
const WeaponFireEffect& effectOf(const WeaponFire& shot, WeaponFireMoment moment) {
    return static_cast<const WeaponFireStatic&>(shot.getSobStatic()).getEffect(moment);
}

EffectContainer& effectsOf(const WeaponFire& shot) {
    return shot.getSobVis()->getEffectContainer();
}

// The cast rests on SimVis::createVisual(), which makes a WeaponFireVis for objects of the type
// WeaponFire. The visual must exist.
WeaponFireVis& visualOf(const WeaponFire& shot) {
    return static_cast<WeaponFireVis&>(*shot.getSobVis());
}

}  // namespace

void showFireEffect(const WeaponFireStatic& look, Sob& shooter, const vector3& position, const vector3& direction) {
    const WeaponFireEffect& flash = look.getEffect(WeaponFireMoment::Fire);
    attachRelativeEffect(shooter, flash, 1.0f, flash.nlips, position, direction);
}

void attachRootEffect(WeaponFire& shot) {
    const WeaponFireEffect& body = effectOf(shot, WeaponFireMoment::Bullet);
    playSound(body, shot.getPosition());
    if (!canShow(shot))
        return;
    const auto id = attach(shot, body, "root", 1.0f, matrix4::fromMatrix3(shot.getOrientation(), shot.getPosition()),
                           shot.getPosition());
    if (body.nlips > 0.0f)
        effectsOf(shot).setSizing(id, EffectContainer::Sizing::Nlips);
    // Replaces the id held before, so an entry attached earlier can no longer be reached through
    // the shot.
    visualOf(shot).setShotEffect(static_cast<std::uint32_t>(id));
}

// Unlike attachRootEffect(), this plays no sound and leaves the entry's sizing alone, whatever the
// effect's nlips.
void attachCentreEffect(WeaponFire& shot) {
    if (canShow(shot)) {
        visualOf(shot).setShotEffect(static_cast<std::uint32_t>(
            attach(shot, effectOf(shot, WeaponFireMoment::Bullet), "center", 1.0f,
                   matrix4::fromMatrix3(shot.getOrientation(), shot.getPosition()), shot.getPosition())));
    }
}

// The id is read to destroy the entry and cleared only afterwards, so that later calls do not name
// the old entry.
void stopShotEffect(WeaponFire& shot) {
    effectsOf(shot).destroyEntry(visualOf(shot).getShotEffect());
    visualOf(shot).setShotEffect(0);
}

void setBeamLength(WeaponFire& beam, float length, float fade) {
    effectsOf(beam).setLength(visualOf(beam).getShotEffect(), length);
    effectsOf(beam).setChannelValue(visualOf(beam).getShotEffect(), fade);
}

// The radius replaces the scale of 1 that the entry was attached with, so a radius of 50 draws the
// effect at 50 times its own size.
void setBurstRadius(WeaponFire& burst, float radius) {
    effectsOf(burst).setScale(visualOf(burst).getShotEffect(), radius);
}

void attachDamageEffect(const WeaponFireStatic& look, Sob& target, float damage, const vector3& position,
                        const vector3& direction) {
    // A glancing shot takes its look from its own entry, but grows like a hit.
    const WeaponFireEffect& hit = look.getEffect(WeaponFireMoment::Hit);
    // The damage itself is the scale, held within the effect's limits: 30 points with limits of 1
    // and 5 give 5, and an nlips of 0.5 then makes that 7.5 in attachRelativeEffect().
    if (damage > 0.0f)
        attachRelativeEffect(target, hit, clampRef(damage, hit.minScale, hit.maxScale), hit.nlips, position, direction);
    else
        attachRelativeEffect(target, look.getEffect(WeaponFireMoment::NoPenetrate), 1.0f, hit.nlips, position,
                             direction);
}

void attachImpactEffect(const WeaponFire& shot, Sob& target, const vector3& position, const vector3& direction) {
    const WeaponFireEffect& through = effectOf(shot, WeaponFireMoment::BlowThrough);
    attachRelativeEffect(target, through, 1.0f, through.nlips, position, direction);
}

void spawnEffectAt(std::string_view effect, const vector3& position, const vector3& direction) {
    if (!SimVis::isDrawing())
        return;
    // The level of detail may leave no effect at all, which shows as an empty name. The test that
    // follows is made with the chosen name, not the one passed in.
    effect = FxLodManager::instance()->getLodEffect(effect, position);
    if (!effect.empty() && shouldCreateEffect(effect, position))
        startStretchedEffect(effect, position, position + direction.normalized());
}

void startStretchedEffect(std::string_view effect, const vector3& from, const vector3& to) {
    FXManager& fx = *FXManager::instance();
    // Two equal points give no heading to turn the effect to, so it then points along y with a
    // length of 1.
    const vector3 span = from == to ? vector3::unitY() : to - from;
    const FXHandle started = fx.startEffect(effect);
    fx.setTransform(started, matrix4::fromMatrix3(orientationFromHeading(span.normalized()), from));
    fx.setLength(started, span.length());
}

void showEngineTrails(Sob& sob, bool show) {
    using enum ShipEngineTrails::State;
    Viewer* viewer = Viewer::instance();
    if (const SobWithMesh* mesh = sob.asSobWithMesh(); mesh && viewer)
        viewer->makeEngineTrails(*mesh).setState(show ? Automatic : Off);
}

void addBattleScar(const WeaponFireStatic& look, const Sob& shot, Sob& target, const vector3& point,
                   const vector3& normal, float damage) {
    const BattleScarManager* scars = BattleScarManager::instance();
    if (!scars || !scars->isEnabled() || !BattleScarManager::areScarsAllowed() || look.scarType.empty())
        return;
    const matrix3& heading = shot.getOrientation();
    const ScarHit hit{point, {heading.right().z, heading.up().z, heading.forward().z}, normal, damage};
    const float time = Universe::instance().getTotalTime();
    // Objects without a RenderModelVis are passed over. The others share one hit and one time, so
    // the marks on a ship and its subsystems agree.
    const auto scar = [&](Sob& sob) {
        if (RenderModelVis* visual = sob.getRenderModelVis())
            visual->getScars().addScar(look.scarType, hit, time, &look);
    };
    scar(target);
    if (Ship* ship = target.asShip()) {
        for (SubSystem* subsystem : ship->getSubSystems())
            scar(*subsystem);
    }
}
