/*
 * Times two stretches with optional start marks: the note that ends a stretch traces the elapsed
 * time and clears its mark, so further end notes write nothing until the next start.
 */
#include "App/StartTimes.h"

#include "Debug/Debug.h"

#include <chrono>
#include <optional>

namespace {

using Clock = std::chrono::steady_clock;

std::optional<Clock::time_point> s_launched;
std::optional<Clock::time_point> s_requested;

// The clock is monotonic, so a change of the system time cannot distort the result.
double millisecondsSince(Clock::time_point then) {
    return std::chrono::duration<double, std::milli>(Clock::now() - then).count();
}

}  // namespace

namespace StartTimes {

void noteLaunch() {
    s_launched = Clock::now();
}

void noteMainMenu() {
    if (s_launched)
        dbTracef("Start-up: the main menu %.1f ms after the launch", millisecondsSince(*s_launched));
    s_launched.reset();
}

void noteGameRequested() {
    s_requested = Clock::now();
}

void noteStep() {
    if (s_requested)
        dbTracef("Start-up: the first step of the game %.1f ms after it was asked for",
                 millisecondsSince(*s_requested));
    s_requested.reset();
}

}  // namespace StartTimes
