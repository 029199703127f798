#include "Rules/UnitCaps/SquadronCensus.h"

#include "Sob/Static/SobStatic.h"
#include "Squadron/Squadron.h"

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

// By type key, which a squadron keeps after its last ship: the count must not depend on when it was taken.
void SquadronCensus::recount() {
    m_byFamily.clear();
    m_byShipType.clear();
    for (const SquadronList* squadrons : {&m_awake, &m_sleeping}) {
        for (const Squadron* squadron : *squadrons) {
            if (const SobStatic* type = SobStatic::findOrLoadById(SobType::Ship, squadron->getTypeKey())) {
                ++m_byFamily[type->getUnitCapsFamily()];
                ++m_byShipType[type->getUnitCapsShipType()];
            }
        }
    }
    m_stale = false;
}
