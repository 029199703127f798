/*
 * Turns what happens in the simulation into the figures of GameStats. While a recorder exists, it
 * hears of events from GameEventSys and of resources from each player it observes. onEvent() finds
 * the record of the player concerned, and onPlayerEvent() picks the counters by the kind of event,
 * passing what it does not handle itself to recordProduction(). addPlayer() counts the squadrons
 * that a player already has when recording starts. Players without a record are ignored. Figures
 * per type are filed under one set of keys for ships and modules alike.
 */
#include "App/Stats/StatLoggingInternal.h"

#include "App/SteamServices.h"
#include "Math/Scalar.h"
#include "Rules/Production/BuildData.h"
#include "Rules/Production/ResearchData.h"
#include "Rules/Production/ResearchManager.h"
#include "Rules/Subsystems/SubSystem.h"
#include "Rules/TeamColour.h"
#include "Rules/TeamColourRegistry.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/Universe.h"
#include "Sim/VkrIdentify.h"
#include "Squadron/Squadron.h"

#include <algorithm>

namespace {

constexpr std::size_t kMaxSteamTypeName = 31;

std::int32_t now() {
    return toInt(Universe::instance().getTotalTime());
}

/// Fixed-point totals end at two million units, which a long game can reach.
void accumulate(FixedRU& total, FixedRU amount) {
    // The sum is made in 64 bits, so it cannot wrap before the clamp: 2,147,483,000 plus 1,000
    // becomes 2,147,483,647.
    total = static_cast<FixedRU>(std::clamp<std::int64_t>(std::int64_t{total} + amount, INT32_MIN, INT32_MAX));
}

// The build cost is that of a squadron. The division drops the remainder: 500 for 3 ships gives
// 166 each, so the ships of a squadron can add up to less than squadronValue().
std::int32_t shipValue(const Ship& ship) {
    return ship.getShipStatic().buildCost / std::max(1, ship.getShipStatic().SquadronSize);
}

// The cost is read from the first ship, so a squadron that is null or has no ships is worth 0.
std::int32_t squadronValue(const Squadron* squadron) {
    return squadron && squadron->hasShips() ? squadron->getFirstShip()->getShipStatic().buildCost : 0;
}

std::uint32_t typeKeyOf(const Sob& sob) {
    return VkrIdentify::getSobId(sob.getSobStatic().getName());
}

bool isWipedOut(const Squadron& squadron) {
    return squadron.getShips().all([](const Sob* ship) { return ship->isDead(); });
}

// One ship that qualifies is enough, and ships that are not selectable are passed over.
bool canDo(const Squadron& squadron, AbilityType ability) {
    return squadron.getShips().any(
        [&](const Sob* ship) { return ship->isSelectable() && static_cast<const Ship*>(ship)->canDoAbility(ability); });
}

std::int32_t countResearchItems(const Player& player) {
    const ResearchManager& research = player.getResearchManager();
    return static_cast<std::int32_t>(research.getMasterList().size() - research.getRestrictedResearch().size());
}

// Only the local player's deeds count. A type name is cut to 31 characters before the suffix is
// added, and a statistic that getStat() cannot supply is left alone.
void addToSteamStat(const PlayerStats& player, const Sob& sob, const char* suffix, int amount) {
    if (!SteamServices::statsRequested() || player.playerIndex != GameSettings::i()->getLocalPlayerIndex())
        return;
    const std::string name = sob.getSobStatic().getName().substr(0, kMaxSteamTypeName) + suffix;
    if (int value = 0; SteamServices::getStat(name, value))
        SteamServices::setStat(name, value + amount);
}

void recordSquadronActive(PlayerStats& player, const Squadron& squadron) {
    ShipTypeStats& type = player.ofType(squadron.getTypeKey());
    // The count is raised before the comparison: 3 active with a maximum of 3 becomes 4 and 4.
    type.squadsMax = std::max(type.squadsMax, ++type.numSquadActive);
}

// The counts differ in unit: a squadron of 5 ships adds 5 to numProduced but 1 to shipsBuilt, and
// its worth once to both totals. A squadron that can both build and harvest is counted in both
// groups.
void recordSquadronBuilt(PlayerStats& player, const Squadron& squadron) {
    const auto ships = static_cast<int>(squadron.getShipCount());
    const std::int32_t value = squadronValue(&squadron);
    ShipTypeStats& type = player.ofType(squadron.getTypeKey());
    type.numProduced += ships;
    type.numProducedInRUs += value;
    ++player.shipsBuilt;
    player.shipsBuiltInRUs += value;
    if (canDo(squadron, AB_Builder)) {
        ++player.buildShipsBuilt;
        player.buildShipsBuiltInRUs += value;
    }
    if (canDo(squadron, AB_Harvest)) {
        ++player.harvestersBuilt;
        player.harvestersBuiltInRUs += value;
    }
    if (ships > 0)
        addToSteamStat(player, *squadron.getFirstShip(), "_Built", ships);
}

void noteFirstBuilt(ShipTypeStats& type) {
    if (type.timeFirstBuilt == 0)
        type.timeFirstBuilt = now();
}

void recordQueued(PlayerStats& player, const BuildData& item, int change) {
    if (!item.isSubSystem())
        player.ofType(item.getTypeId()).numSquadQueued += change;
}

void recordSubSystemBuilt(PlayerStats& player, const SubSystem& subSystem) {
    const std::int32_t value = subSystem.getSubSystemStatic().costToBuild;
    ShipTypeStats& type = player.ofType(subSystem.getStaticInfoId());
    ++type.numProduced;
    type.numProducedInRUs += value;
    noteFirstBuilt(type);
    ++player.subsystemsBuilt;
    player.subsystemsBuiltInRUs += value;
}

void recordResearch(PlayerStats& player, const GameEvent_Research& event) {
    if (event.state != GameEvent_Research::Completed && event.state != GameEvent_Research::DoneWithoutCost)
        return;
    // Counted anew, so that restrictions changed since addPlayer() are taken in.
    player.researchTotal = countResearchItems(*event.player);
    ++player.researchCount;
    player.researchRUValue += event.research->getCost();
}

void recordProduction(PlayerStats& player, const GameEventSys::Event& event) {
    if (const auto* start = event.as<GameEvent_BuildUnitStart>())
        recordQueued(player, *start->buildData, 1);
    if (const auto* cancel = event.as<GameEvent_BuildUnitCancel>())
        recordQueued(player, *cancel->buildData, -1);
    if (const auto* built = event.as<GameEvent_BuildSubSystemComplete>())
        recordSubSystemBuilt(player, *built->subSystem);
    if (const auto* research = event.as<GameEvent_Research>())
        recordResearch(player, *research);
    if (const auto* complete = event.as<GameEvent_BuildUnitComplete>(); complete && complete->squadron) {
        // Only the queue and the first time change here; the ships themselves are counted when the
        // squadron is added to the player.
        ShipTypeStats& type = player.ofType(complete->squadron->getTypeKey());
        --type.numSquadQueued;
        noteFirstBuilt(type);
    }
}

// Called once per ship destroyed, while the squadron figures move only with its last ship. The
// bounty rate is that of the ship's owner: a ship worth 100 at a rate of 0.25 pays the killer 25.
void recordKill(PlayerStats& killer, const Ship& ship, const Player& owner, bool lastOfSquadron) {
    if (lastOfSquadron) {
        ++killer.squadKills;
        killer.squadKillsInRUs += squadronValue(ship.getSquadron());
    }
    ++killer.kills;
    killer.killsInRUs += shipValue(ship);
    addToSteamStat(killer, ship, "_Killed", 1);

    Player* paid = Universe::instance().getPlayer(killer.playerIndex);
    // The bounty is paid as a refund, which onResourcesAdded() leaves out of the gathered totals.
    if (paid && owner.getBounty() > 0.0f)
        paid->addResourceUnits(toFixedRU(toInt(static_cast<float>(shipValue(ship)) * owner.getBounty())),
                               ResourceReason::Refund);
}

}  // namespace

