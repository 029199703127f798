#pragma once

/// While set, by the option "god", the ships of human players take no damage.
inline bool gGodFlag = false;
