#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

/// Keeps the recent running times of the rules of one rule system, and shows their averages over the game view.
///
/// The rule system reports every rule it ran and the total of its pass; only the rule system that its owner marks as
/// measured just before the pass is recorded, so that a computer player's rules do not mix with the mission's. A rule
/// that did not run in a pass leaves the list at the end of that pass. Nothing is recorded or drawn while the profiler
/// is off, and the list is kept as it was until it is switched on again.
class RuleProfiler {
public:
    static constexpr int kNoOwner = 0;
    static constexpr int kVornRules = 1;
    static constexpr std::size_t kSamples = 20;
    static constexpr std::string_view kPassTotal = "Vorn Rules";

    /// One rule of one owner, or the total of its last pass.
    struct RuleTiming {
        int owner = kNoOwner;
        std::string name;
        std::array<float, kSamples> samples{};  ///< a ring, newest at `index`
        int count = 0;
        float sum = 0.0f;
        float average = 0.0f;
        int index = 0;
        bool updated = false;

        float newest() const { return samples[static_cast<std::size_t>(index)]; }
    };

    static void setEnabled(bool enabled);
    static bool isEnabled();
    /// The rule system that reports next; it is forgotten at the end of its pass.
    static void setCurrentOwner(int owner);

    static void beginPass();
    /// Times are those of the platform timer, in milliseconds.
    static void addSample(std::string_view rule, float time);
    static void endPass(float total);

    /// Puts the list on the debug display, one line a rule: name, average and newest time.
    static void draw();

    static const std::vector<RuleTiming>& timings();
    /// Empties the list and switches the profiler off.
    static void reset();
};
