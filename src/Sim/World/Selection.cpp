#include "Sim/Selection.h"

#include "Debug/Debug.h"
#include "Sim/Parallel/SideBySideTurn.h"
#include "Sim/Save/SaveTable.h"
#include "Sob/Sob.h"
#include "Sob/Volume.h"
#include "Squadron/Squadron.h"
#include "Squadron/SquadronList.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

/// Up to this length a plain search is quicker than keeping an index.
constexpr std::size_t kLongestUnindexed = 32;

/// From this length a selection that is cleared with nobody to tell leaves its members' entries behind, let go of,
/// rather than taking each out of its member's list.
constexpr std::size_t kShortestLetGo = 16;

/// How many members ahead a long walk that tracks or untracks them asks for their tracking lists, and twice that for
/// the members themselves, where the lists are kept.
constexpr std::size_t kFetchAhead = 4;
/// The same for members appended together, as by a copy or a scan of space, whose walk does little for each member:
/// hundreds of them, each list far from the last, are asked for further ahead so that the walk does not wait for them.
/// In a large battle, whose members lie beyond the nearer caches, eight ahead still left the walk waiting.
constexpr std::size_t kAppendedFetchAhead = 16;

void prefetchTrackingOf(Sob* sob) {
    __builtin_prefetch(&sob->getTrackingSelections(), 1);
}

/// The first place in `list` that holds `sob`, or its length. A long list is read sixteen members at a time, comparing
/// the low halves of their addresses (the first of each member's two words, as the processor stores them) with the
/// sob's at once, and a run in which none matches is passed over: a dying object searches each target list that holds
/// it, often hundreds long. From a run that holds the sob, or only looks like it, the search goes on member by member.
std::size_t placeOf(const std::vector<Sob*>& list, const Sob* sob) {
    using EightMembers = std::uint32_t __attribute__((ext_vector_type(16)));
    using EightHalves = std::uint32_t __attribute__((ext_vector_type(8)));
    constexpr std::size_t kEight = 8;
    constexpr std::size_t kRun = 2 * kEight;
    static_assert(sizeof(EightMembers) == kEight * sizeof(Sob*));
    static_assert(std::endian::native == std::endian::little, "the first half of an address is its low half");
    Sob* const* const members = list.data();
    const std::size_t length = list.size();
    const auto wanted = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(sob));
    std::size_t place = 0;
    for (; place + kRun <= length; place += kRun) {
        EightMembers first;
        EightMembers second;
        std::memcpy(&first, members + place, sizeof(first));
        std::memcpy(&second, members + place + kEight, sizeof(second));
        const EightHalves firstHalves = __builtin_shufflevector(first, first, 0, 2, 4, 6, 8, 10, 12, 14);
        const EightHalves secondHalves = __builtin_shufflevector(second, second, 0, 2, 4, 6, 8, 10, 12, 14);
        if (__builtin_reduce_or((firstHalves == wanted) | (secondHalves == wanted)) != 0)
            break;
    }
    for (; place < length; ++place)
        if (members[place] == sob)
            return place;
    return length;
}

/// Where each member of a list stands, for a refill that hands on the entries of those that stay. It is only ever
/// asked, so its layout cannot reach the game.
class Places {
public:
    static constexpr std::size_t kNone = SIZE_MAX;

    explicit Places(const std::vector<Sob*>& list)
        : m_slots(std::bit_ceil(std::max<std::size_t>(2 * list.size(), kFewestSlots))) {
        for (std::size_t place = 0; place < list.size(); ++place) {
            Slot& slot = m_slots[slotOf(list[place])];
            if (slot.sob)
                m_distinct = false;
            else
                slot = {list[place], place};
        }
    }

    bool distinct() const { return m_distinct; }

    /// Where `sob` stands, told once; kNone for a sob that is not in the list or whose place has been told.
    std::size_t take(const Sob* sob) {
        Slot& slot = m_slots[slotOf(sob)];
        return slot.sob == sob ? std::exchange(slot.place, kNone) : kNone;
    }

private:
    struct Slot {
        const Sob* sob = nullptr;  // null when free
        std::size_t place = kNone;
    };

    static constexpr std::size_t kFewestSlots = 16;

