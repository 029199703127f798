#pragma once

#include "Memory/FixedSizeObjAllocator.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class Selection;

/// The tracked selections that hold one object, one entry for each membership, in the order in which they took it.
///
/// A dying object leaves them in that order, so removal keeps it. Removal does not shift the list: it leaves a gap,
/// and the gaps are closed up, in order, by the next addition once they outnumber the entries. add() returns the
/// entry's place, which a selection hands back to remove it; the entry is found there at once unless the list has
/// been closed up since, and otherwise found below it. A run of removals, such as a command's many targets being let
/// go together, so finds every entry where its ticket says; removals never lengthen the list.
///
/// An entry names its selection through the selection's Holder. A long selection that lets go of all its members at
/// once, with nobody to tell, leaves its entries where they are and only marks its holder let go: those entries then
/// count for nobody, and the lists drop them as they close up or as their object leaves the world. Closing up also
/// comes once a list has grown by half since it was last closed up, so that entries let go of never pile up: a ship
/// that stays in many target lists while others take it up and let it go holds at most half as many of them again.
class TrackingList {
public:
    using Ticket = std::uint32_t;

    /// What a selection's entries name. Only the holder of a live selection is ever added, removed or searched for.
    /// Nearly every command, formation and attack style makes one and drops it with its selections, hundreds of them
    /// in a step of orders, so holders come from a pool.
    struct Holder : Pooled<Holder, 1024> {
        explicit Holder(Selection* held) : selection(held) {}

        Selection* selection;       // null once let go of
        std::size_t lingering = 0;  // the entries left behind once let go of; the last one dropped frees the holder
    };

    TrackingList() = default;
    TrackingList(const TrackingList&) = delete;
    TrackingList& operator=(const TrackingList&) = delete;
    ~TrackingList();

    /// Made in place wherever it is called: a long selection takes hundreds of entries at once.
    [[gnu::always_inline]] Ticket add(Holder* selection) {
        if (mustCloseUp() || m_entries.size() == m_entries.capacity()) [[unlikely]]
            return addAfterMakingRoom(selection);
        m_entries.push_back(selection);
        ++m_size;
        return static_cast<Ticket>(m_entries.size() - 1);
    }
    /// Removes the entry of a selection that holds the object once. The ticket is the one add() gave for it.
    void remove(const Holder* selection, Ticket ticket) {
        // In bytes, so that neither the length nor the entry's place needs working out from the other.
        const auto first = reinterpret_cast<std::uintptr_t>(m_entries.data());
        const auto end = reinterpret_cast<std::uintptr_t>(m_entries.data() + m_entries.size());
        const std::uintptr_t entry = first + std::uintptr_t{ticket} * sizeof(Holder*);
        if (entry < end && *reinterpret_cast<Holder* const*>(entry) == selection) {
            *reinterpret_cast<Holder**>(entry) = nullptr;
            --m_size;
            if (entry + sizeof(Holder*) == end || ticket == m_first)
                trimEnds(ticket);
        } else {
            removeMoved(selection, ticket);
        }
    }
    /// Removes the selection's latest entry, if it has one.
    void removeLatestOf(const Holder* selection);

    /// The selection of the earliest entry that counts; null when there is none. Drops the entries let go of before it.
    Selection* front();
    /// How many entries the selection has.
    std::size_t count(const Selection* selection) const;
    /// The entries that count.
    std::size_t size() const;
    bool empty() const { return size() == 0; }

    /// Asks the processor to fetch the memory that remove() with this ticket will look at first, and add() at the end.
    /// Walking a long selection, whose members' lists lie all over memory, waits for them far less so. A ticket past
    /// the end, which closing up leaves behind, and the end of a list without room, which is about to move, cost a
    /// useless fetch at most: a prefetch never faults.
    void prefetchForRemove(Ticket ticket) const {
        __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(m_entries.data()) +
                                                         ticket * sizeof(Holder*)),
                           1);
    }
    void prefetchForAdd() const { __builtin_prefetch(m_entries.data() + m_entries.size(), 1); }
    /// From the earliest entry to the end, gaps among them: the entries that count are at most as many.
    std::size_t placesFromEarliest() const { return m_entries.size() - m_first; }
    /// Asks the processor to fetch the earliest entries, which an object leaving the world reads first.
    void prefetchEarliest() const { __builtin_prefetch(m_entries.data() + m_first); }
    /// Calls visit(n, holder) for the n-th of the earliest `most` entries that are not gaps, whether they count or not,
    /// for asking memory early for what leaving them reads. Reads only.
    template <class Visit>
    void visitEarliest(std::size_t most, Visit visit) const {
        std::size_t visited = 0;
        for (std::size_t place = m_first; place < m_entries.size() && visited < most; ++place)
            if (const Holder* entry = m_entries[place])
                visit(visited++, *entry);
    }

private:
    /// Gaps tolerated beyond one for each entry, so that short lists are not closed up over and over.
    static constexpr std::size_t kSpareGaps = 16;
    /// The room that a list takes at its first entry. Nearly every object joins several lists at once (those of the
    /// world and its kind, then its squadron's and formation's, then the target lists of the attacks on it), and a
    /// list that doubled its room from nothing went to the allocator at its first, second, third, fifth and ninth.
    static constexpr std::size_t kFirstRoom = 16;

    /// Only removing the last or the earliest entry leaves a gap at an end, so no other removal reads the ends: in a
    /// long list they lie in other cache lines than the entry. The only entry is the earliest too. `length` is the
    /// list's, which the caller has read already: after the store the compiler could not know it unchanged.
    void removeAt(std::size_t place, std::size_t length) {
        m_entries[place] = nullptr;
        --m_size;
        if (place + 1 == length || place == m_first)
            trimEnds(place);
    }
    bool mustCloseUp() const {
        return m_entries.size() - m_size > m_size + kSpareGaps ||
               2 * m_entries.size() > 3 * m_keptAtCloseUp + 2 * kSpareGaps;
    }
    /// Out of line, so that an ordinary addition, which has room, is a few instructions.
    [[gnu::noinline]] Ticket addAfterMakingRoom(Holder* selection);
    /// Out of line, so that an ordinary removal only counts the entry off and keeps nothing for it.
    [[gnu::noinline]] void trimEnds(std::size_t removed);
    /// For an entry that closing up has moved down since its ticket was given.
    void removeMoved(const Holder* selection, Ticket ticket);
    void closeUp();
    static void drop(Holder* letGo) {
        if (--letGo->lingering == 0)
            delete letGo;
    }

    std::vector<Holder*> m_entries;   // null in a gap; the last is never a gap
    std::size_t m_first = 0;          // nor any before it
    std::size_t m_size = 0;           // entries that are not gaps, whether they count or not
    std::size_t m_keptAtCloseUp = 0;  // entries left by the last closing up
};
