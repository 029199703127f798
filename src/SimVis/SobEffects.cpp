#include "SimVis/SobEffects.h"

#include "FX/FXManager.h"
#include "Ship/WeaponFire/WeaponFireStatic.h"
#include "Sim/Interpolator.h"
#include "SimVis/FxLodManager.h"
#include "SimVis/SimVis.h"
#include "SimVis/SobVis.h"
#include "Sob/Sob.h"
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
    const auto id = effects.addEffect(FxLodManager::instance()->getLodEffect(effect.effectName, position), where, 1, scale, placement);
    if (effect.nlips > 0.0f)
        effects.setSizing(id, sizing, effect.nlips);
    if (effect.inSensorsManager)
        effects.setSensorsVisible(id, true);
    return id;
}

}  // namespace

void playEventAnim(const Sob& sob, std::string_view name, std::string_view fallback, bool start) {
    if (!canShow(sob))
        return;
    SobVis& visual = *sob.getSobVis();
    if (!visual.hasAnimation(name))
        name = fallback;
    if (start)
        visual.startAnimation(name, Interpolator::getTime());
    else
        visual.stopAnimation(name);
}

EffectContainer::EntryID attachRootEffect(const Sob& sob, const WeaponFireEffect& effect) {
    if (!canShow(sob))
        return 0;
    return attach(sob, effect, "root", 1.0f, matrix4::fromMatrix3(sob.getOrientation(), sob.getPosition()),
                  sob.getPosition(), EffectContainer::Sizing::Nlips);
}

void attachRelativeEffect(const Sob& target, const WeaponFireEffect& effect, const vector3& position,
                          const vector3& direction, float scale) {
    if (!canShow(target))
        return;
    const matrix3& frame = target.getOrientation();
    const matrix4 placement = matrix4::fromMatrix3(orientationFromHeading(frame.toLocal(direction).normalized()),
                                                   frame.toLocal(position - target.getPosition()));
    attach(target, effect, "relative", (effect.nlips + 1.0f) * clampRef(scale, effect.minScale, effect.maxScale), placement,
           position, EffectContainer::Sizing::DepthTimesSize);
}

void spawnEffectAt(std::string_view name, const vector3& position, const vector3& direction) {
    if (!SimVis::isDrawing())
        return;
    name = FxLodManager::instance()->getLodEffect(name, position);
    if (!name.empty() && shouldCreateEffect(name, position))
        startStretchedEffect(position, position + direction.normalized(), name);
}

FXHandle startStretchedEffect(const vector3& from, const vector3& to, std::string_view name) {
    FXManager& fx = *FXManager::instance();
    const vector3 span = from == to ? vector3::unitY() : to - from;
    const FXHandle effect = fx.startEffect(name);
    fx.setTransform(effect, matrix4::fromMatrix3(orientationFromHeading(span.normalized()), from));
    fx.setLength(effect, span.length());
    return effect;
}