    /// The slot that holds the sob, or the free one where it would go.
    std::size_t slotOf(const Sob* sob) const {
        const std::size_t mask = m_slots.size() - 1;
        // Objects lie at least 16 bytes apart; the multiplier spreads what is left over the table.
        const std::uint64_t key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(sob)) >> 4;
        std::size_t slot = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
        while (m_slots[slot].sob && m_slots[slot].sob != sob)
            slot = (slot + 1) & mask;
        return slot;
    }

    std::vector<Slot> m_slots;
    bool m_distinct = true;
};

/// Gives `count` members a new entry each at the end of its tracking list, in order, the i-th member being the one at
/// `placeOf(i)`, whose ticket goes to the same place. Members taken up together lie all over memory, so the walk asks
/// for them and the ends of their lists ahead.
template <typename PlaceOf>
void takeEntries(Sob* const* members, TrackingList::Ticket* tickets, std::size_t count, PlaceOf placeOf,
                 TrackingList::Holder* ours) {
    for (std::size_t taken = 0; taken < count; ++taken) {
        if (taken + 2 * kAppendedFetchAhead < count)
            prefetchTrackingOf(members[placeOf(taken + 2 * kAppendedFetchAhead)]);
        if (taken + kAppendedFetchAhead < count)
            members[placeOf(taken + kAppendedFetchAhead)]->getTrackingSelections().prefetchForAdd();
        const std::size_t place = placeOf(taken);
        tickets[place] = members[place]->getTrackingSelections().add(ours);
    }
}

}  // namespace

/// Says whether a long selection holds a sob, and where. It is only ever asked, never walked, so its own order cannot
/// reach the game.
///
/// Target lists of hundreds of ships are indexed and dropped many times a step, so the entries lie in one open table
/// (linear probing, kept at most half full) rather than in a node each. Many are asked only once or twice before they
/// are dropped, such as by a dying ship leaving each selection that holds it, so the table is filled only once plain
/// searches of the list have cost about as much: until then the selection searches its list and tells us how far.
/// Either way the answer is the same, as the list alone decides it.
class Selection::Index {
public:
    bool built() const { return !m_slots.empty(); }

    /// A plain search has read `read` members of `list`; fills the table once such reads add up to enough.
    void searched(const std::vector<Sob*>& list, std::size_t read) {
        m_read += read;
        if (m_read > kSearchesBeforeBuilding * list.size())
            build(list);
    }

    bool contains(const Sob* sob) const { return m_slots[slotOf(sob)].sob == sob; }

    std::size_t find(const std::vector<Sob*>& list, const Sob* sob) const {
        const Slot& slot = m_slots[slotOf(sob)];
        if (slot.sob != sob)
            return list.size();
        // Ordered removals shift members down without telling us, so the search goes down from where it was.
        if (slot.entry.count == 1)
            for (std::size_t i = std::min(std::size_t{slot.entry.lastKnownPosition} + 1, list.size()); i-- > 0;)
                if (list[i] == sob)
                    return i;
        return static_cast<std::size_t>(std::ranges::find(list, sob) - list.begin());
    }

    void fetchSlotEarly(const Sob* sob) const { __builtin_prefetch(&m_slots[home(sob)]); }

    /// Where the list last held the sob, from which find() searches down for a sob held once; the list's length when
    /// the sob is not here or the list has since grown shorter than that.
    std::size_t lastKnownPlace(const std::vector<Sob*>& list, const Sob* sob) const {
        const Slot& slot = m_slots[slotOf(sob)];
        return slot.sob == sob ? std::min<std::size_t>(slot.entry.lastKnownPosition, list.size()) : list.size();
    }

    void added(const Sob* sob, std::size_t position) {
        Entry& entry = entryOf(sob);
        entry = {static_cast<std::uint32_t>(position), entry.count + 1};
    }

    void moved(const Sob* sob, std::size_t position) {
        entryOf(sob).lastKnownPosition = static_cast<std::uint32_t>(position);
    }

    void removed(const Sob* sob) {
        const std::size_t slot = slotOf(sob);
        if (m_slots[slot].sob && --m_slots[slot].entry.count == 0)
            erase(slot);
    }

private:
    // Thousands of long target lists keep a table each, mostly a half to three quarters empty: a slot takes two words,
    // not three. No selection comes near four thousand million members.
    struct Entry {
        std::uint32_t lastKnownPosition = 0;
        std::uint32_t count = 0;  // append() does not refuse a member
    };
    struct Slot {
        const Sob* sob = nullptr;  // null when free
        Entry entry;
    };
    static_assert(sizeof(Slot) == 2 * sizeof(void*));

