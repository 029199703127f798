#include "Sim/TrackingList.h"

#include "Debug/Debug.h"

#include <algorithm>

TrackingList::~TrackingList() {
    for (Holder* entry : m_entries)
        if (entry && !entry->selection)
            drop(entry);
}

// Closing up only moves entries down. Above is only looked at for a selection that holds the object more than once
// without knowing it, which may have taken the lower entry already.
void TrackingList::removeMoved(const Holder* selection, Ticket ticket) {
    const std::size_t start = std::min(std::size_t{ticket}, m_entries.size());
    // Closing up may have moved the entry down by hundreds of places: skip down eight at a time to the eight that may
    // hold it, then four at a time to the four that hold it, then take the highest of them as before. The first skip
    // compares the addresses' low halves only, which tell nearly all selections apart at half the work; an eight that
    // only looks like it is passed over by the exact skip that follows.
    std::size_t below = start;
    const Holder* const* const entry = m_entries.data();
    const auto lowHalf = [](const Holder* held) {
        return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(held));
    };
    const std::uint32_t wanted = lowHalf(selection);
    while (below >= m_first + 8) {
        bool maybe = false;
        for (std::size_t i = 1; i <= 8; ++i)
            maybe |= lowHalf(entry[below - i]) == wanted;
        if (maybe)
            break;
        below -= 8;
    }
    for (; below >= m_first + 4; below -= 4)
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

TrackingList::Ticket TrackingList::addAfterMakingRoom(Holder* selection) {
    if (mustCloseUp())
        closeUp();
    if (m_entries.size() == m_entries.capacity())
        m_entries.reserve(std::max(kFirstRoom, 2 * m_entries.capacity()));
    m_entries.push_back(selection);
    ++m_size;
    return static_cast<Ticket>(m_entries.size() - 1);
}

void TrackingList::removeLatestOf(const Holder* selection) {
    for (std::size_t place = m_entries.size(); place-- > m_first;)
        if (m_entries[place] == selection) {
            removeAt(place, m_entries.size());
            return;
        }
}

Selection* TrackingList::front() {
    while (m_first < m_entries.size()) {
        Holder* const entry = m_entries[m_first];
        if (entry->selection)
            return entry->selection;
        removeAt(m_first, m_entries.size());
        drop(entry);
    }
    return nullptr;
}

std::size_t TrackingList::count(const Selection* selection) const {
    return static_cast<std::size_t>(
        std::ranges::count_if(m_entries, [&](const Holder* entry) { return entry && entry->selection == selection; }));
}

std::size_t TrackingList::size() const {
    return static_cast<std::size_t>(
        std::ranges::count_if(m_entries, [](const Holder* entry) { return entry && entry->selection; }));
}

void TrackingList::trimEnds(std::size_t removed) {
    if (m_size == 0) {
        m_entries.clear();
        m_first = 0;
        m_keptAtCloseUp = 0;
        return;
    }
    if (removed + 1 == m_entries.size())
        while (!m_entries.back())
            m_entries.pop_back();
    if (removed == m_first)
        while (!m_entries[m_first])
            ++m_first;
}

// Everything before the earliest entry is a gap too, so the entries close up in one pass from there, dropping those let
// go of on the way. A list that is closed up is mostly gaps, and these come in runs, as a command lets go of many
// holders together: whole fours of gaps are passed over at once, and in the other fours every entry is written down
// and only an entry that counts moves the end on, so that no entry has a branch of its own. Each four is read before
// any of it is written, and nothing is written above what has been read.
void TrackingList::closeUp() {
    Holder** const entries = m_entries.data();
    const std::size_t length = m_entries.size();
    std::size_t kept = 0;
    const auto keep = [&](Holder* entry) {
        if (entry && !entry->selection) {
            drop(entry);
            entry = nullptr;
        }
        entries[kept] = entry;
        kept += entry != nullptr;
    };
    std::size_t place = m_first;
    for (; place + 4 <= length; place += 4) {
        Holder* const four[4] = {entries[place], entries[place + 1], entries[place + 2], entries[place + 3]};
        if (!(reinterpret_cast<std::uintptr_t>(four[0]) | reinterpret_cast<std::uintptr_t>(four[1]) |
              reinterpret_cast<std::uintptr_t>(four[2]) | reinterpret_cast<std::uintptr_t>(four[3])))
            continue;
        for (Holder* const entry : four)
            keep(entry);
    }
    for (; place < length; ++place)
        keep(entries[place]);
    dbAssert(kept <= m_size);
    m_entries.resize(kept);
    m_first = 0;
    m_size = kept;
    m_keptAtCloseUp = kept;
}
