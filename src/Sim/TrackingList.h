#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Selection;

/// The tracked selections that hold one object, one entry for each membership, in the order in which they took it.
///
/// A dying object leaves them in that order, so removal keeps it. Removal does not shift the list: it leaves a gap,
/// and the gaps are closed up, in order, once they outnumber the entries. Each entry keeps the ticket that add()
/// gave it, and tickets only grow along the list, gaps included; a selection hands the ticket back to remove its
/// entry, which lies at the ticket's own place until the list is closed up, and is found by halving after. So
/// removing an entry costs the same however many others have left before it.
class TrackingList {
public:
    using Ticket = std::uint64_t;  // no two entries of one list share one, however long the object lives

    Ticket add(Selection* selection) {
        m_entries.push_back({selection, m_nextTicket});
        ++m_size;
        return m_nextTicket++;
    }
    /// Removes the entry that add() gave the ticket for; the selection is the one that it was given to.
    void remove(const Selection* selection, Ticket ticket);
    /// Removes the selection's latest entry, if it has one.
    void removeLatestOf(const Selection* selection);

    /// The earliest entry; null when there is none.
    Selection* front() const { return m_first < m_entries.size() ? m_entries[m_first].selection : nullptr; }
    /// How many entries the selection has.
    std::size_t count(const Selection* selection) const;
    bool empty() const { return m_size == 0; }
    std::size_t size() const { return m_size; }

private:
    struct Entry {
        Selection* selection = nullptr;  // null in a gap
        Ticket ticket = 0;
    };

    std::size_t placeOf(Ticket ticket) const;
    void removeAt(std::size_t place);
    void closeUp();

    std::vector<Entry> m_entries;  // the last is never a gap
    std::size_t m_first = 0;       // nor any before it
    std::size_t m_size = 0;
    Ticket m_nextTicket = 0;  // one past the last entry's
};
