#pragma once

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

    bool active() const { return hostPort || !joinAddress.empty(); }
};

/// Meets the other machines and starts the game that they agree on; afterwards the match is stepped as any other.
/// Throws what went wrong, with the network's message.
void startNetworkMatch(Match& match, const NetworkSetup& network, const std::string& level);

/// The machine that joined through a relay keeps it running until the process ends.
void stopRelay();
