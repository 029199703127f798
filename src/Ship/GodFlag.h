#pragma once

#include "Platform/CmdLine.h"

/// While set, by the option "god" or a cheat of the game, the ships of human players take no damage. The end of a
/// game brings back what the option says.
inline bool gGodFlag = false;

/// What the option says: at start-up, and for each game after the one that may have toggled it.
inline void resetGodFlag() {
    gGodFlag = CmdLine::Exist("god");
}
