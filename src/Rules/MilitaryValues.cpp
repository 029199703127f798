/*
 * Sums the ratings of squadrons' ship types into one set of figures and weighs two such sets
 * against each other.
 */
#include "Rules/MilitaryValues.h"

#include "Ship/ShipStatic.h"
#include "Squadron/Squadron.h"

#include <algorithm>

namespace {

// Pairs a figure with the rating that feeds it, so that add() and scaled() can share one loop.
struct Counter {
    std::int32_t MilitaryValues::*value;
    std::int32_t ShipStatic::*rating;
};

// A new figure needs a line here and one in operator+=, which names the members itself.
constexpr Counter kCounters[] = {
    {&MilitaryValues::fighter, &ShipStatic::fighterValue},
    {&MilitaryValues::corvette, &ShipStatic::corvetteValue},
    {&MilitaryValues::frigate, &ShipStatic::frigateValue},
    {&MilitaryValues::neutral, &ShipStatic::neutralValue},
    {&MilitaryValues::antiFighter, &ShipStatic::antiFighterValue},
    {&MilitaryValues::antiCorvette, &ShipStatic::antiCorvetteValue},
    {&MilitaryValues::antiFrigate, &ShipStatic::antiFrigateValue},
};

}  // namespace

void MilitaryValues::add(const Squadron& squadron) {
    // The test for ships comes first, so the type is not asked of an empty squadron.
    if (squadron.hasShips() && !squadron.isSleeping())
        add(*squadron.getShipStatic());
}

void MilitaryValues::add(const ShipStatic& type) {
    for (const Counter& counter : kCounters)
        this->*counter.value += type.*counter.rating;
}

MilitaryValues MilitaryValues::scaled(float factor) const {
    MilitaryValues result;
    for (const Counter& counter : kCounters)
        result.*counter.value = toInt(static_cast<float>(this->*counter.value) * factor);
    return result;
}

// Each difference stops at 0, so surplus defence against one class does not help against another.
// Fighters 10, corvettes 8 and neutral 2 against antiFighter 15 and antiCorvette 3 give 0 + 5 + 0
// + 2 = 7.
int strengthAgainst(const MilitaryValues& force, const MilitaryValues& opponent) {
    return std::max(0, force.fighter - opponent.antiFighter) + std::max(0, force.corvette - opponent.antiCorvette) +
           std::max(0, force.frigate - opponent.antiFrigate) + force.neutral;
}
