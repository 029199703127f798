// What the simulation tells the presentation: effects, animation, sound, the camera and what is shown of objects.
//
// These travel on the game-event bus like the game's own events (GameEvents.h), and are raised the same way:
//
//     raiseGameEvent(GameEvent_ExampleEffect{nullptr, SobID, ...});
//
// The contract, for every event here:
// - The simulation raises it and never reads an answer: no return value, no handle, nothing the listener fills in.
//   Whatever the presentation keeps (an effect's handle, a sound's voice, a trail) it keeps itself, keyed by SobID.
// - Raising it changes no state of the game, so a game that draws nothing, and one with no listener at all, plays
//   the same bits as a drawn one. isDeterministic() is false for all of them.
// - Pointers in an event live for the dispatch only; a listener that keeps something keeps the SobID.
// - The presentation, effects, sound and interface subscribe with GameEventSys::addListener.
#pragma once

#include "Sim/GameEventSys.h"
#include "Sim/SobID.h"
#include "Sim/SoundPatchID.h"

#include "Math/Matrix.h"
#include "Math/Vector.h"

#include <cstdint>
#include <string_view>

enum class MadMoment;
enum class MadStateID : std::int32_t;
class Missile;
class Ship;
class Weapon;
class Sob;
class SobWithMesh;
class Squadron;
class WeaponFire;
class WeaponFireStatic;

template <GameEventKind Kind>
struct ViewEventOf : GameEventSys::Event {
    static constexpr GameEventKind kKind = Kind;
    ViewEventOf(Player* concerned) : Event{concerned, Kind} {}
};

// Shots, hits and effects. Positions and directions are in world space.

/// A weapon has fired: the muzzle flash and its sound at the shooter, and the fire animation of the mount.
struct GameEvent_ShotFired : ViewEventOf<GameEventKind::ShotFired> {
    Sob* shooter;
    const WeaponFireStatic* look;
    vector3 position;
    vector3 direction;
    std::string_view fireAnimation;  ///< Of the shooter's model; empty for none.
};

/// A bullet or a burst has set off: the effect that travels with it, and its sound.
struct GameEvent_ShotLaunched : ViewEventOf<GameEventKind::ShotLaunched> {
    WeaponFire* shot;
};

/// A beam looks for its hits: the body of the beam, unless it already shows one.
struct GameEvent_BeamShown : ViewEventOf<GameEventKind::BeamShown> {
    WeaponFire* shot;
};

/// The effect that travels with a shot ends: the shot has struck, or is gone.
struct GameEvent_ShotEffectEnded : ViewEventOf<GameEventKind::ShotEffectEnded> {
    WeaponFire* shot;
};

struct GameEvent_BeamLength : ViewEventOf<GameEventKind::BeamLength> {
    WeaponFire* beam;
    float length;
    float fade;  ///< The share of the length after which the beam fades out.
};

struct GameEvent_BurstRadius : ViewEventOf<GameEventKind::BurstRadius> {
    WeaponFire* burst;
    float radius;
};

/// A shot has struck: a hit, or for no damage one that glanced off.
struct GameEvent_ShotStruck : ViewEventOf<GameEventKind::ShotStruck> {
    const WeaponFireStatic* look;
    Sob* target;
    float damage;
    vector3 position;
    vector3 direction;
};

struct GameEvent_BeamPassedThrough : ViewEventOf<GameEventKind::BeamPassedThrough> {
    WeaponFire* beam;
    Sob* target;
    vector3 position;
    vector3 direction;
};

/// An effect by name that belongs to no object, facing along `direction`.
struct GameEvent_EffectAt : ViewEventOf<GameEventKind::EffectAt> {
    std::string_view effect;
    vector3 position;
    vector3 direction;
};

/// An effect by name stretched from one point to another, such as a lightning bolt.
struct GameEvent_StretchedEffect : ViewEventOf<GameEventKind::StretchedEffect> {
    std::string_view effect;
    vector3 from;
    vector3 to;
};

/// The trails fade away, or follow the engines again.
struct GameEvent_EngineTrails : ViewEventOf<GameEventKind::EngineTrails> {
    Sob* sob;
    bool shown;
};

/// A scar where a shot struck: on the target, and on every subsystem of its ship.
struct GameEvent_BattleScar : ViewEventOf<GameEventKind::BattleScar> {
    const WeaponFireStatic* look;
    Sob* shot;
    Sob* target;
    vector3 point;
    vector3 normal;
    float damage;
};

