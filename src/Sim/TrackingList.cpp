#include "Sim/TrackingList.h"

#include "Debug/Debug.h"

#include <algorithm>

namespace {

/// Gaps tolerated beyond one for each entry, so that short lists are not closed up over and over.
constexpr std::size_t kSpareGaps = 16;

}  // namespace

// Closing up only moves entries down.
void TrackingList::remove(const Selection* selection, Ticket ticket) {
    for (std::size_t place = std::min(std::size_t{ticket} + 1, m_entries.size()); place-- > m_first;)
        if (m_entries[place] == selection) {
            removeAt(place);
            return;
        }
    dbAssert(!"a tracked selection is missing from its member's list");
}

void TrackingList::removeLatestOf(const Selection* selection) {
    for (std::size_t place = m_entries.size(); place-- > m_first;)
        if (m_entries[place] == selection) {
            removeAt(place);
            return;
        }
}

void TrackingList::removeAt(std::size_t place) {
    m_entries[place] = nullptr;
    if (--m_size == 0) {
        m_entries.clear();
        m_first = 0;
        return;
    }
    while (!m_entries.back())
        m_entries.pop_back();
    while (!m_entries[m_first])
        ++m_first;
    if (m_entries.size() - m_size > m_size + kSpareGaps)
        closeUp();
}

void TrackingList::closeUp() {
    const auto kept = std::remove(m_entries.begin() + static_cast<std::ptrdiff_t>(m_first), m_entries.end(), nullptr);
    m_entries.erase(std::move(m_entries.begin() + static_cast<std::ptrdiff_t>(m_first), kept, m_entries.begin()),
                    m_entries.end());
    m_first = 0;
}
