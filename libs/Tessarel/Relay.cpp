/*
 * Passes UDP datagrams over loopback between senders and one target port, with made-up loss, delay
 * and reordering. Each service() call first drains the sockets, giving every datagram to hold(),
 * which drops it or queues it with a due time. It then sorts the queue and sends what is due.
 * Nothing moves between calls, so the owner has to keep calling service().
 */
#include "Tessarel/Relay.h"

#include "Tessarel/Enet.h"

#include <algorithm>
#include <chrono>

namespace Tessarel {

namespace {

constexpr std::size_t kDatagram = 4096;
constexpr std::size_t kMostHeld = 65536;

std::uint32_t nowMs() {
    using namespace std::chrono;
    return std::uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::uint32_t loopbackIp() {
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    return address.host;
}

ENetSocket openLoopback(std::uint16_t& port) {
    enetStartOnce();
    ENetSocket socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (socket == ENET_SOCKET_NULL) {
        throw NetworkError("cannot open a UDP socket");
    }
    // The receive loops in service() run until nothing is waiting; a blocking socket would stall
    // them there.
    enet_socket_set_option(socket, ENET_SOCKOPT_NONBLOCK, 1);
    ENetAddress address{.host = loopbackIp(), .port = 0};
    ENetAddress bound{};
    if (enet_socket_bind(socket, &address) != 0 || enet_socket_get_address(socket, &bound) != 0) {
        enet_socket_destroy(socket);
        throw NetworkError("cannot open a loopback port");
    }
    port = bound.port;
    return socket;
}

}  // namespace

Relay::Relay(std::uint16_t targetPort, LinkSimulation simulation)
    : m_targetPort(targetPort), m_simulation(simulation), m_random(simulation.seed) {
    m_socket = openLoopback(m_port);
}

Relay::~Relay() {
    for (const auto& [sender, socket] : m_outbound) {
        enet_socket_destroy(ENetSocket(socket));
    }
    enet_socket_destroy(ENetSocket(m_socket));
}

std::uint32_t Relay::next() {
    // The same seed gives the same draws. The upper half is returned because the low bits of such
    // a generator repeat after short periods.
    m_random = m_random * 1103515245u + 12345u;
    return m_random >> 16;
}

void Relay::hold(std::intptr_t from, std::uint32_t ip, std::uint16_t port, Bytes bytes) {
    // The draw comes first, so every datagram uses one even when the full queue is what drops it.
    if (next() % 100 < m_simulation.lossPercent || m_held.size() >= kMostHeld) {
        ++m_lost;
        return;
    }
    const std::uint32_t jitter = m_simulation.jitterMs;
    const std::uint32_t spread = jitter == 0 ? 0 : next() % (2 * jitter + 1);
    // With delay 50 and jitter 20, spread is 0 to 40 and the result 30 to 70. The min stops the
    // unsigned subtraction at zero: delay 5, jitter 20 and spread 10 give 15 - 15 = 0.
    const std::uint32_t delay = m_simulation.delayMs + spread - std::min(jitter, m_simulation.delayMs + spread);
    m_held.push_back(Datagram{nowMs() + delay, ++m_serial, from, ip, port, std::move(bytes)});
}

void Relay::service() {
    std::uint8_t buffer[kDatagram];
    ENetAddress from{};
    ENetBuffer place{.data = buffer, .dataLength = sizeof buffer};
    // From the senders, towards the target.
    for (int length; (length = enet_socket_receive(ENetSocket(m_socket), &from, &place, 1)) > 0;) {
        const std::uint64_t sender = std::uint64_t(from.host) << 16 | from.port;
        auto outbound = m_outbound.find(sender);
        if (outbound == m_outbound.end()) {
            std::uint16_t unused = 0;
            const std::intptr_t socket = openLoopback(unused);
            outbound = m_outbound.emplace(sender, socket).first;
            m_senderOf[socket] = sender;
        }
        // Read once, so the port tested is the port used even if setTargetPort() runs meanwhile.
        if (const std::uint16_t target = m_targetPort; target != 0)
            hold(outbound->second, loopbackIp(), target, Bytes(buffer, buffer + length));
    }
    // From the target, back to each sender.
    for (const auto& [socket, sender] : m_senderOf) {
        for (int length; (length = enet_socket_receive(ENetSocket(socket), &from, &place, 1)) > 0;) {
            hold(m_socket, std::uint32_t(sender >> 16), std::uint16_t(sender & 0xFFFF), Bytes(buffer, buffer + length));
        }
    }
    const std::uint32_t now = nowMs();
    // The signed difference keeps the order right across a clock wrap, and stability keeps arrival
    // order among equal due times.
    std::stable_sort(m_held.begin(), m_held.end(),
                     [](const Datagram& a, const Datagram& b) { return std::int32_t(a.due - b.due) < 0; });
    while (!m_held.empty() && std::int32_t(now - m_held.front().due) >= 0) {
        Datagram datagram = std::move(m_held.front());
        m_held.pop_front();
        ENetAddress to{.host = datagram.ip, .port = datagram.port};
        ENetBuffer out{.data = datagram.bytes.data(), .dataLength = datagram.bytes.size()};
        enet_socket_send(ENetSocket(datagram.socket), &to, &out, 1);
        ++m_passed;
        // Serials leaving as 1, 3, 2 count one overtaken: 2 is below the highest sent, 3.
        if (datagram.serial < m_lastSent) {
            ++m_overtaken;
        }
        m_lastSent = std::max(m_lastSent, datagram.serial);
    }
}

}  // namespace Tessarel
