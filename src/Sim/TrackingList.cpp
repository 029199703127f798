#include "Sim/TrackingList.h"

#include "Debug/Debug.h"

#include <algorithm>

namespace {

/// Gaps tolerated beyond one for each entry, so that short lists are not closed up over and over.
constexpr std::size_t kSpareGaps = 16;

}  // namespace

void TrackingList::remove(const Selection* selection, Ticket ticket) {
    const std::size_t place = placeOf(ticket);
    if (place < m_entries.size() && m_entries[place].selection == selection) {
        removeAt(place);
        return;
    }
    dbAssert(!"a tracked selection is missing from its member's list");
}

// A list that has not been closed up holds each entry at the place of its ticket; closing up only moves entries
// down. The size when the ticket has no entry.
std::size_t TrackingList::placeOf(Ticket ticket) const {
    if (ticket < m_entries.size() && m_entries[ticket].ticket == ticket)
        return static_cast<std::size_t>(ticket);
    const auto below = m_entries.begin() + static_cast<std::ptrdiff_t>(std::min<Ticket>(ticket, m_entries.size()));
    const auto found = std::lower_bound(m_entries.begin() + static_cast<std::ptrdiff_t>(m_first), below, ticket,
                                        [](const Entry& entry, Ticket wanted) { return entry.ticket < wanted; });
    return found != below && found->ticket == ticket ? static_cast<std::size_t>(found - m_entries.begin())
                                                     : m_entries.size();
}

void TrackingList::removeLatestOf(const Selection* selection) {
    for (std::size_t place = m_entries.size(); place-- > m_first;)
        if (m_entries[place].selection == selection) {
            removeAt(place);
            return;
        }
}

std::size_t TrackingList::count(const Selection* selection) const {
    return static_cast<std::size_t>(
        std::ranges::count(m_entries, selection, [](const Entry& entry) { return entry.selection; }));
}

void TrackingList::removeAt(std::size_t place) {
    m_entries[place].selection = nullptr;
    if (--m_size == 0) {
        m_entries.clear();
        m_first = 0;
        m_nextTicket = 0;
        return;
    }
    while (!m_entries.back().selection)
        m_entries.pop_back();
    m_nextTicket = m_entries.back().ticket + 1;  // the tickets of the entries let go at the back are free again
    while (!m_entries[m_first].selection)
        ++m_first;
    if (m_entries.size() - m_size > m_size + kSpareGaps)
        closeUp();
}

void TrackingList::closeUp() {
    const auto kept = std::remove_if(m_entries.begin() + static_cast<std::ptrdiff_t>(m_first), m_entries.end(),
                                     [](const Entry& entry) { return !entry.selection; });
    m_entries.erase(std::move(m_entries.begin() + static_cast<std::ptrdiff_t>(m_first), kept, m_entries.begin()),
                    m_entries.end());
    m_first = 0;
}