StatLoggingInternal::StatLoggingInternal(GameStats& stats) : m_stats(stats) {
    for (const auto& player : Universe::instance().getPlayers())
        player->addObserver(*this);
    // The interest is a range of kinds, so it depends on their order in GameEventKind: a kind
    // handled below but moved outside these two would no longer arrive.
    GameEventSys::instance()->addListener(
        this, GameEventSys::Interest::range(GameEventKind::BuildUnitStart, GameEventKind::PlayerNameChanged));
}

// Undoes both registrations, so that nobody calls a recorder that is gone.
StatLoggingInternal::~StatLoggingInternal() {
    GameEventSys::instance()->removeListener(this);
    for (const auto& player : Universe::instance().getPlayers())
        player->removeObserver(*this);
}

void StatLoggingInternal::addPlayer(const Player& player) {
    const TeamColour& colour = TeamColourRegistry::instance()->getTeamColour(player.getTeamColourHandle());
    // gatheredRUs starts at what the player already owns, so it can exceed the sum of the four
    // sources.
    PlayerStats& record =
        m_stats.players.emplace_back(PlayerStats{.playerIndex = player.getIndex(),
                                                 .name = player.getName().substr(0, PlayerStats::kMaxNameLength),
                                                 .race = player.getRaceID(),
                                                 .allies = player.getAllies(),
                                                 .badge = colour.getBadgeTextureName(),
                                                 .stripeColour = colour.getStripeColour(),
                                                 .baseColour = colour.getBaseColour(),
                                                 .researchTotal = countResearchItems(player),
                                                 .gatheredRUs = toFixedRU(player.getResourceUnits())});
    // Squadrons owned at the start, sleeping ones included, count as both active and built.
    for (const SquadronList* squadrons : {&player.getOwnedSquadrons(), &player.getSleepingSquadrons()}) {
        for (const Squadron* squadron : *squadrons) {
            recordSquadronActive(record, *squadron);
            recordSquadronBuilt(record, *squadron);
        }
    }
}

