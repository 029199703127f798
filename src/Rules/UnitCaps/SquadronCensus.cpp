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

int SquadronCensus::countOfTypeKey(std::uint32_t typeKey) {
    if (m_stale)
        recount();
    const auto found = std::ranges::find(m_tallies, typeKey, &TypeTally::typeKey);
    return found != m_tallies.end() ? found->squadrons : 0;
}

// By type key, which a squadron keeps after its last ship: the count must not depend on when it was taken. A player
// has few types among many squadrons, so each type is looked up once, in the order in which the lists first name it;
// only a key that names no type is looked up again at each squadron that has it.
void SquadronCensus::recount() {
    m_byFamily.clear();
    m_byShipType.clear();
    m_tallies.clear();
    std::size_t last = 0;
    for (const SquadronList* squadrons : {&m_awake, &m_sleeping}) {
        for (const Squadron* squadron : *squadrons) {
            const std::uint32_t typeKey = squadron->getTypeKey();
            if (last >= m_tallies.size() || m_tallies[last].typeKey != typeKey) {
                const auto known = std::ranges::find(m_tallies, typeKey, &TypeTally::typeKey);
                last = static_cast<std::size_t>(known - m_tallies.begin());
                if (known == m_tallies.end())
                    m_tallies.push_back({.typeKey = typeKey});
            }
            TypeTally& tally = m_tallies[last];
            ++tally.squadrons;
            if (!tally.typed) {
                const SobStatic* type = SobStatic::findOrLoadById(SobType::Ship, typeKey);
                if (!type)
                    continue;
                tally.typed = true;
                tally.family = type->getUnitCapsFamily();
                tally.shipType = type->getUnitCapsShipType();
            }
            ++tally.typedSquadrons;
        }
    }
    for (const TypeTally& tally : m_tallies) {
        if (tally.typed) {
            m_byFamily[tally.family] += tally.typedSquadrons;
            m_byShipType[tally.shipType] += tally.typedSquadrons;
        }
    }
    m_stale = false;
}
