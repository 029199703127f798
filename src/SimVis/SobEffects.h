// How the simulation asks for something to be shown on an object. None of it changes play, and an object without a
// visual, or a game that is not being drawn, shows nothing.
#pragma once

#include "FX/FXHandle.h"
#include "SimVis/RenderAnim/EffectContainer.h"

class Sob;
struct WeaponFireEffect;

/// Starts or stops the animation `name` of the object's model, or `fallback` when the model has none of that name.
void playEventAnim(const Sob& sob, std::string_view name, std::string_view fallback, bool start = true);

/// The effect goes with the object, and the sound plays where it is now.
EffectContainer::EntryID attachRootEffect(const Sob& sob, const WeaponFireEffect& effect);
/// The same at a place on the object, given in world space. The scale is kept within the effect's limits.
void attachRelativeEffect(const Sob& target, const WeaponFireEffect& effect, const vector3& position,
                          const vector3& direction, float scale = 1.0f);

/// A free effect, unless it is short and far from the camera.
void spawnEffectAt(std::string_view name, const vector3& position, const vector3& direction);
FXHandle startStretchedEffect(const vector3& from, const vector3& to, std::string_view name);
