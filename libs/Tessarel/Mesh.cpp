#include "Tessarel/Mesh.h"

#include "Orvask/MD5.h"
#include "Tessarel/ControlMessages.h"
#include "Tessarel/Enet.h"
#include "Tessarel/Secret.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

namespace Tessarel {

namespace {

// Channels: control messages of the transport, then the owner's ordered messages by priority, then its unordered ones.
enum Channel : std::uint8_t {
    ControlLane = 0,
    OrderedLow = 1,
    OrderedNormal = 2,
    OrderedHigh = 3,
    UnorderedLane = 4,
    Lanes = 5
};

constexpr std::uint32_t kProtocol = 0x564B5202;  // "VKR" and a version
constexpr std::uint32_t kConnectTimeoutMs = 5000;
// A member that stops answering is given up only after this long. A machine that loads a level, or that a busy
// system holds back, services nothing meanwhile; the game shows it lagging long before, and its players can drop it.
constexpr std::uint32_t kMemberTimeoutMs = 60000;
// A reliable message waits this long at most, or twice the mean round trip if that is longer, for its acknowledgement
// before it goes again. The transport's own wait grows with the spread of the round trips it measured and doubles at
// every loss. A machine that was loading a level, or that a busy system held back, acknowledges at once all that
// reached it meanwhile: the round trips measured so last seconds, and a frame lost soon after would halt the game for
// as long, longer still if it is lost again.
constexpr std::uint32_t kLongestResendWaitMs = 1000;
// How long a machine that leaves goes on sending again what the link lost, for its members to take its leave. A lost
// datagram may wait up to a second before it goes again, and be lost again: a machine that closed after a second would
// leave its last frames missing and its members waiting for the time-out of one that stopped answering.
constexpr std::uint32_t kFarewellMs = 4000;
// A member that has not answered for this long, and as long into the farewell, is not waited for any longer: one
// whose link loses much answers more often, and one that does not is gone or stopped.
constexpr std::uint32_t kFarewellSilenceMs = 2000;
// Meanwhile a lost datagram goes again sooner: nothing else waits on the link, and every try counts.
constexpr std::uint32_t kLongestFarewellResendWaitMs = 250;
// The round trips that bound the resend wait are the lowest of this long: a machine that was held back, or that took
// its time to leave a game, measures round trips of seconds when it answers again.
constexpr std::uint32_t kRoundTripWindowMs = 8000;
constexpr std::size_t kMostPendingLinks = 16;
// A newcomer's meeting with a member ends, one way or the other, within twice the connect time-out of its welcome,
// which the host sends as it announces the newcomer; the rest is a margin for the host's word to come late.
constexpr std::uint32_t kExpectedNewcomerMs = 3 * kConnectTimeoutMs;

std::uint32_t nowMs() {
    using namespace std::chrono;
    return std::uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

/// Of two times of the transport's millisecond clock, which wraps.
bool isEarlier(std::uint32_t time, std::uint32_t than) {
    return std::int32_t(time - than) < 0;
}

/// Shortens the waits of the reliable messages on their way to that peer to the longest resend wait: `shortest`, or
/// twice the lowest recent round trip if that is longer.
void boundResendWaitsOf(ENetPeer& peer, std::uint32_t shortest, std::uint32_t lowestRoundTrip,
                        std::uint32_t serviceTime) {
    if (peer.state != ENET_PEER_STATE_CONNECTED && peer.state != ENET_PEER_STATE_DISCONNECT_LATER &&
        peer.state != ENET_PEER_STATE_DISCONNECTING)
        return;
    const std::uint32_t longest = std::max(shortest, 2 * lowestRoundTrip);
    std::optional<std::uint32_t> earliest;
    for (ENetListIterator node = enet_list_begin(&peer.sentReliableCommands);
         node != enet_list_end(&peer.sentReliableCommands); node = enet_list_next(node)) {
        auto& command = *reinterpret_cast<ENetOutgoingCommand*>(node);
        command.roundTripTimeout = std::min(command.roundTripTimeout, longest);
        const std::uint32_t due = command.sentTime + command.roundTripTimeout;
        if (!earliest || isEarlier(due, *earliest))
            earliest = due;
    }
    // The transport looks at its messages again only at the peer's next timeout, which it set by the old waits.
    if (earliest && isEarlier(*earliest, peer.nextTimeout))
        peer.nextTimeout = isEarlier(serviceTime, *earliest) ? *earliest : serviceTime;
}

/// The lowest round trip to a peer of the last window and of the one before it, so of the last one or two windows.
class LowestRoundTrip {
public:
    void sample(std::uint32_t roundTrip, std::uint32_t now) {
        if (std::uint32_t(now - m_windowStart) >= kRoundTripWindowMs) {
            m_previous = m_current;
            m_current = roundTrip;
            m_windowStart = now;
        }
        m_current = std::min(m_current, roundTrip);
    }
    /// Nothing until the first sample.
    std::optional<std::uint32_t> value() const {
        const std::uint32_t lowest = std::min(m_current, m_previous);
        return lowest == kNone ? std::nullopt : std::optional(lowest);
    }

private:
    static constexpr std::uint32_t kNone = UINT32_MAX;
    std::uint32_t m_current = kNone;
    std::uint32_t m_previous = kNone;
    std::uint32_t m_windowStart = 0;
};

/// Takes the peer's round trip into the lowest recent one, while it is connected, and bounds the waits of its reliable
/// messages by that (boundResendWaitsOf).
void sampleAndBoundResendWaits(ENetPeer& peer, LowestRoundTrip& roundTrip, std::uint32_t shortest,
                               std::uint32_t serviceTime) {
    if (peer.state == ENET_PEER_STATE_CONNECTED)
        roundTrip.sample(peer.roundTripTime, serviceTime);
    boundResendWaitsOf(peer, shortest, roundTrip.value().value_or(peer.roundTripTime), serviceTime);
}

/// The message, when it is of that kind and could be read.
template <class Message>
const Message* as(const std::optional<ControlMessage>& message) {
    return message ? std::get_if<Message>(&*message) : nullptr;
}

}  // namespace

struct Mesh::Link {
    enum class Role : std::uint8_t {
        Dialing,   // our connection to the host, before the welcome
        Newcomer,  // at the host: someone who may join
        Meeting,   // our connection to a member named in the welcome, before its acknowledgement
        Unproven,  // at a member: a connection that has not shown a token the host announced
        Member,
    };
    ENetPeer* peer = nullptr;
    Role role = Role::Newcomer;
    PlayerId id = 0;
    Guid nonce{};
    bool challenged = false;
    std::array<std::uint8_t, 8> token{};
    bool helloSeen = false;
    std::uint32_t since = 0;
    LowestRoundTrip roundTrip;
    // Which link of the connection's slot this is: one that goes leaves what it sent, and the slot may serve another.
    std::uint32_t serial = 0;
    std::uint32_t lastHeldDue = 0;  // when the link simulation hands on the last message that it holds of this link
    // The other side closes the link itself, as a host does after its refusal. Closing it from here as well would
    // have each side drop the other's word if the two crossed, and this side wait out the silence of a link that the
    // other has already let go.
    bool closedByOther = false;
};

template <class Role>
std::unique_ptr<Mesh::Link> Mesh::newLink(void* peer, Role role) {
    auto link = std::make_unique<Link>();
    link->peer = static_cast<ENetPeer*>(peer);
    link->role = role;
    link->since = now();
    link->serial = ++m_linkSerials;
    return link;
}

/// The ENet host, and the datagrams it drops for the link simulation. It outlives its transport while that takes its
/// leave, so it keeps the simulation's random numbers itself.
class Mesh::Engine {
public:
    Engine(const std::string& bindHost, std::uint16_t port, std::size_t players, const LinkSimulation& simulation)
        : m_lossPercent(simulation.lossPercent), m_random(simulation.seed) {
        enetStartOnce();
        ENetAddress address{};
        if (enet_address_set_host_ip(&address, bindHost.c_str()) != 0) {
            throw NetworkError("cannot bind to " + bindHost);
        }
        address.port = port;
        m_host = enet_host_create(&address, players + kMostPendingLinks, Channel::Lanes, 0, 0);
        if (m_host == nullptr) {
            throw NetworkError("cannot open UDP port " + std::to_string(port));
        }
        if (m_lossPercent != 0) {
            m_host->intercept = &Engine::loseSome;
            const std::lock_guard lock(s_ownersLock);
            s_owners[m_host] = this;
        }
    }
    ~Engine() {
        {
            const std::lock_guard lock(s_ownersLock);
            s_owners.erase(m_host);
        }
        enet_host_destroy(m_host);
    }

