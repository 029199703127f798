#pragma once

#include "Rules/Players/Player.h"
#include "Sim/GameEventSys.h"

#include <map>
#include <string>
#include <vector>

/// What each player of a match has built, researched and harvested, counted from the news of the game. It only
/// listens, so the match plays as it would without it.
class Tally final : private GameEventSys::Listener, private Player::Observer {
public:
    /// Starts listening to the game that is running.
    Tally();
    Tally(const Tally&) = delete;
    ~Tally();

    /// One line for each player: "player N RACE: harvested=RU built=TYPE:COUNT,... researched=ITEM,...".
    std::string report() const;

private:
    struct Record {
        std::map<std::string, int> built;
        std::vector<std::string> researched;  // in the order done
        std::int64_t harvested = 0;           // whole units
    };

    void onEvent(const GameEventSys::Event& event) override;
    void onResourcesAdded(Player& player, FixedRU amount, ResourceReason reason) override;
    void onResourcesSpent(Player&, FixedRU) override {}

    std::map<int, Record> m_records;
    std::vector<Player*> m_players;
};
