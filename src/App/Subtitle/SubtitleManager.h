#pragma once

#include <string_view>

/// Shows subtitles and plays the speech that goes with them.
class SubtitleManager {
public:
    /// What each of the seven regions of the screen shows.
    enum class Region : int { Speech = 1, LocationCard = 3, TimeCounter = 4, Message = 5 };

    // PENDING(App/Subtitle): all but these entry points
    static bool startup() { return true; }
    static bool shutdown() { return true; }
    /// A "$" and a number stand for a localised text. When a speech file plays, its length replaces the duration.
    static void addLine(Region region, int actor, std::string_view text, float seconds, std::string_view speechFile) {}
    /// Nothing queued, and the current line, if any, has ended.
    static bool isRegionDone(Region region) { return true; }
    /// Drops the region's countdown lines and resets it.
    static void clearTimeCounters() {}
};
