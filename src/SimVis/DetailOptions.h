#pragma once

// The switches of the game view that the player's options set.
// PENDING(SimVis): keep and obey them

inline void setNLIPSEnabled(bool on) {}
inline void setGoblinsEnabled(bool on) {}
inline void setAutoLODEnabled(bool on) {}
