#pragma once

class LuaLibrary;

/// Writes one image file for each rendered frame.
class MovieRecorder {
public:
    // PENDING(SimVis): all but these entry points
    static bool startup() { return true; }
    static bool shutdown() { return true; }
    /// Adds "movieRecorderStart", "movieRecorderStop", "movieFileType", "movieOverExpose" and "movieOutputDirectory".
    static void bindFunctions(LuaLibrary& lib) {}
};
