#pragma once

#include "Net/Session/ContentFingerprint.h"
#include "Net/Session/SessionCipher.h"
#include "Tessarel/Mesh.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace Tessarel {
class Beacon;
}

namespace Net {

/// A network failure that the player is told about, by the number of its localised text.
class Exception : public std::runtime_error {
public:
    Exception(int textId, const std::string& what) : std::runtime_error(what), m_textId(textId) {}
    int textId() const { return m_textId; }

private:
    int m_textId = 0;
};
/// The network cannot be used at all.
class ENoNetwork : public Exception {
public:
    static constexpr int kTextId = 1203;
    explicit ENoNetwork(const std::string& what) : Exception(kTextId, what) {}
};
/// The address names no host.
class EInvalidAddress : public Exception {
public:
    static constexpr int kTextId = 1201;
    explicit EInvalidAddress(const std::string& what) : Exception(kTextId, what) {}
};

enum class SessionEventKind : std::uint32_t {
    None = 0,
    Received = 1,
    PlayerCreated = 2,
    PlayerDestroyed = 3,
    HostMigrated = 4,
    ApplicationDescChanged = 5,
    PeerInfoChanged = 6,
};

struct SessionEvent {
    SessionEventKind kind = SessionEventKind::None;
    std::uint32_t playerId = 0;
    std::uint32_t time = 0;  // milliseconds of the system clock when it was queued
    std::vector<std::uint8_t> data;
};

/// The most events that a queue of them holds against a flood, and the most bytes of data that they hold together (a
/// flood of long messages fills that long before their number); past either only the news of machines coming, going or
/// taking over as host is kept, which nobody may miss.
constexpr std::size_t kMostQueuedEvents = 8192;
constexpr std::size_t kMostQueuedBytes = 64u << 20;
inline bool isMembership(SessionEventKind kind) {
    return kind == SessionEventKind::PlayerCreated || kind == SessionEventKind::PlayerDestroyed ||
           kind == SessionEventKind::HostMigrated;
}

/// A queue of events kept against a flood, by the bounds above. `queuedBytes` is the data that it holds already.
inline bool mayQueue(std::size_t queued, std::size_t queuedBytes, const SessionEvent& event) {
    return isMembership(event.kind) ||
           (queued < kMostQueuedEvents &&
            event.data.size() <= kMostQueuedBytes - std::min(queuedBytes, kMostQueuedBytes));
}

struct PlayerInfo {
    std::u16string name;
    std::vector<std::uint8_t> data;
};

struct SessionDesc {
    std::u16string name;
    std::u16string password;        // empty: none. Only the host's copy holds it; a description read back never does
    bool passwordRequired = false;  // in a description read back: whether joining asks for one
    std::uint32_t currentPlayers = 0;
    std::uint32_t maxPlayers = 0;
    std::vector<std::uint8_t> applicationData;
    Tessarel::Guid application{};
};

/// How a connect ends, as getConnectResult() reports it.
enum ConnectResult : std::int32_t {
    Connected = 0,
    Pending = 1,
    HostRejectedConnection = -1,  // other content: the reply holds the host's content names
    InvalidPassword = -2,
    SessionFull = -3,
    NoHost = -4,
    InvalidHostAddress = -5,
    NotAccepting = -6,
};

/// The transport of a multiplayer game and of the staging before it: hosts or joins a session of peers, sends byte
/// strings to all players or to one, and hands out one queue of events. Every payload is padded and enciphered with
/// the sender's cipher; a joining machine sends its content fingerprint, and the host refuses one that differs and
/// answers with its content names. The password is proven by challenge and response, never sent, shown or logged.
///
/// Everything runs on the main thread: poll() first takes what the network delivered. The transport's bounds (queued
/// events, message and text sizes, players) hold against any peer.
class Session {
public:
    /// Joins the host at `hostAddress` ("host:port"). The result arrives later in getConnectResult(). The other
    /// players are told to reach this machine at `advertisedPort` when something stands in front of its own (0: none).
    Session(const Tessarel::Guid& application, ContentFingerprint fingerprint, const std::string& hostAddress,
            const std::u16string& password, const PlayerInfo& local, std::uint16_t advertisedPort = 0);
    /// Hosts at once; port 0 lets the system choose.
    Session(ContentFingerprint fingerprint, const SessionDesc& desc, const PlayerInfo& local, std::uint16_t port);
    ~Session();

