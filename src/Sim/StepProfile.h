#pragma once

#include "Util/StatMonitor.h"

#include <string_view>

/// The times that the stages of the simulation step take, for the chart on the screen and for a log.
namespace StepProfile {

inline constexpr std::string_view kWholeStep = "UnivTask";

/// Times one stage until the end of its scope, while the session is profiling.
class Stage : public StatMonitor::Timer {
public:
    explicit Stage(std::string_view channel);
};

/// While on, the stages are timed on the session's monitor. Off when the program starts.
void setProfiling(bool on);
bool isProfiling();
/// While on, every step adds a line to the log "ProfileTimings.csv". Switching it off closes the log.
void setLogging(bool on);
void finishStep();

}  // namespace StepProfile
