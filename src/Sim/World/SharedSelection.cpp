/*
 * Copies of a selection share one reference-counted list, while each carries its own untracked
 * draft of pending changes. settle() turns a draft into a list, and letting go of a list is
 * deferred while a side-by-side turn is open.
 */
#include "Sim/SharedSelection.h"

#include "Sim/Parallel/SideBySideTurn.h"
#include "Sim/Save/SaveTable.h"

#include <algorithm>

SharedSelection::SharedSelection(const Selection& members) {
    if (!members.empty())
        own(members);
}

SharedSelection::SharedSelection(const SharedSelection& other) : m_shared(other.m_shared) {
    if (other.m_draft)
        m_draft = std::make_unique<Selection>(Selection::Untracked, *other.m_draft);
}

SharedSelection& SharedSelection::operator=(const SharedSelection& other) {
    // Without this test, letting go during a turn would empty m_shared before it is copied from
    // itself.
    if (this != &other) {
        letGoInOrder();
        m_shared = other.m_shared;
        m_draft = other.m_draft ? std::make_unique<Selection>(Selection::Untracked, *other.m_draft) : nullptr;
    }
    return *this;
}

SharedSelection& SharedSelection::operator=(SharedSelection&& other) {
    if (this != &other) {
        letGoInOrder();
        m_shared = std::move(other.m_shared);
        m_draft = std::move(other.m_draft);
    }
    return *this;
}

SharedSelection::~SharedSelection() {
    letGoInOrder();
}

// The last holder of a list takes its members' tracking with it, which may not be done beside other squadrons.
void SharedSelection::letGoInOrder() {
    // The closure takes the list and leaves m_shared null, so the caller's later overwrite or
    // destruction releases nothing.
    if (m_shared && draftsChanges())
        SideBySideTurn::runInOrder([list = std::move(m_shared)] {});
}

bool SharedSelection::draftsChanges() {
    return SideBySideTurn::open() != nullptr;
}

void SharedSelection::settle() {
    if (!m_draft)
        return;
    const std::unique_ptr<Selection> draft = std::move(m_draft);
    // An equal draft keeps the list shared with other holders. Order counts: {A, B} against {B, A}
    // makes a new list.
    if (!m_shared || !sameMembers(*draft, *m_shared))
        own(*draft);
}

const Selection& SharedSelection::none() {
    static const Selection empty;
    return empty;
}

bool SharedSelection::sameMembers(const Selection& a, const Selection& b) {
    return std::ranges::equal(a, b);
}

void SharedSelection::own(const Selection& members) {
    m_shared = std::make_shared<Selection>(0u, members);
}

void SharedSelection::saveValue(SaveGameData& data) const {
    data.write(get());
}

void SharedSelection::loadValue(SaveGameData& data) {
    // Reading into a new list leaves other holders of the old one unchanged.
    auto loaded = std::make_shared<Selection>();
    data.read(*loaded);
    m_shared = std::move(loaded);
}
