/*
 * Carries out the orders to squadrons by passing them on as commands to the squadrons, their
 * ships' parts or their strike groups. Attack, guard and repair orders work cluster by cluster, so
 * that squadrons near one another can keep their places; the others go through the squadrons or
 * ships one at a time. Orders with fields of their own write them after the base's, and their
 * reading constructors take them back in that sequence. Where hasValidFields() is defined here, it
 * tests what execute() then uses without asking again.
 */
#include "Net/Orders/SquadronOrders.h"

#include "Command/Attack/AttackCommand.h"
#include "Net/Orders/OrderValidator.h"
#include "Orvask/ByteWriter.h"
#include "Rules/Players/AllianceManager.h"
#include "Rules/Players/Player.h"
#include "Ship/Abilities/CloakManager.h"
#include "Ship/Abilities/DefenseFieldManager.h"
#include "Ship/Abilities/SensorPingManager.h"
#include "Ship/Hold/ShipHold.h"
#include "Ship/Ship.h"
#include "Sim/GameEvents.h"
#include "Sim/Tuning/ITweak.h"
#include "Sim/Universe.h"
#include "Squadron/ProximityGroups.h"
#include "Squadron/Squadron.h"
#include "Squadron/StrikeGroup.h"
#include "Squadron/StrikeGroupFormationManager.h"

#include <algorithm>

namespace {

constexpr CommandOrigin kByPlayer = CommandOrigin::Player;

/// Calls `command(squadron, offset)` with each squadron's offset from the centre of its own cluster.
void forEachInCluster(const SquadronList& squadrons, const auto& command) {
    if (squadrons.empty())
        return;
    // Offsets are measured within a cluster, so distant squadrons do not stretch each other's. Two
    // squadrons at x = 100 and x = 300 in one cluster have their centre at 200 and get offsets of
    // -100 and +100; one that is alone in its cluster gets zero.
    for (const std::span<Squadron* const> cluster : findProximityGroups(squadrons.getAveragePosition(), squadrons)) {
        vector3 centre{};
        for (const Squadron* squadron : cluster)
            centre += squadron->getPosition();
        centre /= static_cast<float>(cluster.size());
        for (Squadron* squadron : cluster)
            command(*squadron, squadron->getPosition() - centre);
    }
}

/// Calls `visit` with that part of each ship that has one.
template <class Part>
void forEachPart(const SquadronList& squadrons, Part* (Ship::*getPart)() const, const auto& visit) {
    // Relies on every member of a squadron being a ship, as the result of asShip() is used at
    // once. Ships whose getter gives null are passed over, so mixed squadrons are fine.
    for (const Squadron* squadron : squadrons)
        for (const Sob* ship : squadron->getShips())
            if (Part* part = (ship->asShip()->*getPart)())
                visit(*part);
}

// Hands the list back so that a caller can split and initialise its own list in one expression.
SquadronList splitOff(SquadronList squadrons) {
    StrikeGroup::splitForOrder(squadrons);
    return squadrons;
}

// A squadron pays once, however many of its ships ping. The player must have the full cost and
// every ship must be able to ping before any of them starts.
void ping(const Squadron& squadron) {
    // The cost is scaled by kOneRU to match the raw amount that it is compared with; whole units
    // would be off by that factor.
    const FixedRU cost = toInt(ITweak::i()->sensorPing.cost * kOneRU);
    Player& player = *squadron.getPlayer();
    if (player.getResourceUnitsRaw() < cost ||
        !squadron.getShips().all([](const Sob* ship) { return ship->asShip()->canDoAbility(AB_SensorPing); }))
        return;
    // Being able to ping does not prove that a ship has the manager, so the price is taken only if
    // at least one ping began. A squadron without ships pays nothing.
    bool started = false;
    for (const Sob* ship : squadron.getShips()) {
        if (SensorPingManager* sensor = ship->asShip()->getSensorPingManager()) {
            sensor->startPing();
            started = true;
        }
    }
    if (started)
        player.subtractResourceUnits(cost);
}

}  // namespace

// With targets

AttackOrder::AttackOrder(ByteReader& reader) : OrderOf(reader), m_special(reader.get<std::uint8_t>() != 0) {}

void AttackOrder::write(ByteWriter& writer) const {
    OrderOf::write(writer);
    // Travels as one byte; the reading constructor takes anything but 0 as true.
    writer.write(static_cast<std::uint8_t>(m_special));
}

void AttackOrder::execute() {
    const Selection targets = getTargets();
    forEachInCluster(takeSquadrons(), [&](Squadron& squadron, const vector3& offset) {
        // A member of a strike group gets a zero offset here, whereas guard and repair orders pass
        // on the cluster's offset for members too.
        squadron.attack(targets, kByPlayer,
                        {.specialAttack = m_special, .groupOffset = squadron.getStrikeGroup() ? vector3() : offset});
    });
}

