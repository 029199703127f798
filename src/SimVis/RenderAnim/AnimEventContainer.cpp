/*
 * Stores a model's animation events and hands out those that fall within a stretch of playing
 * time. addEvent() files each event under its lower-case animation name, sorted by time;
 * triggerRange() walks the sorted part between two times and calls the handler. Events without a
 * time are filed at -1, where only a range reaching below zero, such as that of triggerUntimed(),
 * finds them.
 */
#include "SimVis/RenderAnim/AnimEventContainer.h"

#include "Math/Scalar.h"
#include "Util/Text.h"

#include <algorithm>
#include <cstdlib>

const std::string* AnimEvent::find(std::string_view key) const {
    // Pairs are searched in the order they were added, so the first of several with one key wins.
    const auto found = std::ranges::find_if(m_props, [&](const auto& pair) { return pair.first == key; });
    return found == m_props.end() ? nullptr : &found->second;
}

std::string_view AnimEvent::getValue(std::string_view key) const {
    // "%name" stands for a variable of the object, and objects define none.
    const std::string* value = find(key);
    return value && !value->starts_with('%') ? std::string_view(*value) : std::string_view();
}

float AnimEvent::getTime() const {
    return has("animtime") ? parseFloat(getValue("animtime")) : -1.0f;
}

std::vector<std::string_view> splitNames(std::string_view list) {
    constexpr std::size_t kMostNames = 8;
    std::vector<std::string_view> names;
    while (!list.empty() && names.size() < kMostNames) {
        // Without a further comma find() gives npos, which min() turns into the rest of the list.
        // Empty entries are skipped but blanks are kept: "a,, b" gives "a" and " b". The views
        // point into the caller's text.
        const std::size_t length = std::min(list.find(','), list.size());
        if (length > 0)
            names.push_back(list.substr(0, length));
        list.remove_prefix(std::min(length + 1, list.size()));
    }
    return names;
}

std::string_view pickRandomName(std::string_view list) {
    const std::vector<std::string_view> names = splitNames(list);
    // The test for an empty list also prevents a remainder by zero. Names after the eighth are
    // never picked.
    return names.empty() ? std::string_view() : names[static_cast<std::size_t>(std::rand()) % names.size()];
}

void AnimEventContainer::addEvent(AnimEvent event) {
    auto& group = m_groups[toLower(event.getValue("anim"))];
    // Read before the event is moved into the map. Events with equal times keep the order in which
    // they were added.
    const float time = event.getTime();
    group.emplace(time, std::move(event));
}

void AnimEventContainer::triggerRange(std::string_view animation, float from, float to, const Handler& handler) const {
    // A range of no length triggers nothing, not even an event at that very time.
    const auto group = from == to ? m_groups.end() : m_groups.find(toLower(animation));
    if (group == m_groups.end())
        return;
    const auto send = [&](float first, float last) {
        for (auto event = group->second.lower_bound(first); event != group->second.end() && event->first <= last;
             ++event)
            handler(event->second);
    };
    // From 0.9 to 0.1 this sends 0.9 to 1, then 0 to 0.1. The second part starts at 0, so wrapping
    // never reaches the untimed events.
    send(from, from > to ? 1.0f : to);
    if (from > to)
        send(0.0f, to);
}

void AnimEventContainer::triggerUntimed(std::string_view animation, const Handler& handler) const {
    // The upper end is the normal float closest below zero, so an event at exactly 0 counts as
    // timed and is left out.
    triggerRange(animation, -kFloatMax, -std::numeric_limits<float>::min(), handler);
}
