// What a ship tells the view, the sound and the interface: it raises events and reads no answer.
#include "Ship/Ship.h"
#include "Sim/ViewEvents.h"
#include "Sob/SobVis.h"

// The event carries the ship's ID where the engine events below carry the ship itself, and `name`
// fills both of its last two fields.
void Ship::startVisualEvent(std::string_view name) {
    raiseGameEvent(GameEvent_ModelAnimationStarted{nullptr, getSobID(), name, name});
}

void Ship::stopVisualEvent(std::string_view name) {
    raiseGameEvent(GameEvent_ModelAnimationStopped{nullptr, getSobID(), name, name});
}

// Unlike its neighbours this calls the visual directly. A ship may have none, and then there are
// no effects to stop.
void Ship::releaseVisual() {
    if (SobVis* visual = getSobVis())
        visual->stopEffects();
}

void Ship::startEngineSounds() {
    raiseGameEvent(GameEvent_EngineSounds{nullptr, this, GameEvent_EngineSounds::Started});
}

// The three engine sound events share one type and differ in their phase; only this one passes a
// time.
void Ship::updateEngineSounds(float dt) {
    raiseGameEvent(GameEvent_EngineSounds{nullptr, this, GameEvent_EngineSounds::Stepped, dt});
}

void Ship::stopEngineSounds() {
    raiseGameEvent(GameEvent_EngineSounds{nullptr, this, GameEvent_EngineSounds::Stopped});
}

void Ship::showEngineTrails(bool show) {
    raiseGameEvent(GameEvent_EngineTrails{nullptr, this, show});
}

void Ship::deselect() {
    raiseGameEvent(GameEvent_ShipLeftInterface{*this});
}

// The order matters: this ship joins, and `other` is the one whose groups are taken.
void Ship::joinHotkeyGroupsOf(const Ship& other) {
    raiseGameEvent(GameEvent_ShipJoinsGroupsOf{*this, other});
}
