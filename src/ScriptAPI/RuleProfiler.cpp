/*
 * Keeps a list of running times, one entry for each pair of owner and rule name, and draws it as
 * text. A pass runs in a fixed order: setCurrentOwner() names whose rules follow, beginPass()
 * unmarks that owner's entries, addSample() marks the ones that run, and endPass() adds the total
 * and drops what is still unmarked. All of it works on one shared State, and without an owner the
 * samples are ignored.
 */
#include "ScriptAPI/RuleProfiler.h"

#include "Objects/Core/DebugRender/DebugRender.h"
#include "Util/Text.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kFirstLine = 8;
constexpr float kLineHeight = 0.02f;  ///< of the screen
constexpr float kNameColumn = 0.1f;
constexpr float kAverageColumn = 0.4f;
constexpr float kNewestColumn = 0.6f;
constexpr std::size_t kLongestText = 127;
constexpr vector4 kTextColour{0.0f, 1.0f, 0.0f, 1.0f};

struct State {
    bool enabled = false;
    int owner = RuleProfiler::kNoOwner;
    std::vector<RuleProfiler::RuleTiming> timings;
};

// Built on the first call and shared by all the functions here. Nothing locks it.
State& state() {
    static State s;
    return s;
}

bool recording() {
    return state().enabled && state().owner != RuleProfiler::kNoOwner;
}

// Starts an entry whose ring holds one sample, at index 0. The entry takes the current owner, so
// that has to be set first.
void append(std::string_view name, float time) {
    RuleProfiler::RuleTiming& timing = state().timings.emplace_back();
    timing.owner = state().owner;
    timing.name = name;
    timing.samples[0] = time;
    timing.count = 1;
    timing.sum = time;
    timing.average = time;
    timing.updated = true;
}

void text(float x, int line, std::string text) {
    if (text.size() > kLongestText)
        text.resize(kLongestText);
    // Lines run down the screen from the top; the debug display counts from the bottom.
    const float y = 1.0f - kLineHeight * static_cast<float>(line);
    DebugRender::Draw(DebugRender::Text2D{.position = {x, y}, .text = std::move(text), .colour = kTextColour});
}

}  // namespace

void RuleProfiler::setEnabled(bool enabled) {
    state().enabled = enabled;
}

bool RuleProfiler::isEnabled() {
    return state().enabled;
}

void RuleProfiler::setCurrentOwner(int owner) {
    state().owner = owner;
}

void RuleProfiler::beginPass() {
    if (!recording())
        return;
    // Entries of other owners keep their mark, so one owner's pass never drops another's rules.
    for (RuleTiming& timing : state().timings) {
        if (timing.owner == state().owner)
            timing.updated = false;
    }
}

void RuleProfiler::addSample(std::string_view rule, float time) {
    if (!recording())
        return;
    auto& timings = state().timings;
    // A rule that was added twice under one name has a single entry, which then takes two samples
    // in a pass.
    const auto found = std::ranges::find_if(
        timings, [&](const RuleTiming& timing) { return timing.owner == state().owner && timing.name == rule; });
    if (found == timings.end()) {
        append(rule, time);
        return;
    }
    RuleTiming& timing = *found;
    timing.index = (timing.index + 1) % static_cast<int>(kSamples);
    float& slot = timing.samples[static_cast<std::size_t>(timing.index)];
    // The sum loses the sample about to be overwritten, so this must come before the slot is set.
    // Unused slots hold 0: after 2 ms, a sample of 4 ms gives sum 6, count 2 and average 3. The
    // 21st sample replaces the first.
    timing.sum += time - slot;
    slot = time;
    timing.count = std::min(timing.count + 1, static_cast<int>(kSamples));
    timing.updated = true;
    timing.average = timing.sum / static_cast<float>(timing.count);
}

// The owner is forgotten also while the profiler is off, so that switching it on between two passes never books
// another rule system's pass under the owner that was set before.
void RuleProfiler::endPass(float total) {
    const int owner = std::exchange(state().owner, kNoOwner);
    if (!state().enabled || owner == kNoOwner)
        return;
    // append() reads the owner from the state, so it is put back just for this call.
    state().owner = owner;
    append(kPassTotal, total);
    state().owner = kNoOwner;
    // This also drops the total of the pass before, which beginPass() unmarked, so the total shown
    // is that of one pass and not an average.
    std::erase_if(state().timings, [&](const RuleTiming& timing) { return timing.owner == owner && !timing.updated; });
}

void RuleProfiler::draw() {
    if (!state().enabled)
        return;
    int line = kFirstLine;
    for (const RuleTiming& timing : state().timings) {
        text(kNameColumn, line, timing.name);
        text(kAverageColumn, line, strFormat("%.3f ms", timing.average));
        text(kNewestColumn, line, strFormat("%.3f ms", timing.newest()));
        ++line;
    }
}

const std::vector<RuleProfiler::RuleTiming>& RuleProfiler::timings() {
    return state().timings;
}

void RuleProfiler::reset() {
    state() = State{};
}
