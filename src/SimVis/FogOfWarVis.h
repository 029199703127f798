#pragma once

/// Whether the view hides what the local player does not see.
class FogOfWarVis {
public:
    // PENDING(SimVis): all but this entry point
    static bool isEnabled() { return true; }
};