PlayerStats* StatLoggingInternal::recordOf(const Player* player) const {
    return player ? m_stats.findPlayer(player->getIndex()) : nullptr;
}

void StatLoggingInternal::onEvent(const GameEventSys::Event& event) {
    // Remembered for onShipCaptured(), which is given only the new owner; the removal has to
    // arrive before the capture.
    if (event.kind == GameEventKind::RemoveSquadronFromPlayer)
        m_lastToLoseSquadron = event.player;

    if (const auto* killed = event.as<GameEvent_PlayerKilled>()) {
        // Only the first report counts: after it the state is no longer Playing, so timeKilled is
        // not overwritten.
        if (PlayerStats* record = recordOf(killed->killed); record && record->state == PlayerStats::State::Playing) {
            record->state = PlayerStats::State::Killed;
            record->timeKilled = now();
        }
    } else if (const auto* renamed = event.as<NDGameEvent_PlayerNameChanged>()) {
        if (PlayerStats* record = recordOf(renamed->renamed))
            record->name = renamed->renamed->getName().substr(0, PlayerStats::kMaxNameLength);
    } else if (PlayerStats* record = recordOf(event.player)) {
        onPlayerEvent(*record, event);
    }
}

void StatLoggingInternal::onPlayerEvent(PlayerStats& player, const GameEventSys::Event& event) {
    if (const auto* removed = event.as<GameEvent_ShipRemoved>()) {
        onShipRemoved(*removed);
    } else if (const auto* added = event.as<GameEvent_AddSquadronToPlayer>()) {
        // A transferred squadron is active for its new owner but not built by them.
        recordSquadronActive(player, *added->squadron);
        if (!added->transferred)
            recordSquadronBuilt(player, *added->squadron);
    } else if (const auto* lost = event.as<GameEvent_RemoveSquadronFromPlayer>()) {
        if (!isWipedOut(*lost->squadron))  // or it has been counted with its last ship
            --player.ofType(lost->squadron->getTypeKey()).numSquadActive;
    } else if (const auto* joined = event.as<GameEvent_AddShipToSquadron>()) {
        // The result is dropped: the call is there to give the ship's type an entry.
        player.ofType(typeKeyOf(*joined->ship));
    } else if (const auto* captured = event.as<GameEvent_ShipCaptured>()) {
        if (captured->capturer && captured->target)
            onShipCaptured(player, *captured->target);
    } else if (const auto* alliance = event.as<GameEvent_PlayerAlliance>()) {
        if (alliance->state == GameEvent_PlayerAlliance::ResourcesGiven && alliance->amount > 0)
            accumulate(player.tributeDonated, toFixedRU(alliance->amount));
    } else if (event.kind == GameEventKind::Combat) {
        // A flag marks the first combat instead of a zero time, so later combat does not move the
        // time.
        if (!std::exchange(m_stats.firstCombatSeen, true))
            m_stats.firstCombatTime = now();
    } else {
        recordProduction(player, event);
    }
}

