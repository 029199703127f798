// The developer's tools that keys and the console reach during a game: the rule profiler, the value watcher and the
// measure of the renderer's state changes. The keys are ordinary key bindings (Ctrl+F6, Ctrl+F7 and Ctrl+F8 by
// default), which run the scripts rulesProfilerToggle(), SYWatcher_Toggle() and stateBlockMeasure().
#pragma once

#include <string_view>

/// Where the state changes of a measured frame are written.
inline constexpr std::string_view kStateChangesFile = "log:statechanges.txt";

void toggleRuleProfiler();
/// Shows and hides the value watcher, watching the mission's globals when it watches nothing yet; hiding it cancels an
/// edit.
void toggleValueWatcher();
/// Counts the state commands of one whole frame, from the end of this one to the end of the next, and writes them to
/// kStateChangesFile. A request while one is under way is the same request.
void measureStateChangesOfNextFrame();