    static constexpr std::size_t kFewestSlots = 64;
    /// In whole lists: reading a member costs a small part of what entering it in the table does, and most selections
    /// that are searched at all are dropped after a few searches, so the table waits until this many have been read.
    static constexpr std::size_t kSearchesBeforeBuilding = 16;

    void build(const std::vector<Sob*>& list) {
        m_slots.resize(std::bit_ceil(std::max<std::size_t>(2 * list.size(), kFewestSlots)));
        for (std::size_t i = 0; i < list.size(); ++i)
            added(list[i], i);
    }

    std::size_t home(const Sob* sob) const {
        // Objects lie at least 16 bytes apart; the multiplier spreads what is left over the table.
        const std::uint64_t key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(sob)) >> 4;
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (m_slots.size() - 1);
    }

    /// The slot that holds the sob, or the free one where it would go.
    std::size_t slotOf(const Sob* sob) const {
        std::size_t slot = home(sob);
        while (m_slots[slot].sob && m_slots[slot].sob != sob)
            slot = (slot + 1) & (m_slots.size() - 1);
        return slot;
    }

    /// The sob's entry, made empty if it had none.
    Entry& entryOf(const Sob* sob) {
        std::size_t slot = slotOf(sob);
        if (!m_slots[slot].sob) {
            if (2 * (m_used + 1) > m_slots.size()) {
                grow();
                slot = slotOf(sob);
            }
            m_slots[slot] = {sob, {}};
            ++m_used;
        }
        return m_slots[slot].entry;
    }

    void grow() {
        std::vector<Slot> old(2 * m_slots.size());
        old.swap(m_slots);
        for (const Slot& slot : old)
            if (slot.sob)
                m_slots[slotOf(slot.sob)] = slot;
    }

    /// Frees the slot and moves up the entries after it that could no longer be found past the gap.
    void erase(std::size_t gap) {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t next = (gap + 1) & mask; m_slots[next].sob; next = (next + 1) & mask) {
            const std::size_t wanted = home(m_slots[next].sob);
            // The entry may fill the gap unless its home lies in the stretch after the gap up to itself.
            if (((next - wanted) & mask) >= ((next - gap) & mask)) {
                m_slots[gap] = m_slots[next];
                gap = next;
            }
        }
        m_slots[gap] = {};
        --m_used;
    }

    std::vector<Slot> m_slots;  // empty until built
    std::size_t m_used = 0;
    std::size_t m_read = 0;  // members read by plain searches before the table was built
};

const SaveTable Selection::s_fields{
    "Selection",
    {saveCustom<&Selection::saveMembers, &Selection::loadMembers>("m_list", Deterministic),
     saveCustom<&Selection::saveFlags, &Selection::loadFlags>("m_flags", Deterministic)}};

bool Selection::InsideVolume::operator()(const Sob* sob) const {
    return volume.Inside(sob->getPosition());
}

Selection::Selection() = default;

Selection::Selection(std::uint32_t flags) : m_flags(flags) {}

Selection::Selection(std::uint32_t flags, const Selection& other) : m_flags(flags) {
    appendSelection(other);
}

Selection::Selection(const Selection& other) : Selection(0, other) {}

Selection& Selection::operator=(const Selection& other) {
    if (this != &other) {
        clear();
        appendSelection(other);
    }
    return *this;
}

Selection::~Selection() {
    clear();
    delete m_holder;  // none of our entries is left
}

// Searching

// Once made, the index stays until the selection is emptied, whether or not its table has been built yet: a long
// selection that has been searched knows, from then on, whether an appended member is already here.
const Selection::Index* Selection::index() const {
    if (!m_index && m_list.size() > kLongestUnindexed)
        m_index = std::make_unique<Index>();
    return m_index.get();
}

// Beside other squadrons' commands a list may be searched from several threads at once: it is neither indexed nor
// counted towards its table then, which changes only how soon the table is built.
Selection::const_iterator Selection::find(const Sob* sob) const {
    const bool shared = SideBySideTurn::open() != nullptr;
    const Index* lookup = shared ? m_index.get() : index();
    if (lookup && lookup->built())
        return begin() + static_cast<std::ptrdiff_t>(lookup->find(m_list, sob));
    const auto found = begin() + static_cast<std::ptrdiff_t>(placeOf(m_list, sob));
    if (lookup && !shared)
        m_index->searched(m_list, static_cast<std::size_t>(found - begin()) + (found != end() ? 1 : 0));
    return found;
}

