#include "Sim/TrackingList.h"

#include "Debug/Debug.h"

#include <algorithm>

// Closing up only moves entries down. Above is only looked at for a selection that holds the object more than once
// without knowing it, which may have taken the lower entry already.
void TrackingList::removeMoved(const Selection* selection, Ticket ticket) {
    const std::size_t start = std::min(std::size_t{ticket}, m_entries.size());
    // Closing up may have moved the entry down by hundreds of places: skip down four at a time to the four that hold
    // it, then take the highest of them as before.
    std::size_t below = start;
    for (const Selection* const* entry = m_entries.data(); below >= m_first + 4; below -= 4)
        if ((entry[below - 1] == selection) | (entry[below - 2] == selection) | (entry[below - 3] == selection) |
            (entry[below - 4] == selection))
            break;
    for (std::size_t place = below; place-- > m_first;)
        if (m_entries[place] == selection) {
            removeAt(place, m_entries.size());
            return;
        }
    for (std::size_t place = start; place < m_entries.size(); ++place)
        if (m_entries[place] == selection) {
            removeAt(place, m_entries.size());
            return;
        }
    dbAssert(!"a tracked selection is missing from its member's list");
}

void TrackingList::removeLatestOf(const Selection* selection) {
    for (std::size_t place = m_entries.size(); place-- > m_first;)
        if (m_entries[place] == selection) {
            removeAt(place, m_entries.size());
            return;
        }
}

std::size_t TrackingList::count(const Selection* selection) const {
    return static_cast<std::size_t>(std::count(m_entries.begin(), m_entries.end(), selection));
}

void TrackingList::trimEnds(std::size_t removed) {
    if (m_size == 0) {
        m_entries.clear();
        m_first = 0;
        return;
    }
    if (removed + 1 == m_entries.size())
        while (!m_entries.back())
            m_entries.pop_back();
    if (removed == m_first)
        while (!m_entries[m_first])
            ++m_first;
}

// Everything before the earliest entry is a gap too, so the entries close up in one pass.
void TrackingList::closeUp() {
    std::erase(m_entries, nullptr);
    m_first = 0;
}