    ENetHost* host() const { return m_host; }
    /// The next of the link simulation's random numbers.
    std::uint32_t draw() {
        m_random = m_random * 1103515245u + 12345u;
        return m_random >> 16;
    }

private:
    static int loseSome(ENetHost* host, ENetEvent*) {
        Engine* engine = nullptr;
        {
            const std::lock_guard lock(s_ownersLock);
            const auto it = s_owners.find(host);
            if (it == s_owners.end()) {
                return 0;
            }
            engine = it->second;
        }
        return engine->draw() % 100 < engine->m_lossPercent ? 1 : 0;
    }

    ENetHost* m_host = nullptr;
    std::uint32_t m_lossPercent = 0;
    std::uint32_t m_random = 1;
    // Each host is serviced by one thread at a time; the map is shared by all of them.
    static inline std::mutex s_ownersLock;
    static inline std::map<ENetHost*, Engine*> s_owners;
};

/// A transport that takes its leave: its host goes on until each member has acknowledged all that it was sent and
/// taken the leave, or has not answered for the silence's time, or the farewell's time is up; then every connection
/// closes at once.
class Mesh::Departure {
public:
    Departure(std::unique_ptr<Engine> engine, std::map<ENetPeer*, LowestRoundTrip> roundTrips, std::uint16_t port)
        : m_engine(std::move(engine)), m_roundTrips(std::move(roundTrips)), m_start(nowMs()), m_port(port) {}

    std::uint16_t port() const { return m_port; }

    bool linksTo(std::uint32_t ip, std::uint16_t port) const {
        const ENetHost* host = m_engine->host();
        return std::any_of(host->peers, host->peers + host->peerCount, [&](const ENetPeer& peer) {
            return peer.state != ENET_PEER_STATE_DISCONNECTED && peer.address.host == ip && peer.address.port == port;
        });
    }

    /// Takes what arrived and sends again what the link lost; false once it is over.
    bool service() {
        ENetHost* host = m_engine->host();
        const std::uint32_t elapsed = nowMs() - m_start;
        const auto awaited = [&](const ENetPeer& peer) {
            if (peer.state == ENET_PEER_STATE_DISCONNECTED)
                return false;
            const bool answers = std::uint32_t(host->serviceTime - peer.lastReceiveTime) < kFarewellSilenceMs;
            return elapsed < kFarewellSilenceMs || answers;
        };
        if (!std::any_of(host->peers, host->peers + host->peerCount, awaited) || elapsed >= kFarewellMs) {
            close();
            return false;
        }
        ENetEvent event{};
        while (enet_host_service(host, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(event.packet);
            else if (event.type == ENET_EVENT_TYPE_CONNECT)
                enet_peer_disconnect_now(event.peer, 0);  // came as we leave: nothing to wait for from it
        }
        boundResendWaits();
        return true;
    }

private:
    void boundResendWaits() {
        const std::uint32_t serviceTime = m_engine->host()->serviceTime;
        for (auto& [peer, roundTrip] : m_roundTrips)
            sampleAndBoundResendWaits(*peer, roundTrip, kLongestFarewellResendWaitMs, serviceTime);
    }
    void close() {
        ENetHost* host = m_engine->host();
        for (ENetPeer* peer = host->peers; peer != host->peers + host->peerCount; ++peer) {
            if (peer->state != ENET_PEER_STATE_DISCONNECTED) {
                enet_peer_disconnect_now(peer, 0);
            }
        }
        enet_host_flush(host);
    }

    std::unique_ptr<Engine> m_engine;
    std::map<ENetPeer*, LowestRoundTrip> m_roundTrips;  // of the links that were members' when it left
    std::uint32_t m_start = 0;
    std::uint16_t m_port = 0;
};

/// Shared by every thread that services a transport; main thread only in the game.
struct Mesh::Departures {
    std::mutex lock;
    std::vector<std::unique_ptr<Departure>> list;