void Selection::fetchRemovalEarly(const Sob* sob, RemovalFetch stage) const {
    const bool indexed = m_index && m_index->built();
    switch (stage) {
    case RemovalFetch::Selection:
        __builtin_prefetch(this);
        __builtin_prefetch(&m_index);
        break;
    case RemovalFetch::Index:
        if (m_index) {
            __builtin_prefetch(m_index.get());
        } else {
            // A short list is searched from its start, and its ticket read there too.
            __builtin_prefetch(m_list.data());
            __builtin_prefetch(m_tickets.data());
        }
        // The last member fills the gap in an unordered list, its ticket with it (an untracked list has none: a
        // prefetch never faults).
        if (!hasFlag(Ordered) && !empty()) {
            __builtin_prefetch(&m_list.back());
            __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(m_tickets.data()) +
                                                             (size() - 1) * sizeof(TrackingList::Ticket)));
        }
        break;
    case RemovalFetch::IndexSlot:
        if (indexed) {
            m_index->fetchSlotEarly(sob);
            // The member that fills the gap is told its new place.
            if (!hasFlag(Ordered) && !empty())
                m_index->fetchSlotEarly(m_list.back());
        }
        break;
    case RemovalFetch::Place:
        if (indexed)
            if (const std::size_t place = m_index->lastKnownPlace(m_list, sob); place < size()) {
                // An untracked selection has no tickets: a prefetch never faults.
                __builtin_prefetch(m_list.data() + place);
                __builtin_prefetch(m_tickets.data() + place);
            }
        break;
    }
}

bool Selection::contains(const Sob* sob) const {
    const Index* lookup = m_index.get();  // find() makes it
    return lookup && lookup->built() ? lookup->contains(sob) : find(sob) != end();
}

bool Selection::allOfType(SobType type) const {
    return all([type](const Sob* sob) { return sob->getSobType() == type; });
}

bool Selection::anyOfType(SobType type) const {
    return any([type](const Sob* sob) { return sob->getSobType() == type; });
}

bool Selection::containsAllOf(const Selection& other) const {
    return !other.empty() && other.all([this](const Sob* sob) { return contains(sob); });
}

bool Selection::intersects(const Selection& other) const {
    return other.any([this](const Sob* sob) { return contains(sob); });
}

bool Selection::equals(const Selection& other) const {
    return size() == other.size() && (empty() || containsAllOf(other));
}

// Adding and removing

void Selection::reserve(std::size_t members) {
    m_list.reserve(members);
    if (!hasFlag(Untracked))
        m_tickets.reserve(members);
}

void Selection::add(Sob* sob) {
    insertAt(end(), sob);
}

void Selection::append(Sob* sob) {
    if (!m_mayRepeat && mayAlreadyHold(sob))
        m_mayRepeat = true;
    store(end(), sob);
}

// Without observers nobody can add while these are stored, so none of them can already be here.
void Selection::appendDistinct(std::span<Sob* const> sobs) {
    if (!m_observers.empty()) {
        for (Sob* sob : sobs)
            append(sob);
        return;
    }
    const std::size_t first = size();
    m_list.insert(m_list.end(), sobs.begin(), sobs.end());
    indexFrom(first);
    if (!hasFlag(Untracked))
        trackFrom(first);
}

// Only as far as it is cheap to know: a long selection without an index takes the caller at its word. Should the word
// be broken, the member's tracking list still stays whole, only the order in which it leaves its selections may
// differ.
bool Selection::mayAlreadyHold(const Sob* sob) const {
    if (empty())
        return false;
    if (m_index)
        return contains(sob);
    return size() <= kLongestUnindexed && std::ranges::find(m_list, sob) != m_list.end();
}

void Selection::insertAt(const_iterator position, Sob* sob) {
    if (!contains(sob))
        store(position, sob);
}

void Selection::insertNewAt(const_iterator position, Sob* sob) {
    if (!m_mayRepeat && mayAlreadyHold(sob))
        m_mayRepeat = true;
    store(position, sob);
}

// Most additions come at the end, where growing the lists is cheaper than an insertion.
void Selection::store(const_iterator position, Sob* sob) {
    const auto place = position - begin();
    const bool atEnd = position == end();
    if (m_index && m_index->built())
        m_index->added(sob, static_cast<std::size_t>(place));
    if (atEnd)
        m_list.push_back(sob);
    else
        m_list.insert(position, sob);
    if (hasFlag(Untracked))
        return;
    const TrackingList::Ticket ticket = track(sob);
    if (atEnd)
        m_tickets.push_back(ticket);
    else
        m_tickets.insert(m_tickets.begin() + place, ticket);
    announceAdded(sob);
}

