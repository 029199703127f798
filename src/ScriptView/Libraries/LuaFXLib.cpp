/*
 * Gives mission scripts the "luafx" functions and keeps the numbered list of effects that they
 * start. Playing an effect first finds its place by name, then starts it through spawn(), sets its
 * transform and size, and last files the handle in s_effects, so only an effect that has started
 * gets a number. Effects on the sky take another path: BackgroundFX hands out their numbers, which
 * are never entered in s_effects, so the two kinds must not be mixed. The list exists from
 * startModule() to stopModule(), and throughout the library 0 stands for "no effect".
 */
#include "ScriptView/Libraries/LuaFXLib.h"

#include "FX/FXManager.h"
#include "ScriptAPI/ScriptLookup.h"
#include "ScriptAPI/Vorn.h"
#include "Scriptory/LuaLibrary.h"
#include "Ship/Ship.h"
#include "Sim/SOBGroup.h"
#include "Sim/SOBGroupManager.h"
#include "Sim/Universe.h"
#include "SimVis/BackgroundFX.h"
#include "SimVis/FxLodManager.h"
#include "SimVis/View/Interpolator.h"
#include "Sob/SobVis.h"
#include "Sob/Volume.h"
#include "Squadron/Squadron.h"

#include <optional>
#include <vector>

