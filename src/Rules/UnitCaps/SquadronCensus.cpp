#include "Rules/UnitCaps/SquadronCensus.h"

#include "Sob/Static/SobStatic.h"
#include "Squadron/Squadron.h"

#include <algorithm>

SquadronCensus::SquadronCensus(SquadronList& awake, SquadronList& sleeping) : m_awake(awake), m_sleeping(sleeping) {
    m_awake.addObserver(this);
    m_sleeping.addObserver(this);
}

SquadronCensus::~SquadronCensus() {
    m_awake.removeObserver(this);
    m_sleeping.removeObserver(this);
}

int SquadronCensus::count(const std::map<int, int>& counts, int index) {
    if (m_stale)
        recount();
    const auto found = counts.find(index);
    return found != counts.end() ? found->second : 0;
}

// By type key, which a squadron keeps after its last ship: the count must not depend on when it was taken. A player
// has few types among many squadrons, so each type is looked up once, in the order in which the lists first name it.
void SquadronCensus::recount() {
    m_byFamily.clear();
    m_byShipType.clear();
    m_tallies.clear();
    std::size_t last = 0;
    for (const SquadronList* squadrons : {&m_awake, &m_sleeping}) {
        for (const Squadron* squadron : *squadrons) {
            const std::uint32_t typeKey = squadron->getTypeKey();
            if (last < m_tallies.size() && m_tallies[last].typeKey == typeKey) {
                ++m_tallies[last].squadrons;
                continue;
            }
            const auto known = std::ranges::find(m_tallies, typeKey, &TypeTally::typeKey);
            if (known != m_tallies.end()) {
                last = static_cast<std::size_t>(known - m_tallies.begin());
                ++known->squadrons;
            } else if (const SobStatic* type = SobStatic::findOrLoadById(SobType::Ship, typeKey)) {
                last = m_tallies.size();
                m_tallies.push_back({typeKey, type->getUnitCapsFamily(), type->getUnitCapsShipType(), 1});
            }
        }
    }
    for (const TypeTally& tally : m_tallies) {
        m_byFamily[tally.family] += tally.squadrons;
        m_byShipType[tally.shipType] += tally.squadrons;
    }
    m_stale = false;
}