    bool sendToAll(const void* data, std::size_t length, int unordered, int priority);
    bool sendTo(std::uint32_t playerId, const void* data, std::size_t length, int unordered, int priority);
    bool poll(SessionEvent& event);
    /// Takes what the network delivered into the queue, without handing anything out.
    void pump() { takeTransportEvents(); }
    /// Puts events that were taken too early back at the front of the queue, in their order.
    void putBack(std::vector<SessionEvent> events);
    /// The host has sent this machine away.
    bool wasRemoved() const { return m_mesh->wasRemoved(); }

    std::uint32_t getLocalPlayerId() const { return m_mesh->localId(); }
    std::uint32_t getHostPlayerId() const { return m_mesh->hostId(); }
    bool isHost() const { return m_mesh->isHost(); }
    std::uint32_t getPlayerCount() const { return std::uint32_t(m_names.size()); }
    /// The member was in the session and has left it.
    bool hasLeft(std::uint32_t playerId) const { return m_departed.contains(playerId); }
    bool getPlayerIds(std::vector<std::uint32_t>& ids) const;
    std::int32_t getConnectResult() const;
    const std::vector<std::uint8_t>& getConnectReply() const { return m_mesh->joinReply(); }
    bool getPlayerInfo(std::uint32_t playerId, PlayerInfo& info) const;
    std::u16string getPlayerName(std::uint32_t playerId) const;
    bool setPlayerName(std::uint32_t playerId, const std::u16string& name);
    bool setLocalPlayerData(const PlayerInfo& info);
    bool getApplicationDesc(SessionDesc& desc) const;
    bool setApplicationDesc(const SessionDesc& desc);
    /// "address:port" of the local game socket, by the machine's first address; "0.0.0.0" when it has none.
    std::string getLocalHostAddress() const;
    /// Round trip to a player in milliseconds.
    bool getConnectionInfo(std::uint32_t playerId, std::uint32_t& roundTripMs) const;
    bool getSendQueueInfo(std::uint32_t playerId, std::uint32_t& messages, std::uint32_t& bytes) const;
    bool destroyPlayer(std::uint32_t playerId);
    void setAcceptConnections(bool accept);
    void setAnswerEnumeration(bool answer);
    void setEnumResponseData(std::vector<std::uint8_t> data) { m_enumResponse = std::move(data); }

private:
    void takeTransportEvents();
    void onPlayerJoined(std::uint32_t id);
    /// A join that fails leaves the session as it was before it, even after the host's welcome.
    void forgetFailedJoin();
    std::optional<std::vector<std::uint8_t>> admit(std::span<const std::uint8_t> connectData) const;
    void queue(SessionEventKind kind, std::uint32_t playerId, std::vector<std::uint8_t> data = {});

    std::unique_ptr<Tessarel::Mesh> m_mesh;
    std::unique_ptr<Tessarel::Beacon> m_beacon;
    ContentFingerprint m_fingerprint;
    std::map<std::uint32_t, std::u16string> m_names;
    std::set<std::uint32_t> m_departed;
    std::map<std::uint32_t, SessionCipher> m_ciphers;  // kept after a player leaves, for what it sent on its way out
    std::deque<SessionEvent> m_events;
    std::size_t m_queuedBytes = 0;  // of the events' data
    bool m_answerEnumeration = false;
    std::vector<std::uint8_t> m_enumResponse;
};

/// A session that is closed goes on taking its leave of the other machines for a few seconds, sending again what the
/// link lost, while the program goes on: its loop carries that on each frame.
inline void serviceClosedSessions() {
    Tessarel::Mesh::serviceDepartures();
}
/// Lets the closed sessions finish taking their leave: before something holds the loop for long, as a level's load.
inline void awaitClosedSessions() {
    Tessarel::Mesh::awaitDepartures();
}

/// Whether the raw arguments ask for the slow, lossy network of the simulation: an argument exactly "-dpsim" or
/// "-dp8sim", in that case.
bool simulationRequested(const std::vector<std::string>& arguments);
/// The simulation for sessions of this process, decided at the first call from the command line.
Tessarel::LinkSimulation sessionLinkSimulation();
/// The UDP port on which this process's hosted games answer searches of the local network, and on which its searches
/// ask: the option "lanPort" when it gives one from 1 to 65535, else the port every copy of the game shares. Machines
/// given the same port find each other's games and no others, as two groups on one network may want.
std::uint16_t discoveryPort();

}  // namespace Net