void GuardOrder::execute() {
    const Selection targets = getTargets();
    forEachInCluster(takeSquadrons(),
                     [&](Squadron& squadron, const vector3& offset) { squadron.guard(targets, kByPlayer, offset); });
}

void RepairOrder::execute() {
    const Selection targets = getTargets();
    forEachInCluster(takeSquadrons(),
                     [&](Squadron& squadron, const vector3& offset) { squadron.repair(targets, kByPlayer, offset); });
}

void ResourceOrder::execute() {
    const Selection targets = getTargets();
    for (Squadron* squadron : takeSquadrons())
        squadron->resource(targets, kByPlayer);
}

void DockOrder::execute() {
    for (Squadron* squadron : takeSquadrons())
        squadron->dock(getTarget(), kByPlayer);
}

void LaunchOrder::execute() {
    for (Squadron* squadron : takeSquadrons())
        squadron->launch(getTarget(), kByPlayer);
}

void ParadeOrder::execute() {
    for (Squadron* squadron : takeSquadrons())
        squadron->parade(getTarget(), kByPlayer);
}

void CaptureOrder::execute() {
    for (Squadron* squadron : takeSquadrons())
        squadron->capture(getTarget(), kByPlayer);
}

void SalvageOrder::execute() {
    for (Squadron* squadron : takeSquadrons())
        squadron->salvage(getTarget(), kByPlayer);
}

void FormHyperspaceGateOrder::execute() {
    const Ship* target = getTarget().getShip();
    Squadron* partner = target ? target->getSquadron() : nullptr;
    const SquadronList squadrons = getOwnSquadrons();
    Squadron* first = squadrons.get(0);
    // Ends the order if no own squadron is left in it, if the target is no ship or has no
    // squadron, or if a squadron would be linked with itself.
    if (!first || !partner || first == partner)
        return;
    // Two squadrons of one player need no alliance; for different players it is asked at
    // execution, so an alliance broken since the order was given no longer counts.
    if (first->getPlayer() != partner->getPlayer() &&
        !AllianceManager::areAllied(first->getPlayerIndex(), partner->getPlayerIndex()))
        return;
    // Comes after the checks, so that a refused order leaves the strike groups as they were.
    StrikeGroup::splitForOrder(squadrons);
    // Both ends get the command, each with the other as its partner. The second may be an ally's
    // squadron, which is not among the order's own.
    first->formHyperspaceGate(*partner, kByPlayer);
    partner->formHyperspaceGate(*first, kByPlayer);
}

void HyperspaceViaGateOrder::execute() {
    for (Squadron* squadron : takeSquadrons())
        squadron->hyperspaceViaGate(getTarget(), kByPlayer);
}

SetRallyPointOrder::SetRallyPointOrder(ByteReader& reader) : OrderOf(reader), m_point(readPoint(reader)) {}

void SetRallyPointOrder::write(ByteWriter& writer) const {
    OrderOf::write(writer);
    writer.write(m_point);
}

// The point travels and is tested even if the order names an object; the constructor that takes an
// object leaves it at zero.
bool SetRallyPointOrder::hasValidFields() const {
    return OrderValidator::isPoint(m_point);
}

void SetRallyPointOrder::execute() {
    const SobID target = getTarget();
    forEachPart(getOwnSquadrons(), &Ship::getShipHold, [&](ShipHold& hold) {
        // A living target goes before the point. The hold is given the id, not the object that was
        // found by it.
        target.getLiving() ? hold.setRallyObject(target) : hold.setRallyPoint(m_point);
    });
}

// Without targets

void HaltOrder::execute() {
    for (Squadron* squadron : takeSquadrons())
        squadron->idle(kByPlayer);
}

void RetireOrder::execute() {
    // Over a copy: a squadron that is in a hold already may be gone at once, and leaves the list.
    const SquadronList squadrons = splitOff(getOwnSquadrons());
    for (Squadron* squadron : std::vector(squadrons.begin(), squadrons.end()))
        squadron->retire(kByPlayer);
}

void KamikazeOrder::execute() {
    // The cast below relies on commands of type Attack being AttackCommands. Squadrons without one
    // are left alone, as this order starts no attack itself.
    for (const Squadron* squadron : getOwnSquadrons())
        if (Command* attack = squadron->getCommandOfType(CommandType::Attack))
            static_cast<AttackCommand*>(attack)->kamikaze();
}

// Each squadron pays before the next one is looked at, so the list's sequence decides who pings
// when resources run short. At a cost of 500 and with 1200 in hand, the first two of three able
// squadrons ping, and the third is refused with 200 left.
void SensorPingOrder::execute() {
    for (const Squadron* squadron : getOwnSquadrons())
        ping(*squadron);
}

