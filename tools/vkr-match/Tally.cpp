/*
 * Keeps a running count for each player while a match plays and turns it into text on request. The
 * constructor hooks into the players and the event system; builds and research then arrive through
 * onEvent and harvests through onResourcesAdded, filed under the player's index. The destructor
 * unhooks through stored raw pointers, so the players must outlive the Tally.
 */
#include "Tally.h"

#include "Rules/Players/Race.h"
#include "Rules/Production/ResearchData.h"
#include "Ship/ShipStatic.h"
#include "Sim/GameEvents.h"
#include "Sim/Universe.h"
#include "Squadron/Squadron.h"
#include "Util/Text.h"

Tally::Tally() {
    for (const auto& player : Universe::instance().getPlayers()) {
        player->addObserver(*this);
        m_players.push_back(player.get());
        // Indexing alone creates an empty record, so a player who does nothing still gets a line
        // in the report.
        m_records[player->getIndex()];
    }
    GameEventSys::instance()->addListener(this);
}

Tally::~Tally() {
    if (GameEventSys* events = GameEventSys::instance())
        events->removeListener(this);
    for (Player* player : m_players)
        player->removeObserver(*this);
}

void Tally::onEvent(const GameEventSys::Event& event) {
    if (!event.player)
        return;
    Record& record = m_records[event.player->getIndex()];
    if (const auto* built = event.as<GameEvent_BuildUnitComplete>()) {
        if (built->squadron && built->squadron->getShipStatic())
            ++record.built[built->squadron->getShipStatic()->getName()];
    } else if (const auto* research = event.as<GameEvent_Research>()) {
        // DoneWithoutCost counts like Completed; research in another state adds nothing.
        if (research->research && (research->state == GameEvent_Research::Completed ||
                                   research->state == GameEvent_Research::DoneWithoutCost))
            record.researched.push_back(research->research->getName());
    }
}

void Tally::onResourcesAdded(Player& player, FixedRU amount, ResourceReason reason) {
    if (reason == ResourceReason::Harvested)
        m_records[player.getIndex()].harvested += amount;
}

std::string Tally::report() const {
    std::string lines;
    for (const auto& [index, record] : m_records) {
        const Player* player = Universe::instance().getPlayer(index);
        const Race* race = player ? Race::get(player->getRaceID()) : nullptr;
        std::string built, researched;
        for (const auto& [type, count] : record.built)
            built += strFormat("%s%s:%d", built.empty() ? "" : ",", type.c_str(), count);
        for (const std::string& item : record.researched)
            researched += (researched.empty() ? "" : ",") + item;
        // The sum still carries its fraction bits, and shifting only here lets two halves
        // harvested apart count as one. Two squadrons of one type and one of another give types=2.
        lines += strFormat("player %d %s: harvested=%lld types=%zu built=%s researched=%s\n", index,
                           race ? race->name.c_str() : "?", static_cast<long long>(record.harvested >> kRUFractionBits),
                           record.built.size(), built.c_str(), researched.c_str());
    }
    return lines;
}