/// A ship's hyperspace window opens, or closes once it is through. The trails stop behind it while it is open.
struct GameEvent_HyperspaceWindow : ViewEventOf<GameEventKind::HyperspaceWindow> {
    Ship* ship;
    bool open;
};

// Animation

/// The object's model plays the animation of effects and sounds of that name from its type's events, from the
/// moment that the view has reached. A model without it ignores the news.
struct GameEvent_ModelAnimationStarted : ViewEventOf<GameEventKind::ModelAnimationStarted> {
    SobID sob;
    std::string_view name;
    /// When not empty: played instead when the model has no animation of that name, and only in a drawn game.
    std::string_view fallback = {};
};

/// The object's model stops the oldest playing animation of that name.
struct GameEvent_ModelAnimationStopped : ViewEventOf<GameEventKind::ModelAnimationStopped> {
    SobID sob;
    std::string_view name;
    /// When not empty: stopped instead when the model has no animation of that name, and only in a drawn game.
    std::string_view fallback = {};
};

/// An animation state of the object has reached a moment: its model plays the animation named after both, such as
/// "Open_OnSet" (MadStateStatic::eventName), if its type's events have one. Raised before the type's script hears of
/// it.
struct GameEvent_MadStateMoment : ViewEventOf<GameEventKind::MadStateMoment> {
    SobID sob;  ///< Borrowed (SobID::borrowed): a listener that keeps the object keeps SobID::of(sob.get()).
    MadStateID state{};
    MadMoment moment{};
};

// Sound

/// Step 4 of every ship's update, its birth and its end: the engine sounds that follow the ship are kept up.
struct GameEvent_EngineSounds : ViewEventOf<GameEventKind::EngineSounds> {
    enum Moment : std::int32_t { Started, Stepped, Stopped };

    Ship* ship;
    Moment moment;
    float dt = 0.0f;  ///< Seconds, for Stepped.
};

/// A missile or a mine has left its launcher: its launch is heard where it sets off. The pieces that a cluster
/// missile splits into are not launched anew for the ear.
struct GameEvent_MissileLaunched : ViewEventOf<GameEventKind::MissileLaunched> {
    Missile* missile;
    const WeaponFireStatic* look;  ///< What its type looks and sounds like; may be null.
};

/// A turret turns towards a target: its turning sound starts or follows the muzzle. A turret is known by the id of
/// the object that carries it (SobID::getId()) and its index among that object's weapons.
struct GameEvent_TurretTurning : ViewEventOf<GameEventKind::TurretTurning> {
    std::uint32_t carrier;
    std::int32_t weaponIndex;
    const Weapon* turret;
    const Ship* target;
};

/// A turret that was turning has stopped, or is gone.
struct GameEvent_TurretStill : ViewEventOf<GameEventKind::TurretStill> {
    std::uint32_t carrier;
    std::int32_t weaponIndex;
};

/// The game is paused or goes on: the sound fades out or back in.
struct GameEvent_SoundPaused : ViewEventOf<GameEventKind::SoundPaused> {
    bool paused;
    float fadeSeconds;
};

// The sound state that the universe keeps, and a loaded game brings back. Music is by patch name, and a name that
// gives no patch on this machine changes nothing.

struct GameEvent_SpeechSubtitlePath : ViewEventOf<GameEventKind::SpeechSubtitlePath> {
    std::string_view path;
};

/// The music that plays when nothing else does.
struct GameEvent_DefaultMusic : ViewEventOf<GameEventKind::DefaultMusic> {
    std::string_view name;
};

struct GameEvent_MusicPlayed : ViewEventOf<GameEventKind::MusicPlayed> {
    std::string_view name;
    std::int32_t type;  ///< A MusicType.
};

/// The actor whose speech is muted; empty for none.
struct GameEvent_SpeechActorMuted : ViewEventOf<GameEventKind::SpeechActorMuted> {
    std::string_view actor;
};

struct GameEvent_IntelEvent : ViewEventOf<GameEventKind::IntelEvent> {
    bool on;
};

struct GameEvent_SpeechEnabled : ViewEventOf<GameEventKind::SpeechEnabled> {
    bool on;
};

// Camera

/// A ship has gone inside its carrier; a camera that was following it follows the carrier.
struct GameEvent_ShipWentInside : ViewEventOf<GameEventKind::ShipWentInside> {
    Ship* ship;
    Ship* carrier;
};

/// A saved game has been loaded.
struct GameEvent_GameRestored : ViewEventOf<GameEventKind::GameRestored> {};

// Objects that appear, change or leave the view

