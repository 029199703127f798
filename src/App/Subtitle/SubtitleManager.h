#pragma once

/// Shows subtitles and plays the speech that goes with them.
class SubtitleManager {
public:
    // PENDING(App/Subtitle): all but these entry points
    static bool startup() { return true; }
    static bool shutdown() { return true; }
};
