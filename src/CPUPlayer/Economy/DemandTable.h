#pragma once

#include <cstdint>
#include <functional>
#include <map>

/// How much a computer player's script wants each of several things. What has a demand below 0 is never chosen.
class DemandTable {
public:
    static constexpr float kNoDemand = -1000.0f;

    void clear() { m_demands.clear(); }
    void set(std::uint32_t id, float demand) { m_demands[id] = demand; }
    void add(std::uint32_t id, float demand) { m_demands[id] += demand; }
    float get(std::uint32_t id) const;
    const std::map<std::uint32_t, float>& entries() const { return m_demands; }

    /// One, at random, of the possible things whose demand is within `range` of the highest; 0 when none is possible.
    std::uint32_t findHighDemand(float range, const std::function<bool(std::uint32_t)>& isPossible);
    /// The highest demand that the last search found.
    float getHighest() const { return m_highest; }

private:
    std::map<std::uint32_t, float> m_demands;
    float m_highest = kNoDemand;
};
