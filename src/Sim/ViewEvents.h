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

#include <string_view>

class Sob;

template <GameEventKind Kind>
struct ViewEventOf : GameEventSys::Event {
    static constexpr GameEventKind kKind = Kind;
    ViewEventOf(Player* concerned) : Event{concerned, Kind} {}
};

// Shots, hits and effects

// Animation

// Sound

// Camera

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

/// The object is being destroyed; the view forgets what it kept of it.
struct GameEvent_SobDeleted : ViewEventOf<GameEventKind::SobDeleted> {
    explicit GameEvent_SobDeleted(const Sob& sob) : ViewEventOf{nullptr}, sob(&sob) {}
    const Sob* sob;
};
