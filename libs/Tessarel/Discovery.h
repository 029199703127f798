#pragma once

#include "Tessarel/Mesh.h"

#include <optional>
#include <vector>

namespace Tessarel {

/// The UDP port on which hosts hear the questions of machines that look for games. Every host of one machine shares it.
inline constexpr std::uint16_t kDiscoveryPort = 47811;
/// Where a search without a host asks: the loopback network's broadcast, so that processes of one machine meet.
inline constexpr const char* kLocalBroadcast = "127.255.255.255";

/// One game that answered a search.
struct FoundGame {
    Address address;  // where to join it
    Guid instance{};
    std::uint32_t pingMs = 0;
    std::uint32_t maxPlayers = 0;
    std::uint32_t currentPlayers = 0;
    bool passwordRequired = false;
    std::string name;
    Bytes data;  // what the host gives every searcher
};

/// A host's answer to searches: what it tells is taken from the mesh at each question. Polled, like the mesh.
class Beacon {
public:
    /// Raises NetworkError when the port cannot be shared.
    explicit Beacon(std::uint16_t port = kDiscoveryPort);
    ~Beacon();
    Beacon(const Beacon&) = delete;
    Beacon& operator=(const Beacon&) = delete;

    /// Answers every question that waits, for the given application only.
    void service(const Mesh& mesh, std::span<const std::uint8_t> data);

private:
    std::intptr_t m_socket = -1;
};

/// Asks for games of one application, on the local network or at one host, again every second, and keeps the list of
/// answers: a second answer of a listed instance changes nothing, a new instance at a listed address replaces its
/// entry, and at most kMostGames are kept.
class Scanner {
public:
    static constexpr std::size_t kMostGames = 64;
    static constexpr std::size_t kMostData = 1024;

    Scanner(const Guid& application, std::optional<Address> host, std::uint16_t port = kDiscoveryPort);
    ~Scanner();
    Scanner(const Scanner&) = delete;
    Scanner& operator=(const Scanner&) = delete;

    void service();
    const std::vector<FoundGame>& games() const { return m_games; }

private:
    void ask();
    void take(std::span<const std::uint8_t> answer, std::uint32_t fromIp);

    Guid m_application{};
    std::uint32_t m_target = 0;
    std::uint16_t m_port = 0;
    std::intptr_t m_socket = -1;
    std::uint32_t m_lastAsked = 0;
    bool m_asked = false;
    std::vector<FoundGame> m_games;
};

}  // namespace Tessarel
