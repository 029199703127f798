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
#include "Sob/SobID.h"

#include "Math/Vector.h"

#include <cstdint>
#include <string_view>

enum class MadMoment;
enum class MadStateID : std::int32_t;

template <GameEventKind Kind>
struct ViewEventOf : GameEventSys::Event {
    static constexpr GameEventKind kKind = Kind;
    ViewEventOf(Player* concerned) : Event{concerned, Kind} {}
};

// Shots, hits and effects

// Animation

/// The object's model plays the animation of effects and sounds of that name from its type's events, as if it had
/// started at `time` (interpolated time, in seconds). A model without it ignores the news.
struct GameEvent_ModelAnimationStarted : ViewEventOf<GameEventKind::ModelAnimationStarted> {
    SobID sob;
    std::string_view name;
    float time = 0.0f;
};

/// The object's model stops the oldest playing animation of that name.
struct GameEvent_ModelAnimationStopped : ViewEventOf<GameEventKind::ModelAnimationStopped> {
    SobID sob;
    std::string_view name;
};

/// An animation state of the object has reached a moment: its model plays the animation named after both, such as
/// "Open_OnSet" (MadStateStatic::eventName), if its type's events have one. Raised before the type's script hears of
/// it.
struct GameEvent_MadStateMoment : ViewEventOf<GameEventKind::MadStateMoment> {
    SobID sob;
    MadStateID state{};
    MadMoment moment{};
    float time = 0.0f;
};

// Sound

// Camera

// Objects that appear, change or leave the view
