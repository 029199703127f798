#pragma once

// Start-up of model animation.
// PENDING(SimVis): the recoil curve, and the script state of the animation states

inline bool meshAnimationStartup() {
    return true;
}
inline bool madStateStartup() {
    return true;
}
inline bool madStateShutdown() {
    return true;
}
