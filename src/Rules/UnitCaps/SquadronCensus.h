#pragma once

#include "Squadron/SquadronList.h"

#include <cstdint>
#include <map>
#include <vector>

/// Counts one player's squadrons by unit-caps family, ship type and type key, anew only after the lists have changed.
class SquadronCensus final : private SquadronList::Observer {
public:
    /// The lists must outlive the census.
    SquadronCensus(SquadronList& awake, SquadronList& sleeping);
    ~SquadronCensus();
    SquadronCensus(const SquadronCensus&) = delete;
    SquadronCensus& operator=(const SquadronCensus&) = delete;

    int countOfFamily(int family) { return count(m_byFamily, family); }
    int countOfShipType(int shipType) { return count(m_byShipType, shipType); }
    /// Every squadron of the type key, also one whose key names no type.
    int countOfTypeKey(std::uint32_t typeKey);

private:
    void squadronAdded(Squadron* squadron) override { m_stale = true; }
    void squadronRemoved(Squadron* squadron) override { m_stale = true; }
    int count(const std::map<int, int>& counts, int index);
    void recount();

    /// A type key met in a recount: how many squadrons have it, and how many of them count by its type, once found.
    struct TypeTally {
        std::uint32_t typeKey = 0;
        int squadrons = 0;
        bool typed = false;
        int family = 0;
        int shipType = 0;
        int typedSquadrons = 0;
    };

    SquadronList& m_awake;
    SquadronList& m_sleeping;
    std::map<int, int> m_byFamily;
    std::map<int, int> m_byShipType;
    std::vector<TypeTally> m_tallies;  ///< As the last recount left them; kept for their storage too.
    bool m_stale = true;
};