void StatLoggingInternal::onShipRemoved(const GameEvent_ShipRemoved& event) {
    const Ship& ship = *event.ship;
    if (ship.hasQuietDeath())
        return;  // a cinematic took it away: the record does not hear of it at all
    // Not null, because this is reached only through the record that onEvent() found for the same
    // player.
    PlayerStats& owner = *recordOf(event.player);
    ShipTypeStats& type = owner.ofType(typeKeyOf(ship));
    // The ship removed must already read as dead here, or its squadron would not look wiped out.
    const bool lastOfSquadron = ship.getSquadron() && isWipedOut(*ship.getSquadron());
    if (lastOfSquadron) {
        --type.numSquadActive;
        ++owner.squadLosses;
        owner.squadLossesInRUs += squadronValue(ship.getSquadron());
    }
    ++owner.losses;
    owner.lossesInRUs += shipValue(ship);
    ++type.numLost;
    type.numLostInRUs += shipValue(ship);

    // The loss above counts whatever the cause, but a kill needs a weapon and a remover other than
    // the owner.
    PlayerStats* killer = m_stats.findPlayer(event.remover);
    if (event.reason == KillReason::Weapon && killer && killer != &owner)
        recordKill(*killer, ship, *event.player, lastOfSquadron);
}

void StatLoggingInternal::onShipCaptured(PlayerStats& capturer, const Ship& ship) {
    const std::int32_t value = squadronValue(ship.getSquadron());
    ++capturer.enemyShipsCaptured;
    capturer.enemyShipsCapturedInRUs += value;
    if (PlayerStats* former = recordOf(m_lastToLoseSquadron)) {
        ++former->ownShipsCaptured;
        former->ownShipsCapturedInRUs += value;
        ShipTypeStats& type = former->ofType(typeKeyOf(ship));
        ++type.capturedCount;
        type.capturedCountInRUs += value;
    }
}

void StatLoggingInternal::onResourcesAdded(Player& player, FixedRU amount, ResourceReason reason) {
    PlayerStats* record = recordOf(&player);
    if (!record)
        return;
    // Adds to one source and to the total together. Transfers raise only tributeReceived, and
    // refunds raise nothing: 100 harvested and 50 transferred add 100 to the gathered total and 50
    // to the tribute.
    const auto gather = [&](FixedRU& source) {
        accumulate(source, amount);
        accumulate(record->gatheredRUs, amount);
    };
    switch (reason) {
    case ResourceReason::Refund: break;
    case ResourceReason::Transfer: accumulate(record->tributeReceived, amount); break;
    case ResourceReason::Harvested: gather(record->gatheredRUAsteroid); break;
    case ResourceReason::DustCloud: gather(record->gatheredRUDustCloud); break;
    case ResourceReason::Salvaged: gather(record->gatheredRUSalvage); break;
    case ResourceReason::Nebula: gather(record->gatheredRUNebula); break;
    }
}

void StatLoggingInternal::onResourcesSpent(Player& player, FixedRU amount) {
    if (PlayerStats* record = recordOf(&player))
        accumulate(record->spentRUs, amount);
}
