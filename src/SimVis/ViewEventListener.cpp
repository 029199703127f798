/*
 * Turns the simulation's events into what the player sees and hears. onEvent() switches on the
 * event's kind, casts the event to the struct of that kind and passes its fields on to the effect,
 * trail, sound, camera or selection code. The interface, camera, viewer and sound manager are
 * fetched anew for each event and tested for null, so their part is skipped while they do not
 * exist. The one thing kept between events is m_turningSounds, which holds a turret's sound from
 * TurretTurning until TurretStill or the destructor ends it.
 */
#include "SimVis/ViewEventListener.h"

#include "MainUI/UISelection.h"
#include "Rules/Players/Player.h"
#include "Ship/Ship.h"
#include "Ship/Weapon/Weapon.h"
#include "Ship/Weapon/WeaponStatic.h"
#include "Ship/WeaponFire/WeaponFire.h"
#include "Sim/Universe.h"
#include "Sim/ViewEvents.h"
#include "SimVis/Camera/CameraCommand.h"
#include "SimVis/Engines/ShipEngineTrails.h"
#include "SimVis/HyperspaceWindow.h"
#include "SimVis/ShipEngineSounds.h"
#include "SimVis/ShipVis.h"
#include "SimVis/ShotEffects.h"
#include "SimVis/SobEffects.h"
#include "SimVis/View/Interpolator.h"
#include "SimVis/View/Viewer.h"
#include "SimVis/WeaponFireVis.h"
#include "Sob/SobVis.h"
#include "Sound/PatchHandle.h"
#include "Sound/SoundManager.h"

namespace {

/// The interface forgets the ship: it is neither selected nor in a control group.
void forgetInInterface(Ship& ship) {
    UISelection* selection = UISelection::instance();
    if (!selection)
        return;
    // removeFromAllControlGroups() takes a Selection, hence this list of one ship.
    Selection self;
    self.add(&ship);
    selection->deselectShip(&ship);
    selection->removeFromAllControlGroups(self);
}

/// The ship joins every control group that `other` is in, and shows the group that `other` shows, not the highest of
/// those it joined one by one.
void joinControlGroupsOf(Ship& ship, const Ship& other) {
    UISelection* selection = UISelection::instance();
    if (!selection)
        return;
    // Starts at 1, so membership of group 0 is not passed on.
    for (int group = 1; group < UISelection::kControlGroupCount; ++group)
        if (other.isInHotkeyGroup(group))
            selection->addToControlGroup(group, &ship);
    // Has to come after the loop: the ship must already be in the group for the test to hold, and
    // joining changes which group it shows. If `other` shows a group that the ship did not join,
    // the ship keeps what the joining gave it.
    if (const std::int32_t shown = other.getDisplayedHotkeyGroup(); ship.isInHotkeyGroup(shown))
        ship.setDisplayedHotkeyGroup(shown);
}

// The cast is not checked at run time. T has to be the struct that belongs to event.kind, so call
// this only where the kind has been established, as inside its case label.
template <class T>
const T& as(const GameEventSys::Event& event) {
    return static_cast<const T&>(event);
}

// Relies on the visual of a shot being a WeaponFireVis, as the static_cast does not test it. A
// shot without a visual counts as having no effect.
bool hasShotEffect(const WeaponFire& shot) {
    const auto* visual = static_cast<const WeaponFireVis*>(shot.getSobVis());
    return visual && visual->getShotEffect() != 0;
}

void showHyperspaceWindow(const GameEvent_HyperspaceWindow& event) {
    Ship& ship = *event.ship;
    // Those of a ship that enters fade out behind it; those of one that comes out only start once it is through.
    if (Viewer* viewer = Viewer::instance())
        viewer->makeEngineTrails(ship).setState(event.open ? ShipEngineTrails::State::Off
                                                           : ShipEngineTrails::State::Automatic);
    // A ship with no visual, or with one of another class, gets no window, but its trails have
    // been switched above all the same.
    auto* visual = dynamic_cast<ShipVis*>(ship.getSobVis());
    if (!visual)
        return;
    if (!event.open)
        return visual->stopEffects();
    // Size, lead, effect and sound come from the ship; the place is its position and orientation
    // at the moment of the event.
    const HyperspaceWindow window = HyperspaceWindow::of(ship);
    visual->startHyperspaceEffect(matrix4::fromMatrix3(ship.getOrientation(), ship.getPosition()), window.width,
                                  window.height, window.lead, window.visualEffect, window.sound);
}

void keepUpEngineSounds(const GameEvent_EngineSounds& event) {
    switch (event.moment) {
    case GameEvent_EngineSounds::Started: return startEngineSounds(*event.ship);
    case GameEvent_EngineSounds::Stepped: return updateEngineSounds(*event.ship, event.dt);
    case GameEvent_EngineSounds::Stopped: return stopEngineSounds(*event.ship);
    }
}

// Moves the camera to the carrier only if the ship that went inside is among the objects in focus.
// Otherwise the camera stays as it is.
void followCarrier(const GameEvent_ShipWentInside& event) {
    if (CameraCommand* camera = CameraCommand::instance(); camera && camera->getFocusSelection().contains(event.ship))
        camera->focusOnSob(event.carrier, false, false);
}

// The kinds handled here must match the group of labels in onEvent() that leads here. A kind added
// only there ends in the default case and does nothing; one added only here is not reached.
void applySoundState(const GameEventSys::Event& event) {
    SoundManager* sounds = SoundManager::instance();
    if (!sounds)
        return;
    using enum GameEventKind;
    switch (event.kind) {
    case SpeechSubtitlePath: return sounds->setSpeechSubtitlePath(as<GameEvent_SpeechSubtitlePath>(event).path);
    case DefaultMusic:
        // A name that yields no patch leaves the present default music in place. MusicPlayed
        // treats such a name in the same way.
        if (const PatchHandle patch(as<GameEvent_DefaultMusic>(event).name); patch)
            sounds->setDefaultMusic(patch);
        return;
    case MusicPlayed: {
        const auto& music = as<GameEvent_MusicPlayed>(event);
        if (const PatchHandle patch(music.name); patch)
            sounds->playMusic(patch, music.type);
        return;
    }
    case SpeechActorMuted: return sounds->setMutedActor(as<GameEvent_SpeechActorMuted>(event).actor);
    case IntelEvent: return sounds->setIntelEvent(as<GameEvent_IntelEvent>(event).on);
    case SpeechEnabled: return sounds->setSpeechEnabled(as<GameEvent_SpeechEnabled>(event).on);
    default: return;
    }
}

}  // namespace

