#pragma once

// The switches of the game view that the player's options set.
// PENDING(SimVis): keep and obey them

inline void setNLIPSEnabled(bool on) {}
inline bool isNLIPSEnabled() { return true; }
inline void setGoblinsEnabled(bool on) {}
inline void setAutoLODEnabled(bool on) {}