    /// Carries each on, and lets go of those that are over; under the lock.
    void service() {
        std::erase_if(list, [](const std::unique_ptr<Departure>& departure) { return !departure->service(); });
    }
};

Mesh::Departures& Mesh::departureList() {
    static Departures* const list = new Departures;  // never destroyed: the network's shutdown at exit still uses it
    return *list;
}

void Mesh::serviceDepartures() {
    Departures& all = departureList();
    const std::unique_lock lock(all.lock, std::try_to_lock);
    if (lock.owns_lock())
        all.service();
}

void Mesh::awaitDepartures(std::uint16_t port) {
    Departures& all = departureList();
    for (;;) {
        {
            const std::lock_guard lock(all.lock);
            all.service();
            if (std::none_of(all.list.begin(), all.list.end(), [&](const std::unique_ptr<Departure>& departure) {
                    return port == 0 || departure->port() == port;
                }))
                return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool Mesh::departingFrom(std::uint32_t ip, std::uint16_t port) {
    Departures& all = departureList();
    const std::lock_guard lock(all.lock);
    return std::any_of(all.list.begin(), all.list.end(),
                       [&](const std::unique_ptr<Departure>& departure) { return departure->linksTo(ip, port); });
}

std::size_t Mesh::departures() {
    Departures& all = departureList();
    const std::lock_guard lock(all.lock);
    return all.list.size();
}

Mesh::Mesh(Limits limits, Clock clock) : m_limits(limits), m_clock(std::move(clock)) {}

std::uint32_t Mesh::now() const {
    return m_clock ? m_clock() : nowMs();
}

Mesh::~Mesh() {
    if (m_engine == nullptr) {
        return;
    }
    // Each member is told once what was sent to it has arrived, as far as a few seconds allow, while what the link
    // loses goes again: a lone datagram lost on the way would leave it waiting for the time-out of a member that
    // stopped answering.
    for (auto link = m_links.begin(); link != m_links.end();)
        link = closeLink(link);
    std::map<ENetPeer*, LowestRoundTrip> roundTrips;
    for (auto& [peer, link] : m_links)
        roundTrips[static_cast<ENetPeer*>(peer)] = link->roundTrip;
    auto departure = std::make_unique<Departure>(std::move(m_engine), std::move(roundTrips), m_port);
    if (!departure->service())
        return;
    Departures& all = departureList();
    const std::lock_guard lock(all.lock);
    all.list.push_back(std::move(departure));
}

std::unique_ptr<Mesh> Mesh::host(HostConfig config) {
    if (config.info.maxPlayers < 2 || config.info.maxPlayers > config.limits.players) {
        throw std::invalid_argument("a session needs room for 2 to " + std::to_string(config.limits.players) +
                                    " players");
    }
    if (config.port != 0)
        awaitDepartures(config.port);  // a transport that left may still hold it
    std::unique_ptr<Mesh> mesh(new Mesh(config.limits, std::move(config.clock)));
    mesh->m_simulation = config.simulation;
    mesh->m_engine = std::make_unique<Engine>(config.bindHost, config.port, config.limits.players, config.simulation);
    mesh->m_port = mesh->m_engine->host()->address.port;
    ENetAddress bound{};
    if (enet_socket_get_address(mesh->m_engine->host()->socket, &bound) == 0) {
        mesh->m_port = bound.port;
    }
    mesh->m_info = config.info;
    mesh->m_info.instance = randomGuid();
    mesh->m_info.passwordRequired = !config.password.empty();
    mesh->m_application = config.info.application;
    mesh->m_salt = randomGuid();
    mesh->m_verifier = passwordVerifier(mesh->m_salt, config.password);
    mesh->m_localName = config.playerName;
    mesh->m_localData = config.playerData;
    mesh->m_acceptJoins = true;
    mesh->m_joinState = JoinState::Joined;
    mesh->m_localId = mesh->m_hostId = mesh->m_highestId = 1 + (randomWord() & 0xFFFF) * 0x100;
    mesh->addPlayer(mesh->m_localId, config.playerName, config.playerData, nullptr);
    return mesh;
}

std::unique_ptr<Mesh> Mesh::join(JoinConfig config) {
    std::unique_ptr<Mesh> mesh(new Mesh(config.limits, std::move(config.clock)));
    mesh->m_simulation = config.simulation;
    mesh->m_engine = std::make_unique<Engine>(config.bindHost, 0, config.limits.players, config.simulation);
    ENetAddress bound{};
    if (enet_socket_get_address(mesh->m_engine->host()->socket, &bound) == 0) {
        mesh->m_port = bound.port;
    }
    mesh->m_application = config.application;
    mesh->m_connectData = std::move(config.connectData);
    mesh->m_password = std::move(config.password);
    mesh->m_localName = std::move(config.playerName);
    mesh->m_localData = std::move(config.playerData);
    mesh->m_advertisedPort = config.advertisedPort;
    mesh->m_acceptJoins = true;  // for when it becomes the host

    ENetAddress target{};
    if (config.host.port == 0 || enet_address_set_host(&target, config.host.host.c_str()) != 0) {
        mesh->m_joinState = JoinState::NoAnswer;
        return mesh;
    }
    target.port = config.host.port;
    mesh->m_hostIp = target.host;
    mesh->m_hostPort = target.port;
    // Once the leave ends, the host has dropped the old self; service() dials then, without holding the caller.
    mesh->m_dialPending = departingFrom(target.host, target.port);
    if (!mesh->m_dialPending && !mesh->dial()) {
        throw NetworkError("cannot start a connection");
    }
    return mesh;
}

bool Mesh::dial() {
    m_dialPending = false;
    ENetAddress target{};
    target.host = m_hostIp;
    target.port = m_hostPort;
    ENetPeer* peer = enet_host_connect(m_engine->host(), &target, Channel::Lanes, kProtocol);
    if (peer == nullptr) {
        return false;
    }
    enet_peer_timeout(peer, 0, kConnectTimeoutMs, kConnectTimeoutMs * 2);
    m_links[peer] = newLink(peer, Link::Role::Dialing);
    return true;
}

void Mesh::setAdmission(Admission admission) {
    m_admission = std::move(admission);
}

void Mesh::queue(EventKind kind, PlayerId player, Bytes data) {
    // A full queue means somebody floods us: what it sends is dropped, but the comings and goings of members, which
    // the players bound, are always told.
    const bool membership =
        kind == EventKind::PlayerJoined || kind == EventKind::PlayerLeft || kind == EventKind::HostChanged;
    const bool full = m_events.size() >= m_limits.eventQueue || data.size() > m_limits.eventQueueBytes - m_queuedBytes;
    if (full && !membership) {
        return;
    }
    m_queuedBytes += data.size();
    m_events.push_back(Event{kind, player, std::move(data)});
}

bool Mesh::poll(Event& event) {
    if (m_events.empty()) {
        event = Event{};
        return false;
    }
    event = std::move(m_events.front());
    m_events.pop_front();
    m_queuedBytes -= event.data.size();
    return true;
}

void Mesh::service() {
    if (m_dialPending && m_joinState == JoinState::Pending && !departingFrom(m_hostIp, m_hostPort) && !dial()) {
        failJoin(JoinState::NoAnswer);
    }
    ENetEvent event{};
    while (enet_host_service(m_engine->host(), &event, 0) > 0) {
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: onConnect(event.peer); break;
        case ENET_EVENT_TYPE_DISCONNECT: onDisconnect(event.peer); break;
        case ENET_EVENT_TYPE_RECEIVE: {
            Bytes bytes(event.packet->data, event.packet->data + event.packet->dataLength);
            const std::uint8_t channel = event.channelID;
            enet_packet_destroy(event.packet);
            if (m_simulation.active()) {
                hold(event.peer, channel, std::move(bytes));
            } else {
                onReceive(event.peer, channel, std::move(bytes));
            }
            break;
        }
        case ENET_EVENT_TYPE_NONE: break;
        }
    }
    deliverDue();
    // A newcomer that never says who it is goes, so that nobody can hold the host's places.
    const std::uint32_t now = this->now();
    for (auto& [peer, link] : m_links) {
        if ((link->role == Link::Role::Newcomer || link->role == Link::Role::Unproven) && link->since != 0 &&
            now - link->since > kConnectTimeoutMs) {
            enet_peer_disconnect_later(link->peer, 0);
            link->since = 0;
        }
    }
    if (m_joinState == JoinState::Pending) {
        for (auto& [peer, link] : m_links) {
            if ((link->role == Link::Role::Dialing || link->role == Link::Role::Meeting) &&
                now - link->since > kConnectTimeoutMs) {
                failJoin(JoinState::NoAnswer);
                break;
            }
        }
    }
    enet_host_flush(m_engine->host());
    boundResendWaits(kLongestResendWaitMs);
    serviceDepartures();
}

void Mesh::boundResendWaits(std::uint32_t shortest) {
    const std::uint32_t serviceTime = m_engine->host()->serviceTime;
    for (const auto& [peer, link] : m_links)
        sampleAndBoundResendWaits(*static_cast<ENetPeer*>(peer), link->roundTrip, shortest, serviceTime);
}

void Mesh::hold(void* peer, std::uint8_t channel, Bytes bytes) {
    const auto found = m_links.find(peer);
    if (found == m_links.end()) {
        return;  // nobody to take it from, as onReceive would find
    }
    Link& link = *found->second;
    const std::uint32_t jitter = m_simulation.jitterMs;
    const std::uint32_t random = m_engine->draw();
    const std::uint32_t spread = jitter == 0 ? 0 : random % (2 * jitter + 1);
    // delay - jitter .. delay + jitter, never before now, and never before what the link sent earlier
    std::uint32_t due = now() + m_simulation.delayMs + spread - std::min(jitter, m_simulation.delayMs + spread);
    if (link.lastHeldDue != 0 && isEarlier(due, link.lastHeldDue)) {
        due = link.lastHeldDue;
    }
    link.lastHeldDue = due;
    m_held.push_back(Held{due, peer, link.serial, channel, std::move(bytes)});
}

bool Mesh::stillSent(const Held& held) const {
    const auto found = m_links.find(held.peer);
    return found != m_links.end() && found->second->serial == held.link;
}

void Mesh::deliverHeldFrom(void* peer) {
    std::deque<Held> kept;
    std::deque<Held> due;
    for (Held& held : m_held)
        (held.peer == peer ? due : kept).push_back(std::move(held));
    m_held = std::move(kept);
    for (Held& held : due)
        if (stillSent(held))
            onReceive(held.peer, held.channel, std::move(held.bytes));
}

void Mesh::deliverDue() {
    const std::uint32_t now = this->now();
    while (!m_held.empty() && std::int32_t(now - m_held.front().due) >= 0) {
        Held held = std::move(m_held.front());
        m_held.pop_front();
        if (stillSent(held)) {
            onReceive(held.peer, held.channel, std::move(held.bytes));
        }
    }
}

void Mesh::onConnect(void* peerPointer) {
    auto* peer = static_cast<ENetPeer*>(peerPointer);
    const auto found = m_links.find(peer);
    if (found != m_links.end()) {
        if (found->second->role == Link::Role::Meeting) {
            sendControl(*found->second, writeControl(HelloMessage{m_localId, found->second->token}));
        }
        return;  // our own dial has been answered; the other side speaks first
    }
    std::size_t unproven = 0;
    for (const auto& [other, link] : m_links) {
        unproven += link->role == Link::Role::Newcomer || link->role == Link::Role::Unproven;
    }
    if (unproven >= kMostPendingLinks) {
        enet_peer_disconnect_now(peer, 0);
        return;
    }
    std::unique_ptr<Link> link = newLink(peer, isHost() ? Link::Role::Newcomer : Link::Role::Unproven);
    Link& added = *link;
    m_links[peer] = std::move(link);
    if (added.role == Link::Role::Newcomer) {
        added.nonce = randomGuid();
        added.challenged = true;
        sendControl(added, writeControl(ChallengeMessage{kProtocol, m_salt, added.nonce, m_info.passwordRequired}));
    }
}

void Mesh::onDisconnect(void* peerPointer) {
    if (m_links.count(peerPointer) == 0) {
        return;
    }
    // What the link simulation holds of it comes first. That may end the link already, or every link: the host's
    // word that this machine was removed closes them all.
    deliverHeldFrom(peerPointer);
    const auto found = m_links.find(peerPointer);
    if (found == m_links.end()) {
        return;
    }
    const std::unique_ptr<Link> link = std::move(found->second);
    m_links.erase(found);
    switch (link->role) {
    case Link::Role::Dialing:
        if (m_joinState == JoinState::Pending) {
            failJoin(JoinState::NoAnswer);
        }
        break;
    case Link::Role::Meeting:
    case Link::Role::Member:
        if (link->id != 0 && m_players.count(link->id) != 0) {
            dropPlayer(link->id);
        }
        if (m_joinState == JoinState::Pending && link->role == Link::Role::Meeting) {
            failJoin(JoinState::NoAnswer);
        }
        break;
    case Link::Role::Newcomer:
    case Link::Role::Unproven: break;
    }
}

void Mesh::onReceive(void* peerPointer, std::uint8_t channel, Bytes bytes) {
    const auto found = m_links.find(peerPointer);
    if (found == m_links.end()) {
        return;
    }
    Link& link = *found->second;
    if (channel == Channel::ControlLane) {
        onControl(link, bytes);
        return;
    }
    // The owner's messages come only from members, and only once this machine belongs.
    const bool member = link.role == Link::Role::Member || link.role == Link::Role::Meeting;
    if (!member || link.id == 0 || m_players.count(link.id) == 0 || bytes.size() > m_limits.messageBytes) {
        return;
    }
    queue(EventKind::Received, link.id, std::move(bytes));
}

void Mesh::onControl(Link& link, std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return;
    }
    const std::optional<ControlMessage> message = readControl(bytes, m_limits);
    using Role = Link::Role;
    const bool fromHost = (link.role == Role::Member || link.role == Role::Meeting) && link.id == m_hostId;
    // A join that ended, given up or refused, stays ended: what the host says after it, a challenge, a refusal or a
    // welcome still on its way, is not taken, as the link to it closes.
    if (link.role == Role::Dialing && m_joinState != JoinState::Pending) {
        return;
    }
    // A message that cannot be read ends a join or a newcomer's link where one of its kind is awaited; elsewhere it is
    // ignored.
    switch (ControlType(bytes[0])) {
    case ControlType::Challenge:
        if (link.role == Role::Dialing) {
            onChallenge(link, as<ChallengeMessage>(message));
        }
        break;
    case ControlType::Join:
        if (link.role == Role::Newcomer) {
            answerJoin(link, as<JoinMessage>(message));
        }
        break;
    case ControlType::Welcome:
        if (link.role == Role::Dialing) {
            onWelcome(link, as<WelcomeMessage>(message));
        }
        break;
    case ControlType::Refusal:
        if (const auto* refusal = as<RefusalMessage>(message); refusal && link.role == Role::Dialing) {
            const auto reason = JoinState(refusal->reason);
            const bool known = reason == JoinState::Refused || reason == JoinState::WrongPassword ||
                               reason == JoinState::Full || reason == JoinState::OtherGame ||
                               reason == JoinState::Closed;
            m_joinReply = refusal->reply;
            link.closedByOther = true;
            failJoin(known ? reason : JoinState::Refused);
        }
        break;
    case ControlType::Arrived:
        if (const auto* arrived = as<ArrivedMessage>(message); arrived && fromHost) {
            onArrived(*arrived);
        }
        break;
    case ControlType::Hello:
        if (link.role == Role::Unproven) {
            onHello(link, as<HelloMessage>(message));
        }
        break;
    case ControlType::HelloAck:
        if (link.role == Role::Meeting) {
            onHelloAck(link);
        }
        break;
    case ControlType::Removed:
        if (const auto* removed = as<RemovedMessage>(message); removed && fromHost) {
            onRemoved(removed->id);
        }
        break;
    case ControlType::Info:
        if (const auto* info = as<InfoMessage>(message); info && fromHost) {
            m_info = info->info;
            queue(EventKind::InfoChanged, 0);
        }
        break;
    case ControlType::PlayerData:
        if (const auto* data = as<PlayerDataMessage>(message);
            data && (link.role == Role::Member || link.role == Role::Meeting)) {
            onPlayerData(link, *data);
        }
        break;
    }
}

void Mesh::onChallenge(Link& link, const ChallengeMessage* challenge) {
    if (!challenge || challenge->protocol != kProtocol) {
        failJoin(JoinState::OtherGame);
        return;
    }
    const Guid answer = challengeAnswer(passwordVerifier(challenge->salt, m_password), challenge->nonce);
    sendControl(link, writeControl(JoinMessage{m_application, answer, m_advertisedPort != 0 ? m_advertisedPort : m_port,
                                               m_localName, m_localData, m_connectData}));
}

void Mesh::refuse(Link& link, JoinState reason, const Bytes& reply) {
    sendControl(link, writeControl(RefusalMessage{std::int8_t(reason), reply}));
    enet_peer_disconnect_later(link.peer, 0);
    link.role = Link::Role::Unproven;  // nothing more is taken from it
    link.since = 0;
}

void Mesh::answerJoin(Link& link, const JoinMessage* join) {
    if (!join || !link.challenged) {
        enet_peer_disconnect_now(link.peer, 0);
        m_links.erase(link.peer);
        return;
    }
    if (!m_acceptJoins) {
        return refuse(link, JoinState::Closed);
    }
    if (join->application != m_application) {
        return refuse(link, JoinState::OtherGame);
    }
    if (!answersMatch(join->answer, challengeAnswer(m_verifier, link.nonce))) {
        return refuse(link, JoinState::WrongPassword);
    }
    if (m_players.size() >= m_info.maxPlayers) {
        return refuse(link, JoinState::Full);
    }
    if (m_admission) {
        if (const std::optional<Bytes> reply = m_admission(join->connectData)) {
            return refuse(link, JoinState::Refused, *reply);
        }
    }

    const PlayerId id = ++m_highestId;
    const std::uint32_t ip = link.peer->address.host;
    Token token{};
    const Guid random = randomGuid();
    std::copy_n(random.begin(), token.size(), token.begin());

    WelcomeMessage welcome{id, m_localId, m_highestId, token, m_salt, m_verifier, m_info, {}};
    for (const auto& [memberId, player] : m_players) {
        const std::uint32_t memberIp = player.peer == nullptr ? 0 : player.ip;
        welcome.members.push_back({memberId, memberIp, player.port, player.name, player.data});
    }
    // Each member hears the token that the newcomer will show it alone: one that every member knew would let any of
    // them say hello to another as the newcomer, before the newcomer does.
    for (auto& [peer, other] : m_links) {
        if (other->role == Link::Role::Member) {
            sendControl(*other, writeControl(ArrivedMessage{id, meetingToken(token, other->id), join->listenPort,
                                                            join->name, join->data}));
        }
    }
    link.role = Link::Role::Member;
    link.id = id;
    sendControl(link, writeControl(welcome));
    addPlayer(id, join->name, join->data, link.peer);
    m_players[id].ip = ip;
    m_players[id].port = join->listenPort;
}

void Mesh::onWelcome(Link& link, const WelcomeMessage* welcome) {
    if (!welcome || welcome->id == 0 || welcome->hostId == 0) {
        return failJoin(JoinState::OtherGame);
    }
    for (const MemberRecord& known : welcome->members) {
        if (known.id == 0 || known.id == welcome->id) {
            return failJoin(JoinState::OtherGame);
        }
    }
    // A welcome that the link simulation hands on only as the link to the host closes comes from a host that has
    // gone, or sent this machine away: nobody is met through it, and the closed connection's place may already be
    // taken by the first connection that it would open.
    if (link.peer->state == ENET_PEER_STATE_DISCONNECTED) {
        return failJoin(JoinState::NoAnswer);
    }
    m_salt = welcome->salt;
    m_verifier = welcome->verifier;
    const PlayerId id = welcome->id;
    const PlayerId hostId = welcome->hostId;
    const Token& token = welcome->token;
    m_info = welcome->info;
    m_localId = id;
    m_hostId = hostId;
    m_highestId = std::max(welcome->highestId, id);
    link.role = Link::Role::Member;
    link.id = hostId;
    addPlayer(id, m_localName, m_localData, nullptr);
    for (const MemberRecord& known : welcome->members) {
        ENetPeer* peer = link.peer;
        if (known.id != hostId) {
            ENetAddress address{};
            address.host = known.ip;
            address.port = known.port;
            peer = enet_host_connect(m_engine->host(), &address, Channel::Lanes, kProtocol);
            if (peer == nullptr) {
                return failJoin(JoinState::NoAnswer);
            }
            enet_peer_timeout(peer, 0, kConnectTimeoutMs, kConnectTimeoutMs * 2);
            std::unique_ptr<Link> meeting = newLink(peer, Link::Role::Meeting);
            meeting->id = known.id;
            meeting->token = meetingToken(token, known.id);
            m_links[peer] = std::move(meeting);
            ++m_awaitedAcks;
        }
        addPlayer(known.id, known.name, known.data, peer);
    }
    finishJoinIfComplete();
}

void Mesh::onArrived(const ArrivedMessage& arrived) {
    if (arrived.id == 0 || m_players.count(arrived.id) != 0) {
        return;
    }
    const std::uint32_t now = this->now();
    forgetExpectedUpTo(now);
    m_highestId = std::max(m_highestId, arrived.id);
    m_expected.erase(arrived.id);
    while (!m_expected.empty() && m_expected.size() >= std::max<std::size_t>(m_limits.players, 1)) {
        // The newest word is the one whose newcomer is still on its way: the oldest gives way.
        const auto oldest = std::min_element(m_expected.begin(), m_expected.end(), [](const auto& a, const auto& b) {
            return isEarlier(a.second.since, b.second.since);
        });
        m_expected.erase(oldest);
    }
    m_expected[arrived.id] = Expected{arrived.token, arrived.port, arrived.name, arrived.data, now};
    verifyPending();
}

void Mesh::forgetExpectedUpTo(std::uint32_t now) {
    std::erase_if(m_expected, [now](const auto& entry) { return now - entry.second.since >= kExpectedNewcomerMs; });
}

void Mesh::onHello(Link& link, const HelloMessage* hello) {
    if (!hello || hello->id == 0) {
        enet_peer_disconnect_now(link.peer, 0);
        m_links.erase(link.peer);
        return;
    }
    link.id = hello->id;
    link.token = hello->token;
    link.helloSeen = true;
    verifyPending();
}

void Mesh::verifyPending() {
    forgetExpectedUpTo(now());
    for (auto& [peer, link] : m_links) {
        if (link->role != Link::Role::Unproven || !link->helloSeen) {
            continue;
        }
        const auto expected = m_expected.find(link->id);
        if (expected == m_expected.end()) {
            continue;  // the host's word on it may still be on its way
        }
        if (!answersMatch(expected->second.token, link->token)) {
            continue;
        }
        link->role = Link::Role::Member;
        sendControl(*link, writeControl(HelloAckMessage{}));
        addPlayer(link->id, std::move(expected->second.name), std::move(expected->second.data), link->peer);
        m_players[link->id].port = expected->second.port;  // where it takes connections, which its own may not be
        m_expected.erase(expected);
    }
}

void Mesh::onHelloAck(Link& link) {
    link.role = Link::Role::Member;
    if (m_awaitedAcks > 0) {
        --m_awaitedAcks;
    }
    finishJoinIfComplete();
}

void Mesh::finishJoinIfComplete() {
    if (m_joinState == JoinState::Pending && m_localId != 0 && m_awaitedAcks == 0) {
        m_joinState = JoinState::Joined;
    }
}

void Mesh::failJoin(JoinState state) {
    if (m_joinState != JoinState::Pending) {
        return;  // the first end of a join is the one told
    }
    m_joinState = state;
    for (auto link = m_links.begin(); link != m_links.end();)
        link = closeLink(link);
    forgetWelcome();
}

std::map<void*, std::unique_ptr<Mesh::Link>>::iterator
Mesh::closeLink(std::map<void*, std::unique_ptr<Link>>::iterator link) {
    ENetPeer* peer = link->second->peer;
    if (!link->second->closedByOther)
        enet_peer_disconnect_later(peer, 0);
    if (peer->state != ENET_PEER_STATE_DISCONNECTED)
        return std::next(link);  // its leave comes as an event
    std::erase_if(m_held, [peer](const Held& held) { return held.peer == peer; });
    return m_links.erase(link);
}

void Mesh::forgetWelcome() {
    // A join that fails after the host's welcome, while it meets the members, leaves this machine as it was before:
    // it has no id and no member, and nobody hears of the players it was to meet. The links still closing carry
    // nothing further, as none of them belongs to a member any more.
    m_players.clear();
    m_events.clear();
    m_queuedBytes = 0;
    m_expected.clear();
    m_localId = m_hostId = m_highestId = 0;
    m_awaitedAcks = 0;
    m_info = SessionInfo{};
    m_salt = m_verifier = Guid{};
}

void Mesh::onRemoved(PlayerId id) {
    if (id == m_localId) {
        // Sent away: every member is gone for us at once. Before it has met them all, as a host with no place left
        // does to a newcomer, it is a join that failed: the game is full.
        m_removed = true;
        m_expected.clear();  // nor does it meet anyone that the host announced
        for (auto& [peer, link] : m_links) {
            enet_peer_disconnect_now(static_cast<ENetPeer*>(peer), 0);
        }
        m_links.clear();
        if (m_joinState == JoinState::Pending) {
            return failJoin(JoinState::Full);
        }
        const std::vector<PlayerId> others = players();
        for (const PlayerId other : others) {
            if (other != m_localId) {
                m_players.erase(other);
                queue(EventKind::PlayerLeft, other);
            }
        }
        return;
    }
    // A newcomer removed before it met this machine is met no more: its hello may still come, from one that read its
    // welcome before it heard that it was sent away, or from one that does not go.
    m_expected.erase(id);
    // What the host sent before its word that the member went has been handed on already: the link simulation keeps
    // the order of one link's messages, its own with the owner's.
    if (Link* link = linkOf(id)) {
        ENetPeer* peer = link->peer;
        deliverHeldFrom(peer);
        // A member that this machine was still to meet as it joins is not waited for: it has gone for everyone.
        const auto still = m_links.find(peer);
        if (still != m_links.end() && still->second->role == Link::Role::Meeting && m_awaitedAcks > 0) {
            --m_awaitedAcks;
        }
        enet_peer_disconnect_now(peer, 0);
        m_links.erase(peer);
    }
    if (m_players.count(id) != 0) {
        dropPlayer(id);
    }
    finishJoinIfComplete();
}

void Mesh::onPlayerData(Link& link, const PlayerDataMessage& message) {
    if (link.id != 0 && m_players.count(link.id) != 0) {
        m_players[link.id].data = message.data;
        queue(EventKind::PlayerDataChanged, link.id);
    }
}

void Mesh::addPlayer(PlayerId id, std::string name, Bytes data, void* peer) {
    Player& player = m_players[id];
    player.name = std::move(name);
    player.data = std::move(data);
    player.peer = peer;
    if (peer != nullptr) {
        enet_peer_timeout(static_cast<ENetPeer*>(peer), 0, kMemberTimeoutMs, kMemberTimeoutMs);
        player.ip = static_cast<ENetPeer*>(peer)->address.host;
        player.port = static_cast<ENetPeer*>(peer)->address.port;
    } else {
        player.port = m_port;
    }
    queue(EventKind::PlayerJoined, id);
}

void Mesh::dropPlayer(PlayerId id) {
    m_players.erase(id);
    queue(EventKind::PlayerLeft, id);
    if (id == m_hostId) {
        electHost();
    }
}

void Mesh::electHost() {
    if (m_players.empty()) {
        return;
    }
    // Every member sees the same list, so all choose the same: the longest present.
    m_hostId = m_players.begin()->first;
    queue(EventKind::HostChanged, m_hostId);
}

Mesh::Link* Mesh::linkOf(PlayerId id) {
    const auto player = m_players.find(id);
    if (player == m_players.end() || player->second.peer == nullptr) {
        return nullptr;
    }
    const auto link = m_links.find(player->second.peer);
    return link == m_links.end() ? nullptr : link->second.get();
}

bool Mesh::sendControl(Link& link, const Bytes& bytes) {
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    if (packet == nullptr) {
        return false;
    }
    if (enet_peer_send(link.peer, Channel::ControlLane, packet) != 0) {
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

bool Mesh::send(PlayerId to, std::span<const std::uint8_t> payload, Delivery delivery, Priority priority) {
    if (payload.size() > m_limits.messageBytes || m_localId == 0) {
        return false;
    }
    const std::uint8_t channel = delivery == Delivery::Unordered ? Channel::UnorderedLane
                                 : priority == Priority::Low     ? Channel::OrderedLow
                                 : priority == Priority::High    ? Channel::OrderedHigh
                                                                 : Channel::OrderedNormal;
    std::vector<ENetPeer*> targets;
    if (to == 0) {
        for (const auto& [id, player] : m_players) {
            if (player.peer != nullptr) {
                targets.push_back(static_cast<ENetPeer*>(player.peer));
            }
        }
    } else if (Link* link = linkOf(to)) {
        targets.push_back(link->peer);
    } else {
        return false;
    }
    bool sent = true;
    for (ENetPeer* peer : targets) {
        ENetPacket* packet = enet_packet_create(payload.data(), payload.size(), ENET_PACKET_FLAG_RELIABLE);
        if (packet == nullptr || enet_peer_send(peer, channel, packet) != 0) {
            if (packet != nullptr) {
                enet_packet_destroy(packet);
            }
            sent = false;
        }
    }
    return sent;
}

std::vector<PlayerId> Mesh::players() const {
    std::vector<PlayerId> ids;
    for (const auto& [id, player] : m_players) {
        ids.push_back(id);
    }
    return ids;
}

std::string Mesh::playerName(PlayerId id) const {
    const auto found = m_players.find(id);
    return found == m_players.end() ? std::string() : found->second.name;
}

Bytes Mesh::playerData(PlayerId id) const {
    const auto found = m_players.find(id);
    return found == m_players.end() ? Bytes() : found->second.data;
}

void Mesh::setLocalData(Bytes data) {
    m_localData = data;
    if (m_localId == 0) {
        return;
    }
    m_players[m_localId].data = data;
    const Bytes out = writeControl(PlayerDataMessage{data});
    for (auto& [peer, link] : m_links) {
        if (link->role == Link::Role::Member || link->role == Link::Role::Meeting) {
            sendControl(*link, out);
        }
    }
}

bool Mesh::setInfo(const SessionInfo& info) {
    if (!isHost()) {
        return false;
    }
    const Guid instance = m_info.instance;
    const bool passwordRequired = m_info.passwordRequired;
    m_info = info;
    m_info.instance = instance;
    m_info.passwordRequired = passwordRequired;
    const Bytes out = writeControl(InfoMessage{m_info});
    for (auto& [peer, link] : m_links) {
        if (link->role == Link::Role::Member) {
            sendControl(*link, out);
        }
    }
    queue(EventKind::InfoChanged, 0);
    return true;
}

std::optional<std::uint32_t> Mesh::roundTripMs(PlayerId id) const {
    const auto found = m_players.find(id);
    if (found == m_players.end()) {
        return std::nullopt;
    }
    return found->second.peer == nullptr ? 0 : static_cast<ENetPeer*>(found->second.peer)->roundTripTime;
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> Mesh::sendQueue(PlayerId id) const {
    const auto found = m_players.find(id);
    if (found == m_players.end() || found->second.peer == nullptr) {
        return std::nullopt;
    }
    auto* peer = static_cast<ENetPeer*>(found->second.peer);
    std::uint32_t messages = 0;
    std::uint32_t bytes = 0;
    for (ENetListIterator it = enet_list_begin(&peer->outgoingCommands); it != enet_list_end(&peer->outgoingCommands);
         it = enet_list_next(it)) {
        const auto* command = reinterpret_cast<const ENetOutgoingCommand*>(it);
        if (command->packet != nullptr) {
            ++messages;
            bytes += std::uint32_t(command->packet->dataLength);
        }
    }
    return std::make_pair(messages, bytes);
}

bool Mesh::remove(PlayerId id) {
    if (!isHost() || id == m_localId || m_players.count(id) == 0) {
        return false;
    }
    const Bytes out = writeControl(RemovedMessage{id});
    for (auto& [peer, link] : m_links) {
        if (link->role == Link::Role::Member) {
            sendControl(*link, out);
        }
    }
    if (Link* link = linkOf(id)) {
        ENetPeer* peer = link->peer;
        deliverHeldFrom(peer);
        enet_peer_disconnect_later(peer, 0);  // after the word that it was removed
        link->role = Link::Role::Unproven;
        link->id = 0;
    }
    dropPlayer(id);
    return true;
}

}  // namespace Tessarel
