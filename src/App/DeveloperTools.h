// The developer's tools that keys reach during a game: the rule profiler, the value watcher and the measure of the
// renderer's state changes.
#pragma once

#include <string_view>

/// Where the state changes of a measured frame are written.
inline constexpr std::string_view kStateChangesFile = "log:statechanges.txt";

/// Ctrl+F6 switches the rule profiler on and off, Ctrl+F7 shows and hides the value watcher (watching the mission's
/// globals when it watches nothing yet; hiding it cancels an edit), Ctrl+F8 measures the state changes of the next
/// frame.
void bindDeveloperKeys();
void unbindDeveloperKeys();

void toggleRuleProfiler();
void toggleValueWatcher();
/// Counts the state commands of one whole frame, from the end of this one to the end of the next, and writes them to
/// kStateChangesFile. A request while one is under way is the same request.
void measureStateChangesOfNextFrame();
