#pragma once

#include <string_view>

/// Keeps the recent running times of script rules, in milliseconds, for an overlay.
class RuleProfiler {
public:
    // PENDING(App): all but these entry points
    static void beginPass() {}
    static void addSample(std::string_view rule, float time) {}
    static void endPass(float total) {}
};
