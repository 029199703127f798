#include "SimVis/ShotEffects.h"

#include "FX/FXManager.h"
#include "Ship/WeaponFire/WeaponFire.h"
#include "Ship/WeaponFire/WeaponFireStatic.h"
#include "SimVis/Engines/ShipEngineTrails.h"
#include "SimVis/FxLodManager.h"
#include "SimVis/RenderAnim/EffectContainer.h"
#include "SimVis/SimVis.h"
#include "SimVis/SobVis.h"
#include "Sob/Sob.h"
#include "Sob/SobWithMesh.h"
#include "Sound/SoundManager.h"

namespace {

bool canShow(const Sob& sob) {
    return SimVis::isDrawing() && sob.getSobVis();
}

EffectContainer::EntryID attach(const Sob& sob, const WeaponFireEffect& effect, const char* where, float scale,
                                const matrix4& placement, const vector3& position, EffectContainer::Sizing sizing) {
    if (effect.sound)
        SoundManager::instance()->play3D(effect.sound, position);
    EffectContainer& effects = sob.getSobVis()->getEffectContainer();
    const auto id = effects.addEffect(FxLodManager::instance()->getLodEffect(effect.effectName, position), where, 1,
                                      scale, placement);
    if (effect.nlips > 0.0f)
        effects.setSizing(id, sizing, effect.nlips);
    if (effect.inSensorsManager)
        effects.setSensorsVisible(id, true);
    return id;
}

/// At a place on the object, given in world space.
void attachRelativeEffect(const Sob& target, const WeaponFireEffect& effect, float scale, const vector3& position,
                          const vector3& direction) {
    if (!canShow(target))
        return;
    const matrix3& frame = target.getOrientation();
    const matrix4 placement = matrix4::fromMatrix3(orientationFromHeading(frame.toLocal(direction).normalized()),
                                                   frame.toLocal(position - target.getPosition()));
    attach(target, effect, "relative", (effect.nlips + 1.0f) * scale, placement, position,
           EffectContainer::Sizing::DepthTimesSize);
}

const WeaponFireEffect& effectOf(const WeaponFire& shot, WeaponFireMoment moment) {
    return static_cast<const WeaponFireStatic&>(shot.getSobStatic()).getEffect(moment);
}

/// A shot's own effect is the first that it is given.
constexpr EffectContainer::EntryID kBody = 1;

EffectContainer& effectsOf(const WeaponFire& shot) {
    return shot.getSobVis()->getEffectContainer();
}

}  // namespace

void showFireEffect(const WeaponFireStatic& look, Sob& shooter, const vector3& position, const vector3& direction) {
    attachRelativeEffect(shooter, look.getEffect(WeaponFireMoment::Fire), 1.0f, position, direction);
}

void attachRootEffect(WeaponFire& shot) {
    if (canShow(shot)) {
        attach(shot, effectOf(shot, WeaponFireMoment::Bullet), "root", 1.0f,
               matrix4::fromMatrix3(shot.getOrientation(), shot.getPosition()), shot.getPosition(),
               EffectContainer::Sizing::Nlips);
    }
}

void attachCentreEffect(WeaponFire& shot) {
    attachRootEffect(shot);
    effectsOf(shot).setSizing(kBody, EffectContainer::Sizing::Fixed);
}

void stopShotEffect(WeaponFire& shot) {
    effectsOf(shot).destroyEntry(kBody);
}

void setBeamLength(WeaponFire& beam, float length, float fade) {
    effectsOf(beam).setLength(kBody, length);
    effectsOf(beam).setChannelValue(kBody, fade);
}

void setBurstRadius(WeaponFire& burst, float radius) {
    effectsOf(burst).setScale(kBody, radius);
}

void attachDamageEffect(const WeaponFireStatic& look, Sob& target, float damage, const vector3& position,
                        const vector3& direction) {
    const WeaponFireEffect& hit = look.getEffect(WeaponFireMoment::Hit);
    if (damage > 0.0f)
        attachRelativeEffect(target, hit, clampRef(damage, hit.minScale, hit.maxScale), position, direction);
    else
        attachRelativeEffect(target, look.getEffect(WeaponFireMoment::NoPenetrate), 1.0f, position, direction);
}

void attachImpactEffect(const WeaponFire& shot, Sob& target, const vector3& position, const vector3& direction) {
    attachRelativeEffect(target, effectOf(shot, WeaponFireMoment::BlowThrough), 1.0f, position, direction);
}

void spawnEffectAt(std::string_view effect, const vector3& position, const vector3& direction) {
    if (!SimVis::isDrawing())
        return;
    effect = FxLodManager::instance()->getLodEffect(effect, position);
    if (!effect.empty() && shouldCreateEffect(effect, position))
        startStretchedEffect(effect, position, position + direction.normalized());
}

void startStretchedEffect(std::string_view effect, const vector3& from, const vector3& to) {
    FXManager& fx = *FXManager::instance();
    const vector3 span = from == to ? vector3::unitY() : to - from;
    const FXHandle started = fx.startEffect(effect);
    fx.setTransform(started, matrix4::fromMatrix3(orientationFromHeading(span.normalized()), from));
    fx.setLength(started, span.length());
}

void showEngineTrails(Sob& sob, bool show) {
    using enum ShipEngineTrails::State;
    if (const SobWithMesh* mesh = sob.asSobWithMesh(); mesh && mesh->getEngineTrails())
        mesh->getEngineTrails()->setState(show ? Automatic : Off);
}