/// The object is no longer drawn until the view finds it again: it fell asleep, went inside a carrier or was taken
/// in by a salvager. The view drops it from what it draws at once, not at the next frame.
struct GameEvent_SobLeftView : ViewEventOf<GameEventKind::SobLeftView> {
    explicit GameEvent_SobLeftView(Sob& sob) : ViewEventOf{nullptr}, sob(&sob) {}
    Sob* sob;
};

/// The object has been bound to its type's model, new or changed: what the view made of the old one is stale.
struct GameEvent_SobModelBound : ViewEventOf<GameEventKind::SobModelBound> {
    explicit GameEvent_SobModelBound(const Sob& sob) : ViewEventOf{nullptr}, sob(&sob) {}
    const Sob* sob;
};

/// The object has stepped: its engines' output and its speed are those the view shows until the next step.
struct GameEvent_EnginesStepped : ViewEventOf<GameEventKind::EnginesStepped> {
    explicit GameEvent_EnginesStepped(const SobWithMesh& sob) : ViewEventOf{nullptr}, sob(&sob) {}
    const SobWithMesh* sob;
};

/// The object is drawn at this pose at once, without sweeping there from its older one: it has jumped, woken or been
/// put in its place.
struct GameEvent_SobPlaced : ViewEventOf<GameEventKind::SobPlaced> {
    GameEvent_SobPlaced(const Sob& sob, const vector3& position, const matrix3& orientation)
        : ViewEventOf{nullptr}, sob(&sob), position(position), orientation(orientation) {}
    const Sob* sob;
    vector3 position;
    matrix3 orientation;
};

/// The view takes the object's newest pose at once, as it would next to the camera: the object has appeared where
/// another was, comes out of a carrier or leaves the world. One that is not `moving` is drawn at its newest pose.
struct GameEvent_SobPoseTaken : ViewEventOf<GameEventKind::SobPoseTaken> {
    explicit GameEvent_SobPoseTaken(const Sob& sob, bool moving = true)
        : ViewEventOf{nullptr}, sob(&sob), moving(moving) {}
    const Sob* sob;
    bool moving;
};

/// The ship is no longer the local player's to command as it was (it changed hands or was taken in): the interface
/// drops it from the selection and from every control group.
struct GameEvent_ShipLeftInterface : ViewEventOf<GameEventKind::ShipLeftInterface> {
    explicit GameEvent_ShipLeftInterface(Ship& ship) : ViewEventOf{nullptr}, ship(&ship) {}
    Ship* ship;
};

/// The ship takes the place of `model`, lost from its squadron: the interface puts it in the model's control groups.
struct GameEvent_ShipJoinsGroupsOf : ViewEventOf<GameEventKind::ShipJoinsGroupsOf> {
    GameEvent_ShipJoinsGroupsOf(Ship& ship, const Ship& model) : ViewEventOf{nullptr}, ship(&ship), model(&model) {}
    Ship* ship;
    const Ship* model;
};

/// The squadron has left for hyperspace, or come back from it: the interface drops a leaving squadron's ships from the
/// selection (they keep their control groups), and marks the place for a player whose sensors see jumps.
struct GameEvent_SquadronJumped : ViewEventOf<GameEventKind::SquadronJumped> {
    GameEvent_SquadronJumped(const Squadron& squadron, bool leaving)
        : ViewEventOf{nullptr}, squadron(&squadron), leaving(leaving) {}
    const Squadron* squadron;
    bool leaving;
};

/// The object is being destroyed, of whatever kind; the view forgets what it kept of it. Only the object's id and kind
/// may be read: what its own class added is gone already.
struct GameEvent_SobDeleted : ViewEventOf<GameEventKind::SobDeleted> {
    explicit GameEvent_SobDeleted(const Sob& sob) : ViewEventOf{nullptr}, sob(&sob) {}
    const Sob* sob;
};

// The view's clock

/// A step of `dt` seconds has been taken: the view blends towards the new state.
struct GameEvent_StepTaken : ViewEventOf<GameEventKind::StepTaken> {
    explicit GameEvent_StepTaken(float dt) : ViewEventOf{nullptr}, dt(dt) {}
    float dt;
};

/// The game runs at `factor` of its speed, up to 1; with `gradualPause`, the factor is the ratio of a pause that
/// comes or goes gradually.
struct GameEvent_GameSpeed : ViewEventOf<GameEventKind::GameSpeed> {
    GameEvent_GameSpeed(float factor, bool gradualPause)
        : ViewEventOf{nullptr}, factor(factor), gradualPause(gradualPause) {}
    float factor;
    bool gradualPause;
};