namespace {

using Name = const char*;

/// A script's number is the position in the list plus one. Entries stay when their effects end.
std::optional<std::vector<FXHandle>> s_effects;

// The size is read after the push, so the first effect gets 1 and the third gets 3. While the list
// does not exist the result is 0 even for an effect that has started: it plays, but no script can
// name it.
int rememberEffect(FXHandle effect) {
    if (!effect || !s_effects)
        return 0;
    s_effects->push_back(effect);
    return static_cast<int>(s_effects->size());
}

// Undoes the shift made by rememberEffect(): with three entries, 3 reads index 2, while 0, -1 and
// 4 give the null handle. The range is checked before the subtraction, because 0 minus 1 would
// wrap round to a huge index. A handle found here may belong to an effect that has already ended.
FXHandle recallEffect(int number) {
    if (!s_effects || number < 1 || static_cast<std::size_t>(number) > s_effects->size())
        return {};
    return (*s_effects)[static_cast<std::size_t>(number) - 1];
}

// May be null, so callers test it first. The exception is code that already holds a handle from
// spawn(), since that handle can only have come from a manager.
FXManager* effects() {
    return FXManager::instance();
}

/// Starts an effect with no owner; the null handle when it cannot. A name that no definition has is traced where the
/// script asked for it; what stands in for it plays all the same.
FXHandle spawn(Name effect, Caller caller) {
    // With no manager the name counts as defined. The failure is then reported once, by the second
    // trace, and the missing manager is not mistaken for a missing definition.
    const bool defined = !effects() || effects()->isDefinedType(effect);
    if (!defined)
        caller.trace("could not load effect (%s)", effect);
    const FXHandle handle = effects() ? effects()->startEffect(effect) : FXHandle{};
    // An undefined name has been traced above already, so one call writes at most one line.
    if (!handle && defined)
        caller.trace("could not spawn effect (%s)", effect);
    return handle;
}

/// A volume's placement, or else a group's: the orientation of a lone squadron and the mean position.
std::optional<matrix4> placementOf(Name target) {
    // Volumes are looked up first, so a volume hides a group of the same name.
    if (const Volume* volume = Vorn::findVolumeByName(target))
        return matrix4::fromMatrix3(volume->getOrientation(), volume->getPosition());
    if (const SOBGroup* group = Universe::instance().getSOBGroupManager().find(target))
        return matrix4::fromMatrix3(group->getOrientation(), group->getAveragePosition());
    return std::nullopt;
}

int FX_PlayEffect(Name effect, Name target, float scale) {
    const Caller caller;
    // The place is settled before anything is started, so a wrong target name leaves no effect
    // running without a position.
    const std::optional<matrix4> placement = placementOf(target);
    if (!placement) {
        caller.trace("could not find object to spawn effect from (%s)", target);
        return 0;
    }
    const FXHandle handle = spawn(effect, caller);
    if (!handle)
        return 0;
    // No null test is needed on the manager here: a handle that is not null proves that it exists.
    effects()->setTransform(handle, *placement);
    effects()->setScale(handle, scale);
    return rememberEffect(handle);
}

int FX_PlayEffectBetweenPoints(Name effect, Name from, Name to, float scale) {
    const Caller caller;
    // Both ends must be volumes. Unlike FX_PlayEffect, this does not fall back to a group of that
    // name.
    const Volume* start = Vorn::findVolumeByName(from);
    if (!start) {
        caller.trace("could not find object to spawn effect from (%s)", from);
        return 0;
    }
    const Volume* end = Vorn::findVolumeByName(to);
    if (!end) {
        caller.trace("could not find object to spawn effect to (%s)", to);
        return 0;
    }
    const FXHandle handle = spawn(effect, caller);
    if (!handle)
        return 0;
    // From (0, 0, 100) to (0, 0, 600) the span is (0, 0, 500), the length 500 and the heading (0,
    // 0, 1). The effect sits at the start volume and reaches the end by its length.
    const vector3 span = end->getPosition() - start->getPosition();
    const float length = span.length();
    // Two volumes at one spot have no heading, and dividing by their distance would divide by
    // zero. The effect then takes the start volume's orientation and a length of 0.
    const matrix3 orientation =
        length > 0.0f ? orientationFromHeading(span * (1.0f / length)) : start->getOrientation();
    effects()->setTransform(handle, matrix4::fromMatrix3(orientation, start->getPosition()));
    effects()->setLength(handle, length);
    effects()->setScale(handle, scale);
    return rememberEffect(handle);
}

// A number that names nothing is passed on as the null handle. The entry is not removed, since
// that would shift the numbers of all later effects.
void FX_StopEffect(int number) {
    if (effects())
        effects()->destroyEffect(recallEffect(number));
}

void FX_Flush() {
    if (!effects())
        return;
    // The list of numbers is left alone: after three effects and a flush, the next one is number
    // 4, and 1 to 3 still give their old handles.
    effects()->releaseUnusedResources();
    effects()->flush();
}

void FX_FlushLod() {
    if (FxLodManager* lod = FxLodManager::instance())
        lod->flush();
}

void FX_Lights(int level) {
    if (effects())
        effects()->setLightLevel(level);
}

/// Effects on the sky lie in a direction; a point at the origin looks straight ahead.
vector3 directionOf(const vector3& position) {
    // Only the direction survives, not the distance: (0, 300, 400) has length 500 and becomes (0,
    // 0.6, 0.8). The zero test comes first because a vector without length cannot be normalised.
    return position.lengthSq() > 0.0f ? position.normalized() : vector3(0.0f, 0.0f, 1.0f);
}

int FX_PlayEffectOnBackground(Name effect, const vector3& position, float scale) {
    BackgroundFX* background = BackgroundFX::instance();
    // The number returned is BackgroundFX's own and is of use only to the two functions that end
    // effects on the sky.
    return background ? background->addEffect(effect, directionOf(position), matrix3::identity(), scale) : 0;
}

int FX_PlayEffectOnBackgroundVolume(Name effect, Name volume, float scale) {
    const Volume* found = Vorn::findVolumeByName(volume);
    if (!found) {
        Caller().trace("could not find object to spawn effect from (%s)", volume);
        return 0;
    }
    BackgroundFX* background = BackgroundFX::instance();
    // The volume's orientation turns the effect as well, where the version that takes a point
    // always uses the identity.
    return background ? background->addEffect(effect, directionOf(found->getPosition()), found->getOrientation(), scale)
                      : 0;
}

void FX_StopEffectOnBackground(int effect) {
    // The number goes straight to BackgroundFX and not through recallEffect(), which knows nothing
    // of it.
    if (BackgroundFX* background = BackgroundFX::instance())
        background->stopEffect(effect);
}

void FX_DestroyEffectOnBackground(int effect) {
    if (BackgroundFX* background = BackgroundFX::instance())
        background->destroyEffect(effect);
}

template <class Visit>
void forEachVisual(Name group, Caller caller, const Visit& visit) {
    // Ships that have no visual are passed over. The visitor is called before this returns and is
    // not kept, so the lambdas below may capture their locals by reference.
    for (const Ship* ship : shipsOf(group, caller))
        if (SobVis* visual = ship->getSobVis())
            visit(*visual);
}

void FX_StartEvent(Name group, Name event) {
    // The time is read once, before the loop, so that the animations of all the group's ships
    // start from the same moment.
    const float now = Interpolator::getTime();
    forEachVisual(group, Caller(), [&](SobVis& visual) { visual.startAnimation(event, now); });
}

void FX_StopEvent(Name group, Name event) {
    forEachVisual(group, Caller(), [&](SobVis& visual) { visual.stopAnimation(event); });
}

}  // namespace

