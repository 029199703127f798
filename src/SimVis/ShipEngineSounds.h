// The six engine sounds that follow a ship: the even slots play while the engines run, the odd ones whenever the
// ship is seen. The ship's update tells when to keep them up (GameEvent_EngineSounds).
#pragma once

class Ship;
class ShipVis;

/// At the ship's birth: the sounds that always play.
void startEngineSounds(const Ship& ship);
/// Once a step, within the ship's update.
void updateEngineSounds(const Ship& ship, float dt);
/// At the ship's end: every one.
void stopEngineSounds(const Ship& ship);
/// As the visual goes: the upkeep forgets it.
void forgetEngineSounds(const ShipVis& visual);
