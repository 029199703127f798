#pragma once

#include "Tessarel/Mesh.h"

#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

/// Machines of one test process on the loopback network, and a clock to wait on them.
namespace Loopback {

/// Kept apart from the game's, from other test programs and from other runs of this one on the same network, whose
/// searches would otherwise list each other's hosts.
inline Tessarel::Guid application(std::uint8_t tag) {
    Tessarel::Guid guid{0x56, 0x4B, 0x52, 0x54};
    const auto process = static_cast<std::uint32_t>(getpid());
    for (std::size_t i = 0; i < 4; ++i)
        guid[4 + i] = static_cast<std::uint8_t>(process >> (8 * i));
    guid[15] = tag;
    return guid;
}

inline Tessarel::Mesh::HostConfig hostConfig(std::uint8_t tag, std::uint32_t maxPlayers = 6,
                                             std::string password = "") {
    Tessarel::Mesh::HostConfig config;
    config.info.name = "Lantern Reach";
    config.info.maxPlayers = maxPlayers;
    config.info.application = application(tag);
    config.password = std::move(password);
    config.playerName = "Ysolde";
    config.bindHost = "127.0.0.1";
    return config;
}

inline Tessarel::Mesh::JoinConfig joinConfig(const Tessarel::Mesh& host, std::uint8_t tag, std::string name,
                                             std::string password = "") {
    Tessarel::Mesh::JoinConfig config;
    config.host = {"127.0.0.1", host.port()};
    config.application = application(tag);
    config.password = std::move(password);
    config.playerName = std::move(name);
    config.bindHost = "127.0.0.1";
    return config;
}

/// Services every machine (and whatever else `also` does) until `done` holds; false after the time-out.
template <class... Machines>
bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout, Machines&... machines) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        (machines.service(), ...);
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

/// Every event a machine has queued.
inline std::vector<Tessarel::Event> drain(Tessarel::Mesh& mesh) {
    std::vector<Tessarel::Event> events;
    for (Tessarel::Event event; mesh.poll(event);) {
        events.push_back(std::move(event));
    }
    return events;
}

}  // namespace Loopback
