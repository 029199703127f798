#include "Sim/SharedSelection.h"

#include "Sim/Save/SaveTable.h"

#include <algorithm>

SharedSelection::SharedSelection(const Selection& members) {
    if (!members.empty())
        own(members);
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
    auto loaded = std::make_shared<Selection>();
    data.read(*loaded);
    m_shared = std::move(loaded);
}
