#pragma once

/// Writes one image file for each rendered frame.
class MovieRecorder {
public:
    // PENDING(SimVis): all but these entry points
    static bool startup() { return true; }
    static bool shutdown() { return true; }
};
