#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Something that happens while an animation plays, as pairs of key and value: "fx" = "spark", "marker" = "Nose".
class AnimEvent {
public:
    void add(std::string key, std::string value) { m_props.emplace_back(std::move(key), std::move(value)); }
    bool has(std::string_view key) const { return find(key) != nullptr; }
    /// The first value of that key; empty when there is none.
    std::string_view getValue(std::string_view key) const;
    /// From 0 at the animation's start to 1 at its end. Negative for an event that happens as it is started.
    float getTime() const;

private:
    const std::string* find(std::string_view key) const;

    std::vector<std::pair<std::string, std::string>> m_props;
};

/// The names in a list such as "a,b,c"; at most eight.
std::vector<std::string_view> splitNames(std::string_view list);
/// One of them, by a local random stream; empty for an empty list.
std::string_view pickRandomName(std::string_view list);

/// A model's events, by animation and time. Animation names ignore case.
class AnimEventContainer {
public:
    using Handler = std::function<void(const AnimEvent&)>;

    void clear() { m_groups.clear(); }
    void addEvent(AnimEvent event);

    /// Both ends count. A range that runs backwards wraps round the animation's end.
    void triggerRange(std::string_view animation, float from, float to, const Handler& handler) const;
    void triggerUntimed(std::string_view animation, const Handler& handler) const;

private:
    std::map<std::string, std::multimap<float, AnimEvent>> m_groups;
};
