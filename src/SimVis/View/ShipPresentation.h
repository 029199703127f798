// What the view and the sound read of a ship's engines.
#pragma once

class Ship;

/// From 0 to 1, for engine glows and sounds.
float getMainEngineOutput(const Ship& ship);
// From -1 to 1.
float getYawEngineOutput(const Ship& ship);
float getPitchEngineOutput(const Ship& ship);