bool Selection::remove(const Sob* sob) {
    const auto position = find(sob);
    if (position == end())
        return false;
    erase(position);
    return true;
}

Selection::const_iterator Selection::erase(const_iterator position) {
    if (position == end())
        return position;
    const auto place = static_cast<std::size_t>(position - begin());
    Sob* sob = *position;
    Index* const lookup = m_index && m_index->built() ? m_index.get() : nullptr;
    const bool tracked = !hasFlag(Untracked);
    if (tracked)
        untrack(place);
    if (hasFlag(Ordered)) {
        m_list.erase(position);
        if (tracked)
            m_tickets.erase(m_tickets.begin() + static_cast<std::ptrdiff_t>(place));
    } else {
        m_list[place] = m_list.back();
        if (lookup)
            lookup->moved(m_list[place], place);
        m_list.pop_back();
        if (tracked) {
            m_tickets[place] = m_tickets.back();
            m_tickets.pop_back();
        }
    }
    if (lookup)
        lookup->removed(sob);
    if (empty())
        m_mayRepeat = false;
    announceRemoved(sob);
    return begin() + static_cast<std::ptrdiff_t>(std::min(place, size()));
}

// From the back, in the order that observers have always heard. Where nobody listens, the members just leave, and
// those of a long list leave their entries behind.
void Selection::clear() {
    m_index.reset();
    if (!m_observers.empty()) {
        while (!empty())
            erase(end() - 1);
        return;
    }
    const bool tracked = !hasFlag(Untracked);
    if (tracked && size() >= kShortestLetGo) {
        letGoOfAll();
    } else if (tracked && m_mayRepeat) {
        for (std::size_t place = size(); place-- > 0;) {
            if (place >= 2 * kFetchAhead)
                prefetchTrackingOf(m_list[place - 2 * kFetchAhead]);
            untrack(place);
        }
    } else if (tracked) {
        // The common case of a short list, in a loop of its own. Removals change only the members' lists, so our own
        // are read where they lie. The walk asks ahead while there are members ahead, and finishes without asking.
        Sob* const* const members = m_list.data();
        const TrackingList::Ticket* const tickets = m_tickets.data();
        const TrackingList::Holder* const ours = m_holder;
        const auto leave = [&](std::size_t place) {
            members[place]->getTrackingSelections().remove(ours, tickets[place]);
        };
        const auto fetchEntry = [&](std::size_t place) {
            members[place]->getTrackingSelections().prefetchForRemove(tickets[place]);
        };
        std::size_t place = size();
        while (place > 2 * kFetchAhead) {
            --place;
            prefetchTrackingOf(members[place - 2 * kFetchAhead]);
            fetchEntry(place - kFetchAhead);
            leave(place);
        }
        while (place > kFetchAhead) {
            --place;
            fetchEntry(place - kFetchAhead);
            leave(place);
        }
        while (place > 0)
            leave(--place);
    }
    m_list.clear();
    m_tickets.clear();
    m_mayRepeat = false;
}

void Selection::addSelection(const Selection& other) {
    for (std::size_t i = 0; i < other.size(); ++i)
        add(other[i]);
}

void Selection::appendSelection(const Selection& other) {
    // Nobody can add to an empty selection that nobody observes while it is filled, so it repeats what `other` does.
    if (empty() && &other != this && m_observers.empty()) {
        m_mayRepeat = other.m_mayRepeat;
        m_list.assign(other.begin(), other.end());
        indexFrom(0);
        if (!hasFlag(Untracked))
            trackFrom(0);
        return;
    }
    for (std::size_t i = 0, count = other.size(); i < std::min(count, other.size()); ++i)
        append(other[i]);
}

void Selection::removeSelection(const Selection& other) {
    for (const Sob* sob : other.snapshot())
        remove(sob);
}

void Selection::setFromSquadrons(const SquadronList& squadrons) {
    clear();
    for (const Squadron* squadron : squadrons)
        addSelection(squadron->getShips());
}

void Selection::replaceWith(const Selection& other) {
    if (&other == this || keepEntriesOfStaying(other))
        return;
    clear();
    appendSelection(other);
}

