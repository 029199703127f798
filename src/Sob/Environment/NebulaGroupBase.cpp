/*
 * Keeps a countdown for each squadron reported inside a cloud of the group. A report sets it to
 * one second, update runs it down and forgets the squadron at zero, and the queries answer from
 * this record rather than from positions. Squadrons are held by id and looked up when needed, so
 * one that no longer exists is passed over.
 */
#include "Sob/Environment/NebulaGroupBase.h"

#include "Ship/Ship.h"
#include "Sim/SOBGroup.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Universe.h"
#include "Squadron/Squadron.h"

#include <algorithm>

namespace {

constexpr float kSecondsRemembered = 1.0f;

}  // namespace

const SaveTable NebulaGroupBase::s_fields{
    "NebulaGroupBase", {saveField<&NebulaGroupBase::m_squadronsInside>("m_squadronsInside", Deterministic)}};

// With a dt of 0.25, a squadron that is not reported again goes in the fourth update: 0.75, 0.5,
// 0.25, 0. The base group never calls itself finished.
bool NebulaGroupBase::update(float dt) {
    for (auto& [id, secondsLeft] : m_squadronsInside)
        secondsLeft -= dt;
    std::erase_if(m_squadronsInside, [](const auto& entry) { return entry.second <= 0.0f; });
    return false;
}

// Assigns rather than adds, so several ships of one squadron reporting in the same update still
// give it one second.
void NebulaGroupBase::addSquadron(const Squadron& squadron) {
    m_squadronsInside[squadron.getID()] = kSecondsRemembered;
}

bool NebulaGroupBase::anySquadronInside(const SOBGroup& group) const {
    return std::ranges::any_of(group.getSquadrons(), [this](const Squadron* squadron) {
        return !squadron->isSleeping() && containsSquadron(squadron->getID());
    });
}

// Not the opposite of anySquadronInside: both hold for a group that is partly inside, and neither
// for one that is empty or asleep.
bool NebulaGroupBase::anySquadronOutside(const SOBGroup& group) const {
    return std::ranges::any_of(group.getSquadrons(), [this](const Squadron* squadron) {
        return !squadron->isSleeping() && !containsSquadron(squadron->getID());
    });
}

// erase returns the element after the removed one, so the position is advanced only past a
// squadron that stays.
void NebulaGroupBase::removeSquadronsInside(SquadronList& squadrons) const {
    for (auto position = squadrons.begin(); position != squadrons.end();) {
        const Squadron& squadron = **position;
        const bool outside = !squadron.isSleeping() && !squadron.getCommandOfType(CommandType::Launch) &&
                             !containsSquadron(squadron.getID());
        position = outside ? position + 1 : squadrons.erase(position);
    }
}

void NebulaGroupBase::collectSquadronsOfPlayer(SOBGroup& group, int playerIndex) const {
    for (const auto& [id, secondsLeft] : m_squadronsInside)
        if (Squadron* squadron = Universe::instance().findSquadronByID(id);
            squadron && squadron->getPlayerIndex() == playerIndex)
            group.addSquadron(squadron);
}

// Walks a snapshot of the ships because a visit that kills one may change the squadron's own list.
void NebulaGroupBase::forEachShipInside(const std::function<void(Ship&)>& visit) const {
    for (const auto& [id, secondsLeft] : m_squadronsInside)
        if (const Squadron* squadron = Universe::instance().findSquadronByID(id))
            for (Sob* ship : squadron->getShips().snapshot())
                visit(*ship->asShip());
}

void tellLocalAttacker(const Ship& ship, GameEvent_CloudEvent::Code code) {
    Player* local = Universe::instance().getLocalPlayer();
    for (Sob* attacker : ship.getAttackers())
        if (attacker->asShip() && attacker->getOwner() == local)
            return raiseGameEvent(GameEvent_CloudEvent{local, attacker->asShip(), code});
}
