/*
 * Holds an ordered list of squadron pointers without owning the squadrons, and tells observers as
 * members come and go. Additions end in pushBack() and removals in erase(), which change the list
 * before the observers hear of it. A tracked list also enters itself in the squadron's
 * m_holderLists, one entry per place held, so those entries must change in step with m_list.
 * Loading fills m_list directly and records the holders itself, without announcing the loaded
 * squadrons.
 */
#include "Squadron/SquadronList.h"

#include "Ship/Ship.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Selection.h"
#include "Squadron/Squadron.h"

const SaveTable SquadronList::s_fields{
    "SquadronList",
    {saveCustom<&SquadronList::saveMembers, &SquadronList::loadMembers>("m_list", Deterministic),
     saveCustom<&SquadronList::saveFlags, &SquadronList::loadFlags>("m_flags", Deterministic)}};

SquadronList::SquadronList(const SquadronList& other) : Saveable(other) {
    *this = other;
}

SquadronList& SquadronList::operator=(const SquadronList& other) {
    // Without this test, clear() would empty the source before it is copied.
    if (this != &other) {
        clear();
        for (Squadron* squadron : other)
            pushBack(squadron);
    }
    return *this;
}

SquadronList::~SquadronList() {
    clear();
}

void SquadronList::saveMembers(SaveGameData& data) const {
    data.write(m_list);
}

// Squadrons do not save which lists hold them. They are told at once, as a refused load destroys in any order.
void SquadronList::loadMembers(SaveGameData& data) {
    std::vector<Squadron*> members = data.read<std::vector<Squadron*>>();
    data.checkField(std::ranges::find(members, nullptr) == members.end());
    clear();
    m_list = std::move(members);
    for (Squadron* squadron : m_list)
        recordHolder(squadron);
}

void SquadronList::saveFlags(SaveGameData& data) const {
    data.write(m_flags);
}

void SquadronList::loadFlags(SaveGameData& data) {
    data.checkField(data.read<std::uint32_t>() == m_flags);  // what owns the list decides whether it is tracked
}

vector3 SquadronList::getAveragePosition() const {
    vector3 sum;
    for (const Squadron* squadron : m_list)
        sum += squadron->getPosition();
    return empty() ? sum : sum * (1.0f / static_cast<float>(size()));
}

void SquadronList::add(Squadron* squadron) {
    if (!contains(squadron))
        pushBack(squadron);
}

// Unlike add(), this accepts a squadron that is already listed, which then takes a second place
// and a second holder entry.
void SquadronList::pushBack(Squadron* squadron) {
    m_list.push_back(squadron);
    recordHolder(squadron);
    for (Observer* observer : m_observers)
        observer->squadronAdded(squadron);
}

void SquadronList::addList(const SquadronList& other) {
    for (Squadron* squadron : other)
        add(squadron);
}

void SquadronList::addSquadronsOfShips(const Selection& sobs) {
    for (const Sob* sob : sobs)
        if (const Ship* ship = sob->asShip(); ship && ship->getSquadron())
            add(ship->getSquadron());
}

bool SquadronList::remove(Squadron* squadron) {
    const auto position = std::find(begin(), end(), squadron);
    if (position == end())
        return false;
    erase(position);
    return true;
}

SquadronList::const_iterator SquadronList::erase(const_iterator position) {
    // Kept as an index, because the erase below invalidates the iterator.
    const std::ptrdiff_t place = position - begin();
    Squadron* squadron = *position;
    dropHolder(squadron);
    m_list.erase(position);
    // An observer may remove itself while being told. With two observers, if the first leaves at i
    // = 0, the count falls from 2 to 1 and i stays 0, where the second now stands.
    for (std::size_t i = 0; i < m_observers.size();) {
        const std::size_t count = m_observers.size();
        m_observers[i]->squadronRemoved(squadron);
        if (m_observers.size() >= count)  // otherwise the next has taken the place of one that left
            ++i;
    }
    // Observers may have shortened the list further, so the place is capped at the present end.
    return begin() + std::min(place, std::ssize(m_list));
}

void SquadronList::clear() {
    while (!empty())
        erase(end() - 1);
}

void SquadronList::addObserver(Observer* observer) {
    m_observers.push_back(observer);
}

void SquadronList::removeObserver(Observer* observer) {
    const auto found = std::ranges::find(m_observers, observer);
    if (found != m_observers.end())
        m_observers.erase(found);
}

void SquadronList::recordHolder(Squadron* squadron) {
    if (isTracked())
        squadron->m_holderLists.push_back(this);
}

void SquadronList::dropHolder(Squadron* squadron) {
    if (!isTracked())
        return;
    std::vector<SquadronList*>& holders = squadron->m_holderLists;
    const auto found = std::find(holders.rbegin(), holders.rend(), this);
    // A reverse iterator's base() lies one past its element, so stepping on first gives the
    // element itself: for a match at index 1, found.base() is index 2 and next(found).base() is
    // index 1.
    if (found != holders.rend())
        holders.erase(std::next(found).base());
}
