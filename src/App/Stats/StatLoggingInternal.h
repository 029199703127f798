#pragma once

#include "Rules/GameStats.h"
#include "Rules/Players/Player.h"
#include "Sim/GameEvents.h"

/// Turns the events of a game, and the changes of each player's resources, into statistics for as long as it lives.
class StatLoggingInternal final : private GameEventSys::Listener, private Player::Observer {
public:
    explicit StatLoggingInternal(GameStats& stats);
    StatLoggingInternal(const StatLoggingInternal&) = delete;
    StatLoggingInternal& operator=(const StatLoggingInternal&) = delete;
    ~StatLoggingInternal();

    /// Begins a record with what the player has now.
    void addPlayer(const Player& player);

private:
    void onEvent(const GameEventSys::Event& event) override;
    void onResourcesAdded(Player& player, FixedRU amount, ResourceReason reason) override;
    void onResourcesSpent(Player& player, FixedRU amount) override;

    PlayerStats* recordOf(const Player* player) const;
    void onPlayerEvent(PlayerStats& player, const GameEventSys::Event& event);
    void onShipRemoved(const GameEvent_ShipRemoved& event);
    void onShipCaptured(PlayerStats& capturer, const Ship& ship);

    GameStats& m_stats;
    const Player* m_lastToLoseSquadron = nullptr;  // a capture is announced only after the ship has changed sides
};