void CloakOrder::execute() {
    // The flag holds the wanted state, so unlike the pause orders this is no toggle: giving it
    // twice asks for the same thing.
    forEachPart(getOwnSquadrons(), &Ship::getCloakManager,
                [&](CloakManager& cloak) { hasFlag(Option) ? cloak.activate() : cloak.deactivate(); });
}

void DefenseFieldOrder::execute() {
    forEachPart(getOwnSquadrons(), &Ship::getDefenseFieldManager,
                [&](DefenseFieldManager& field) { hasFlag(Option) ? field.activate() : field.deactivate(); });
}

SetTacticsOrder::SetTacticsOrder(ByteReader& reader) : OrderOf(reader), m_tactics(reader.get<TacticsType>()) {}

void SetTacticsOrder::write(ByteWriter& writer) const {
    OrderOf::write(writer);
    writer.write(m_tactics);
}

// The reading constructor puts the received number straight into the enum, so m_tactics may hold
// no real stance until this has been asked.
bool SetTacticsOrder::hasValidFields() const {
    return isTacticsType(static_cast<std::int32_t>(m_tactics));
}

void SetTacticsOrder::execute() {
    for (Squadron* squadron : getOwnSquadrons())
        squadron->setTactics(m_tactics);
}

// Strike groups

FormStrikeGroupOrder::FormStrikeGroupOrder(ByteReader& reader)
    : OrderOf(reader), m_formationIndex(reader.get<std::int32_t>()) {}

void FormStrikeGroupOrder::write(ByteWriter& writer) const {
    OrderOf::write(writer);
    writer.write(m_formationIndex);
}

// execute() looks the name up by this index. With five formations, 0 to 4 pass. std::ssize is
// signed, which keeps the comparison free of a conversion to unsigned.
bool FormStrikeGroupOrder::hasValidFields() const {
    return m_formationIndex >= 0 &&
           m_formationIndex < std::ssize(StrikeGroupFormationManager::instance().getFormationNames());
}

void FormStrikeGroupOrder::execute() {
    const SquadronList squadrons = getOwnSquadrons();
    // Must be found before the split below, which can take squadrons out of their groups. A
    // speaker means that some squadron was in a strike group already, so the event tells of a
    // change and not of a new group.
    const auto member = std::ranges::find_if(squadrons, &Squadron::getStrikeGroup);
    Ship* speaker = member != squadrons.end() ? (*member)->getLeadShip() : nullptr;

    StrikeGroup::splitForOrder(squadrons);
    StrikeGroup* group = StrikeGroup::formStrikeGroup(
        squadrons, StrikeGroupFormationManager::instance().getFormationName(m_formationIndex));
    // Without a group no event is raised; with one, the list it was formed from has a first
    // squadron to name the player.
    if (!group)
        return;
    Player* player = squadrons[0]->getPlayer();
    if (speaker)
        raiseGameEvent(GameEvent_SpecialSpeech{player, speaker, GameEvent_SpecialSpeech::StrikeGroupChanged});
    else
        raiseGameEvent(GameEvent_StrikeGroupFormed{player, group});
}

AddToStrikeGroupOrder::AddToStrikeGroupOrder(ByteReader& reader)
    : OrderOf(reader), m_strikeGroupId(reader.get<std::int32_t>()) {}

void AddToStrikeGroupOrder::write(ByteWriter& writer) const {
    OrderOf::write(writer);
    writer.write(m_strikeGroupId);
}

void AddToStrikeGroupOrder::execute() {
    const SquadronList squadrons = splitOff(getOwnSquadrons());
    StrikeGroup* group = Universe::instance().findStrikeGroupByID(m_strikeGroupId);
    const auto isOwn = [&](const Squadron* member) { return OrderValidator::obeys(*member, getPlayer()); };
    // One member that does not obey the player is enough to refuse the whole group, so an id from
    // elsewhere adds nothing to another player's group. An id that finds no group is ignored.
    if (group && std::ranges::all_of(group->getSquadrons(), isOwn))
        for (Squadron* squadron : squadrons)
            group->addSquadron(*squadron);
}

void LeaveStrikeGroupOrder::execute() {
    const SquadronList squadrons = getOwnSquadrons();
    for (Squadron* squadron : squadrons) {
        // Leaving comes first, so that the active command is reset for a squadron that is already
        // on its own.
        squadron->leaveStrikeGroup();
        squadron->resetActiveCommand();
    }
    // One event serves the whole order, with the first squadron's first ship as the speaker. If no
    // squadron obeys, there is none.
    if (const Squadron* first = squadrons.get(0))
        raiseGameEvent(GameEvent_SpecialSpeech{first->getPlayer(), first->getFirstShip(),
                                               GameEvent_SpecialSpeech::LeftStrikeGroup});
}