bool ScriptEffects::startModule() {
    // A second start leaves the existing list and its numbers untouched.
    if (s_effects)
        return false;
    s_effects.emplace();
    return true;
}

bool ScriptEffects::stopModule() {
    // Drops the list without calling destroyEffect() for its entries. Numbers begin at 1 again
    // after the next start, so one kept from before could then name a different effect. Stopping
    // without a list does no harm and also returns true.
    s_effects.reset();
    return true;
}

FXHandle ScriptEffects::find(int number) {
    return recallEffect(number);
}

// No separate name is given to these bindings, so scripts call each function by its C++
// identifier, and renaming one changes what scripts must write. The string beside it lists the
// parameters in the order in which the function takes them.
LuaLibrary makeLuaFXLib() {
    LuaLibrary lib("luafx");
    lib.bind(SCRIPT_FUNCTION(FX_PlayEffect, "effect, target, scale"))
        .does("Plays the effect at the volume or group of that name, at that scale; returns the effect's number, or 0. "
              "An effect that no file defines is traced with the mission's file and line, and the stand-in plays.");
    lib.bind(SCRIPT_FUNCTION(FX_PlayEffectBetweenPoints, "effect, volume, toVolume, scale"))
        .does("Plays the effect stretched from one volume to the other, at that scale; returns the effect's number, or "
              "0.");
    lib.bind(SCRIPT_FUNCTION(FX_StopEffect, "effectNumber")).does("Ends the effect of that number.");
    lib.bind(SCRIPT_FUNCTION(FX_Flush, "")).does("Ends every effect and frees what they held.");
    lib.bind(SCRIPT_FUNCTION(FX_FlushLod, ""))
        .does("Forgets the effects' levels of detail, so that they are worked out again.");
    lib.bind(SCRIPT_FUNCTION(FX_Lights, "level")).does("Sets how much light the effects cast.");
    lib.bind(SCRIPT_FUNCTION(FX_PlayEffectOnBackground, "effect, position, scale"))
        .does(
            "Plays the effect on the sky, in the direction of the position, at that scale; returns its number, or 0.");
    lib.bind(SCRIPT_FUNCTION(FX_PlayEffectOnBackgroundVolume, "effect, volume, scale"))
        .does("Plays the effect on the sky, in the direction of the volume, at that scale; returns its number, or 0.");
    lib.bind(SCRIPT_FUNCTION(FX_StopEffectOnBackground, "backgroundNumber"))
        .does("Ends the effect on the sky of that number, letting it fade.");
    lib.bind(SCRIPT_FUNCTION(FX_DestroyEffectOnBackground, "backgroundNumber"))
        .does("Takes the effect on the sky of that number away at once.");
    lib.bind(SCRIPT_FUNCTION(FX_StartEvent, "group, event"))
        .does("Starts the animation event of that name on the group's ships.");
    lib.bind(SCRIPT_FUNCTION(FX_StopEvent, "group, event"))
        .does("Stops the animation event of that name on the group's ships.");
    return lib;
}
