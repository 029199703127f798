#pragma once

/// While set, by the option "god" or a cheat of the game, the ships of human players take no damage. The end of a
/// game brings back what the option says.
inline bool gGodFlag = false;
