#pragma once

#include "Tessarel/LinkSimulation.h"
#include "Tessarel/Mesh.h"

#include <atomic>
#include <deque>
#include <map>

namespace Tessarel {

/// A bad network on loopback, for tests: it takes datagrams on a port of its own and passes them on to one target
/// port, and the answers back, each after the delay plus or minus the jitter (so that datagrams overtake each other),
/// losing some with the simulation's chance. Every sender gets a socket of its own towards the target, so the target
/// sees each as a machine of its own. Polled.
class Relay {
public:
    Relay(std::uint16_t targetPort, LinkSimulation simulation);
    ~Relay();
    Relay(const Relay&) = delete;
    Relay& operator=(const Relay&) = delete;

    /// Where to send to reach the target through the relay.
    std::uint16_t port() const { return m_port; }
    /// For a target whose port is known only once the relay's own is (a machine that must be told it at its start).
    /// Until then what comes for the target is lost, and its sender tries again. May be called while another thread
    /// services the relay.
    void setTargetPort(std::uint16_t port) { m_targetPort = port; }
    void service();

    std::uint32_t passed() const { return m_passed; }
    std::uint32_t lost() const { return m_lost; }
    /// Datagrams that left in another order than they came.
    std::uint32_t overtaken() const { return m_overtaken; }

private:
    struct Datagram {
        std::uint32_t due = 0;
        std::uint64_t serial = 0;
        std::intptr_t socket = -1;
        std::uint32_t ip = 0;
        std::uint16_t port = 0;
        Bytes bytes;
    };
    void hold(std::intptr_t from, std::uint32_t ip, std::uint16_t port, Bytes bytes);
    std::uint32_t next();

    std::atomic<std::uint16_t> m_targetPort = 0;
    LinkSimulation m_simulation;
    std::intptr_t m_socket = -1;
    std::uint16_t m_port = 0;
    std::map<std::uint64_t, std::intptr_t> m_outbound;  // sender (ip << 16 | port) to its socket towards the target
    std::map<std::intptr_t, std::uint64_t> m_senderOf;
    std::deque<Datagram> m_held;
    std::uint64_t m_serial = 0;
    std::uint64_t m_lastSent = 0;
    std::uint32_t m_random = 1;
    std::uint32_t m_passed = 0;
    std::uint32_t m_lost = 0;
    std::uint32_t m_overtaken = 0;
};

}  // namespace Tessarel
