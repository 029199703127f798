#include "Sim/Selection.h"

#include "Sim/Save/SaveTable.h"
#include "Sob/Sob.h"
#include "Sob/Volume.h"
#include "Squadron/Squadron.h"
#include "Squadron/SquadronList.h"

#include <unordered_map>

namespace {

/// Up to this length a plain search is quicker than keeping an index.
constexpr std::size_t kLongestUnindexed = 32;

template <class PositionOf>
float boundsOf(const Selection& sobs, PositionOf positionOf, vector3* min, vector3* max, vector3* centre) {
    if (sobs.empty())
        return 0.0f;
    vector3 low = positionOf(sobs.front());
    vector3 high = low;
    for (Sob* sob : sobs) {
        const vector3 position = positionOf(sob);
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

}  // namespace

/// Says whether a long selection holds a sob, and where. It is only ever asked, never walked, so its own order cannot
/// reach the game.
class Selection::Index {
public:
    explicit Index(const std::vector<Sob*>& list) {
        m_entries.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i)
            added(list[i], i);
    }

    bool contains(const Sob* sob) const { return m_entries.contains(sob); }

    std::size_t find(const std::vector<Sob*>& list, const Sob* sob) const {
        const auto entry = m_entries.find(sob);
        if (entry == m_entries.end())
            return list.size();
        // Ordered removals shift members down without telling us, so the search goes down from where it was.
        if (entry->second.count == 1)
            for (std::size_t i = std::min(entry->second.lastKnownPosition + 1, list.size()); i-- > 0;)
                if (list[i] == sob)
                    return i;
        return static_cast<std::size_t>(std::ranges::find(list, sob) - list.begin());
    }

    void added(const Sob* sob, std::size_t position) {
        Entry& entry = m_entries[sob];
        entry = {position, entry.count + 1};
    }

    void moved(const Sob* sob, std::size_t position) { m_entries[sob].lastKnownPosition = position; }

    void removed(const Sob* sob) {
        if (--m_entries[sob].count == 0)
            m_entries.erase(sob);
    }

private:
    struct Entry {
        std::size_t lastKnownPosition = 0;
        std::size_t count = 0;  // append() does not refuse a member
    };

    std::unordered_map<const Sob*, Entry> m_entries;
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
    m_list.reserve(other.size());
    if (!hasFlag(Untracked))
        m_tickets.reserve(other.size());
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
}

// Searching

const Selection::Index* Selection::index() const {
    if (!m_index && m_list.size() > kLongestUnindexed)
        m_index = std::make_unique<Index>(m_list);
    return m_index.get();
}

Selection::const_iterator Selection::find(const Sob* sob) const {
    if (const Index* lookup = index())
        return begin() + static_cast<std::ptrdiff_t>(lookup->find(m_list, sob));
    return std::find(begin(), end(), sob);
}

bool Selection::contains(const Sob* sob) const {
    const Index* lookup = index();
    return lookup ? lookup->contains(sob) : find(sob) != end();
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

void Selection::add(Sob* sob) {
    insertAt(end(), sob);
}

void Selection::append(Sob* sob) {
    if (!m_mayRepeat && mayAlreadyHold(sob))
        m_mayRepeat = true;
    store(end(), sob);
}

// Only as far as it is cheap to know: a long selection without an index takes the caller at its word. Should the word
// be broken, the member's tracking list still stays whole, only the order in which it leaves its selections may
// differ.
bool Selection::mayAlreadyHold(const Sob* sob) const {
    if (empty())
        return false;
    if (m_index)
        return m_index->contains(sob);
    return size() <= kLongestUnindexed && std::ranges::find(m_list, sob) != m_list.end();
}

void Selection::insertAt(const_iterator position, Sob* sob) {
    if (!contains(sob))
        store(position, sob);
}

void Selection::store(const_iterator position, Sob* sob) {
    const auto place = position - begin();
    if (m_index)
        m_index->added(sob, static_cast<std::size_t>(place));
    m_list.insert(position, sob);
    if (hasFlag(Untracked))
        return;
    m_tickets.insert(m_tickets.begin() + place, track(sob));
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
    const bool tracked = !hasFlag(Untracked);
    if (tracked)
        untrack(place);
    if (hasFlag(Ordered)) {
        m_list.erase(position);
        if (tracked)
            m_tickets.erase(m_tickets.begin() + static_cast<std::ptrdiff_t>(place));
    } else {
        m_list[place] = m_list.back();
        if (m_index)
            m_index->moved(m_list[place], place);
        m_list.pop_back();
        if (tracked) {
            m_tickets[place] = m_tickets.back();
            m_tickets.pop_back();
        }
    }
    if (m_index)
        m_index->removed(sob);
    if (empty())
        m_mayRepeat = false;
    announceRemoved(sob);
    return begin() + static_cast<std::ptrdiff_t>(std::min(place, size()));
}

// From the back, in the order that observers have always heard. Where nobody listens, the members just leave.
void Selection::clear() {
    m_index.reset();
    if (!m_observers.empty()) {
        while (!empty())
            erase(end() - 1);
        return;
    }
    if (!hasFlag(Untracked))
        for (std::size_t place = size(); place-- > 0;)
            untrack(place);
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
    const bool copy = empty() && &other != this && m_observers.empty();
    if (copy)
        m_mayRepeat = other.m_mayRepeat;
    for (std::size_t i = 0, count = other.size(); i < std::min(count, other.size()); ++i)
        copy ? store(end(), other[i]) : append(other[i]);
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

// Tracking and observers

TrackingList::Ticket Selection::track(Sob* sob) {
    return sob->getTrackingSelections().add(this);
}

// Keeps the order: a dying sob leaves its selections in it, and the interface's must not reshuffle the simulation's.
// A member that is here more than once leaves the latest of our entries, so that it keeps its place among the others
// for as long as it stays.
void Selection::untrack(std::size_t place) {
    TrackingList& trackers = m_list[place]->getTrackingSelections();
    if (m_mayRepeat)
        trackers.removeLatestOf(this);
    else
        trackers.remove(this, m_tickets[place]);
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
    return boundsOf(
        *this, [](const Sob* sob) { return sob->getGeometricCentre(); }, min, max, centre);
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

// The members were added under the flags that we were constructed with.
void Selection::loadFlags(SaveGameData& data) {
    storeFlags(data.read<std::uint32_t>(), false);
}
