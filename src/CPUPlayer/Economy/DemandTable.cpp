/*
 * Picks what a computer player should go for out of the demands its script has set, with some
 * chance among those nearly as wanted as the highest.
 */
#include "CPUPlayer/Economy/DemandTable.h"

#include "CPUPlayer/CpuCommon.h"
#include "Sim/RandomStream.h"

#include <algorithm>

float DemandTable::get(std::uint32_t id) const {
    const auto found = m_demands.find(id);
    return found != m_demands.end() ? found->second : kNoDemand;
}

std::uint32_t DemandTable::findHighDemand(float range, const std::function<bool(std::uint32_t)>& isPossible) {
    using Candidate = std::pair<std::uint32_t, float>;
    std::vector<Candidate> candidates;
    std::ranges::copy_if(m_demands, std::back_inserter(candidates),
                         [&](const auto& entry) { return entry.second >= 0.0f && isPossible(entry.first); });
    // Reset before the search, so getHighest() gives kNoDemand when nothing was possible.
    m_highest = kNoDemand;
    if (candidates.empty())
        return 0;

    std::ranges::stable_sort(candidates, std::greater{}, &Candidate::second);
    m_highest = candidates.front().second;
    // With demands of 5, 4.5 and 2 and a range of 1, the limit is 4 and the first two share the
    // draw.
    const auto leading =
        std::ranges::count_if(candidates, [&](const Candidate& each) { return each.second >= m_highest - range; });
    return candidates[CpuCommon::random().next() % std::max<std::size_t>(leading, 1)].first;
}
