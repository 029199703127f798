#pragma once

/// Puts the processor back to rounding to nearest with denormal numbers kept, with a trace if it was not. A driver may
/// change either behind the game's back, and peers would then drift apart.
void resetFloatingPoint();