Selection::Refill Selection::planReplacement(const Selection& other) const {
    Refill plan;
    if (&other != this && mayKeepEntriesFor(other) && m_list != other.m_list && planStaying(other, plan))
        plan.m_from = m_list;
    return plan;
}

// The plan holds for the members that it was made for, which a comparison in order tells cheaply; the rest of what
// keepEntriesOfStaying() would ask is asked again, as it may have changed since.
void Selection::replaceWith(const Selection& other, const Refill& plan) {
    if (&other == this)
        return;
    const bool planned = !plan.m_from.empty() && plan.m_was.size() == other.size();
    if (!planned || !mayKeepEntriesFor(other) || m_list != plan.m_from)
        return replaceWith(other);
    m_index.reset();
    refill(other, plan);
}

// Only where clearing and appending would tell nobody and leave each member here once. Those that leave drop their
// entries and those that join take new ones at the ends of their lists, as they would have; those that stay keep their
// entries where they are, in place of new ones at the ends. The index goes, as clearing would have it.
bool Selection::keepEntriesOfStaying(const Selection& other) {
    if (!mayKeepEntriesFor(other))
        return false;
    m_index.reset();
    if (m_list == other.m_list)
        return true;
    Refill plan;
    if (!planStaying(other, plan))
        return false;
    refill(other, plan);
    return true;
}

bool Selection::mayKeepEntriesFor(const Selection& other) const {
    return m_observers.empty() && !hasFlag(Untracked) && !m_mayRepeat && !other.m_mayRepeat && !empty() &&
           !other.empty();
}

// Reads the two lists alone, neither index nor tracking. False where a member is here more than once.
bool Selection::planStaying(const Selection& other, Refill& plan) const {
    Places places(m_list);
    if (!places.distinct())
        return false;
    plan.m_was.resize(other.size());
    for (std::size_t place = 0; place < other.size(); ++place) {
        plan.m_was[place] = places.take(other[place]);
        if (plan.m_was[place] == Places::kNone)
            plan.m_joins.push_back(place);
    }
    return true;
}

// The leaving members' entries go first and the joining ones' come after, each in the order of their places.
void Selection::refill(const Selection& other, const Refill& plan) {
    std::vector<TrackingList::Ticket> tickets(other.size());
    for (std::size_t place = 0; place < other.size(); ++place)
        if (const std::size_t was = plan.m_was[place]; was != Places::kNone) {
            tickets[place] = m_tickets[was];
            m_list[was] = nullptr;  // stays
        }
    for (std::size_t place = 0; place < size(); ++place)
        if (m_list[place])
            untrack(place);
    m_list.assign(other.begin(), other.end());
    trackJoining(plan.m_joins, tickets);
    m_tickets = std::move(tickets);
}

// As trackFrom() does, for the members at the places `joins` tells, in its order.
void Selection::trackJoining(std::span<const std::size_t> joins, std::vector<TrackingList::Ticket>& tickets) {
    if (joins.empty())
        return;
    const auto placeOfJoin = [joins](std::size_t join) { return joins[join]; };
    takeEntries(m_list.data(), tickets.data(), joins.size(), placeOfJoin, holder());
}

// Tracking and observers

// Every change of tracking comes here first: the members' lists are no one's to change beside other squadrons.
TrackingList::Holder* Selection::holder() {
    dbAssert(!SideBySideTurn::open());
    if (!m_holder)
        m_holder = new TrackingList::Holder(this);
    return m_holder;
}

// Each member holds one entry of ours for each place that it has here. They stay where they are, so that the members'
// lists, whose other entries keep their places, leave the others in the same order; the next that we track is named
// by a new holder.
void Selection::letGoOfAll() {
    m_holder->selection = nullptr;
    m_holder->lingering = size();
    m_holder = nullptr;
}

TrackingList::Ticket Selection::track(Sob* sob) {
    return sob->getTrackingSelections().add(holder());
}

// For members just appended with nobody to tell, each taking a new entry at the end of its list.
void Selection::trackFrom(std::size_t first) {
    const std::size_t count = size();
    if (first >= count)
        return;  // nothing taken: no holder is made for an empty copy
    TrackingList::Holder* const ours = holder();
    m_tickets.resize(count);
    const auto placeOfTaken = [first](std::size_t taken) { return first + taken; };
    takeEntries(m_list.data(), m_tickets.data(), count - first, placeOfTaken, ours);
}

