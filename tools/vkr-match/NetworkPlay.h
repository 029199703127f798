#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

class Match;

/// How a match is played between processes: hosted on a port or joined at an address, through the real staging area,
/// start barrier and lockstep network. Every slot is played by a computer player, a joining machine's own slot by one
/// that runs on that machine, so that orders come from every machine.
struct NetworkSetup {
    std::optional<std::uint16_t> hostPort;
    std::string joinAddress;  ///< "host:port"
    int clients = 1;          ///< How many machines the host waits for before it starts.
    /// A bad link of the test relay, between the joining machine and the host: delay, jitter (both ms), loss (%).
    std::optional<std::string> relay;
    /// Steps at the set rate by the clock on the wall, as a player's game does, so that the frame pacer governs the
    /// game speed; otherwise as fast as the other machines allow.
    bool pace = false;

    bool active() const { return hostPort || !joinAddress.empty(); }
};

/// Meets the other machines and starts the game that they agree on; afterwards the match is stepped as any other.
/// Throws what went wrong, with the network's message.
void startNetworkMatch(Match& match, const NetworkSetup& network, const std::string& level);

/// With `pace`, the game's clock follows the wall's: before each tick of the application, the wall time since the
/// last one is given to the game, in pieces no longer than a quarter of a step so that no tick runs two frames.
class WallClockPace {
public:
    /// Waits, if no time worth a tick has passed, and hands the time over.
    void beforeTick();

private:
    std::optional<std::chrono::steady_clock::time_point> m_given;
};

/// The machine that joined through a relay keeps it running until the process ends.
void stopRelay();