// stopTurningSound() erases the entry it is given, so the loop takes the first one again each time
// until the map is empty. An iterator kept across the call would be invalid.
ViewEventListener::~ViewEventListener() {
    while (!m_turningSounds.empty())
        stopTurningSound(m_turningSounds.begin()->first);
}

void ViewEventListener::onEvent(const GameEventSys::Event& event) {
    using enum GameEventKind;
    switch (event.kind) {
    case ShotFired: {
        const auto& fired = as<GameEvent_ShotFired>(event);
        showFireEffect(*fired.look, *fired.shooter, fired.position, fired.direction);
        // The shooter may have no visual; the fire effect above is shown regardless. The animation
        // is started at the interpolator's time.
        if (SobVis* visual = fired.shooter->getSobVis())
            visual->startAnimation(fired.fireAnimation, Interpolator::getTime());
        return;
    }
    case ShotLaunched: return attachRootEffect(*as<GameEvent_ShotLaunched>(event).shot);
    // BeamShown and ShotEffectEnded test the same entry in opposite senses: a beam gets a centre
    // effect only while it has no shot effect, and a shot's effect is stopped only if there is
    // one.
    case BeamShown:
        if (WeaponFire& beam = *as<GameEvent_BeamShown>(event).shot; !hasShotEffect(beam))
            attachCentreEffect(beam);
        return;
    case ShotEffectEnded:
        if (WeaponFire& shot = *as<GameEvent_ShotEffectEnded>(event).shot; hasShotEffect(shot))
            stopShotEffect(shot);
        return;
    case BeamLength: {
        const auto& beam = as<GameEvent_BeamLength>(event);
        return setBeamLength(*beam.beam, beam.length, beam.fade);
    }
    case BurstRadius: {
        const auto& burst = as<GameEvent_BurstRadius>(event);
        return setBurstRadius(*burst.burst, burst.radius);
    }
    case ShotStruck: {
        const auto& hit = as<GameEvent_ShotStruck>(event);
        return attachDamageEffect(*hit.look, *hit.target, hit.damage, hit.position, hit.direction);
    }
    case BeamPassedThrough: {
        const auto& through = as<GameEvent_BeamPassedThrough>(event);
        return attachImpactEffect(*through.beam, *through.target, through.position, through.direction);
    }
    case EffectAt: {
        const auto& effect = as<GameEvent_EffectAt>(event);
        return spawnEffectAt(effect.effect, effect.position, effect.direction);
    }
    case StretchedEffect: {
        const auto& effect = as<GameEvent_StretchedEffect>(event);
        return startStretchedEffect(effect.effect, effect.from, effect.to);
    }
    case EngineTrails: {
        const auto& trails = as<GameEvent_EngineTrails>(event);
        return showEngineTrails(*trails.sob, trails.shown);
    }
    case BattleScar: {
        const auto& scar = as<GameEvent_BattleScar>(event);
        return addBattleScar(*scar.look, *scar.shot, *scar.target, scar.point, scar.normal, scar.damage);
    }
    case HyperspaceWindow: return showHyperspaceWindow(as<GameEvent_HyperspaceWindow>(event));
    case EngineSounds: return keepUpEngineSounds(as<GameEvent_EngineSounds>(event));
    case TurretTurning: {
        const auto& turning = as<GameEvent_TurretTurning>(event);
        SoundManager* sounds = SoundManager::instance();
        // This test stands before the map is touched, so a turret whose target the local player
        // does not see adds no entry.
        if (!sounds || !turning.target->getVisibility().isSeenBy(Universe::instance().getLocalPlayer()->getIndex()))
            return;
        // For a turret not yet in the map, operator[] makes an empty handle. A handle that the
        // manager no longer finds valid is replaced by a new sound at the muzzle; a valid one is
        // only moved there. `sound` is a reference, so the assignment below updates the map
        // itself.
        SoundEntityHandle& sound = m_turningSounds[{turning.carrier, turning.weaponIndex}];
        const vector3 muzzle = turning.turret->getFireFrame().position;
        if (sounds->isWorldSoundValid(sound))
            sounds->setWorldSoundPosition(sound, muzzle);
        else
            sound = sounds->addWorldSound(soundPatch(turning.turret->getStatic().turretSound), muzzle);
        return;
    }
    case TurretStill: {
        const auto& still = as<GameEvent_TurretStill>(event);
        return stopTurningSound({still.carrier, still.weaponIndex});
    }
    case SoundPaused:
        if (const auto& pause = as<GameEvent_SoundPaused>(event); SoundManager::instance())
            SoundManager::instance()->pause(pause.paused, pause.fadeSeconds);
        return;
    case SpeechSubtitlePath:
    case DefaultMusic:
    case MusicPlayed:
    case SpeechActorMuted:
    case IntelEvent:
    case SpeechEnabled: return applySoundState(event);
    case ShipWentInside: return followCarrier(as<GameEvent_ShipWentInside>(event));
    case ShipLeftInterface: return forgetInInterface(*as<GameEvent_ShipLeftInterface>(event).ship);
    case ShipJoinsGroupsOf: {
        const auto& joins = as<GameEvent_ShipJoinsGroupsOf>(event);
        return joinControlGroupsOf(*joins.ship, *joins.model);
    }
    case GameRestored:
        if (CameraCommand* camera = CameraCommand::instance())
            camera->refocusOwnShips();
        return;
    default: return;
    }
}

// A turret without an entry is ignored, so TurretStill may come for one that made no sound.
void ViewEventListener::stopTurningSound(const TurretKey& turret) {
    const auto found = m_turningSounds.find(turret);
    if (found == m_turningSounds.end())
        return;
    // The entry goes even if its handle is empty or the sound manager no longer exists; the
    // destructor's loop depends on that to end.
    if (found->second && SoundManager::instance())
        SoundManager::instance()->removeWorldSound(found->second);
    // `turret` may refer to the key inside this very entry, as it does when the destructor calls,
    // so it must not be read after this line.
    m_turningSounds.erase(found);
}