void Selection::indexFrom(std::size_t first) {
    if (m_index && m_index->built())
        for (std::size_t place = first; place < size(); ++place)
            m_index->added(m_list[place], place);
}

// Keeps the order: a dying sob leaves its selections in it, and the interface's must not reshuffle the simulation's.
// A member that is here more than once leaves the latest of our entries, so that it keeps its place among the others
// for as long as it stays.
void Selection::untrack(std::size_t place) {
    TrackingList& trackers = m_list[place]->getTrackingSelections();
    if (m_mayRepeat)
        trackers.removeLatestOf(m_holder);
    else
        trackers.remove(m_holder, m_tickets[place]);
}

void Selection::untrackAll() {
    for (std::size_t place = 0; place < size(); ++place)
        untrack(place);
    m_tickets.clear();
}

void Selection::storeFlags(std::uint32_t flags, bool announce) {
    const bool wasTracked = !hasFlag(Untracked);
    m_flags = flags;
    if (wasTracked == !hasFlag(Untracked))
        return;
    if (wasTracked) {
        untrackAll();
    } else {
        m_tickets.clear();
        for (Sob* sob : m_list)
            m_tickets.push_back(track(sob));
    }
    if (announce)
        for (Sob* sob : snapshot())
            wasTracked ? announceRemoved(sob) : announceAdded(sob);
}

void Selection::setFlag(Flag flag) {
    storeFlags(m_flags | flag, true);
}

void Selection::clearFlag(Flag flag) {
    storeFlags(m_flags & ~flag, true);
}

void Selection::addObserver(Observer* observer) {
    m_observers.push_back(observer);
}

void Selection::removeObserver(Observer* observer) {
    const auto found = std::ranges::find(m_observers, observer);
    if (found != m_observers.end())
        m_observers.erase(found);
}

void Selection::announceAdded(Sob* sob) {
    for (std::size_t i = 0; i < m_observers.size(); ++i)
        m_observers[i]->sobAdded(sob);
}

void Selection::announceRemoved(Sob* sob) {
    for (std::size_t i = 0; i < m_observers.size();) {
        const std::size_t count = m_observers.size();
        m_observers[i]->sobRemoved(sob);
        if (m_observers.size() >= count)  // otherwise it has removed itself, and the next has taken its place
            ++i;
    }
}

// Geometry

vector3 Selection::getAveragePosition() const {
    vector3 sum;
    for (const Sob* sob : m_list)
        sum += sob->getPosition();
    return empty() ? sum : sum / static_cast<float>(size());
}

float Selection::getBounds(vector3* min, vector3* max, vector3* centre) const {
    return getBoundsOf([](const Sob* sob) { return sob->getGeometricCentre(); }, min, max, centre);
}

float Selection::getBoundsOf(vector3 (*placeOf)(const Sob*), vector3* min, vector3* max, vector3* centre) const {
    if (empty())
        return 0.0f;
    vector3 low = placeOf(front());
    vector3 high = low;
    for (const Sob* sob : m_list) {
        const vector3 position = placeOf(sob);
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], position[axis]);
            high[axis] = std::max(high[axis], position[axis]);
        }
    }
    const vector3 middle = (low + high) * 0.5f;
    if (min)
        *min = low;
    if (max)
        *max = high;
    if (centre)
        *centre = middle;
    return (high - middle).length();
}

// Saving

void Selection::saveMembers(SaveGameData& data) const {
    const auto isSaved = [&](const Sob* sob) { return data.isSaved(*sob); };
    data.stream().writeCount(static_cast<std::size_t>(countIf(isSaved)));
    for (const Sob* sob : m_list)
        if (isSaved(sob))
            data.savePointer(sob);
}

void Selection::loadMembers(SaveGameData& data) {
    for (std::size_t left = data.stream().readCount(); left > 0; --left) {
        Sob* sob = data.restorePointer<Sob>();
        data.checkField(sob);
        add(sob);
    }
}

void Selection::saveFlags(SaveGameData& data) const {
    data.write(m_flags);
}

// The members were added under the flags that we were constructed with. Whether the members know of the selection is
// for its owner to decide: one that relies on the dead leaving it would otherwise keep them once freed.
void Selection::loadFlags(SaveGameData& data) {
    const auto flags = data.read<std::uint32_t>();
    data.checkField((flags & Untracked) == (m_flags & Untracked));
    storeFlags(flags, false);
}
