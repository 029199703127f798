#pragma once

#include <string_view>

/// Keeps the recent running times of script rules, in milliseconds, for an overlay.
class RuleProfiler {
public:
    static constexpr int kVornRules = 1;

    // PENDING(App): all but these entry points
    static void setEnabled(bool enabled) {}
    static void setCurrentOwner(int owner) {}
    static void beginPass() {}
    static void addSample(std::string_view rule, float time) {}
    static void endPass(float total) {}
};
