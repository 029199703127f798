#pragma once

#include "Tessarel/Address.h"
#include "Tessarel/LinkSimulation.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace Tessarel {

using PlayerId = std::uint32_t;
using Bytes = std::vector<std::uint8_t>;
using Guid = std::array<std::uint8_t, 16>;

/// A socket or the transport could not be set up.
class NetworkError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Delivery : std::uint8_t { Ordered, Unordered };
enum class Priority : std::uint8_t { Low, Normal, High };

enum class EventKind : std::uint8_t { Received, PlayerJoined, PlayerLeft, HostChanged, InfoChanged, PlayerDataChanged };

struct Event {
    EventKind kind = EventKind::Received;
    PlayerId player = 0;
    Bytes data;
};

/// How a join ended. Pending while it runs, Joined once this machine is a member; the others are failures. Once it has
/// ended it stays as it ended, whatever the host says afterwards. A failure leaves the transport as before the join,
/// even after the host's welcome: no id, no member, no event of them.
enum class JoinState : std::int32_t {
    Pending = 1,
    Joined = 0,
    Refused = -1,  // the host's admission said no; its reply is kept
    WrongPassword = -2,
    Full = -3,
    NoAnswer = -4,   // nobody answered at the address, or the host went before the join finished
    OtherGame = -5,  // the host runs another application
    Closed = -6,     // the host takes no players now
};

/// The description of a session, as the host keeps it and every member gets a copy of.
struct SessionInfo {
    std::string name;
    std::uint32_t maxPlayers = 0;
    Guid application{};
    Guid instance{};  // chosen by the host, new for every session
    bool passwordRequired = false;
    Bytes applicationData;
    bool operator==(const SessionInfo&) const = default;
};

struct ChallengeMessage;
struct JoinMessage;
struct WelcomeMessage;
struct ArrivedMessage;
struct HelloMessage;
struct PlayerDataMessage;

/// The transport's clock in milliseconds, which may wrap. Empty: the system's steady clock; a test hands one that it
/// sets, to see what the transport does once a time-out has passed.
using Clock = std::function<std::uint32_t()>;

/// Sizes past which the transport refuses what a peer sends, so that none can make it grow without end.
struct Limits {
    std::size_t eventQueue = 8192;
    std::size_t messageBytes = 1 << 20;
    std::size_t textBytes = 1024;
    std::size_t playerData = 4096;
    std::size_t connectData = 16 * 1024;
    std::size_t players = 64;
    /// What the queued events may hold together: a flood of long messages fills it long before their number does.
    std::size_t eventQueueBytes = 64u << 20;
};

/// One machine's membership in a session of peers: every member keeps a connection to every other, sends to them
/// directly and knows a sender by its connection alone. The host admits newcomers (their password is checked by
/// challenge and response, and the owner's admission rule judges their connect data), tells the members about them,
/// and, when it leaves, the member with the lowest id takes its place.
///
/// Nothing runs on a thread of its own: service() takes what the network delivered and answers it, on the caller's
/// thread, and poll() hands out the events in order. Payloads of the owner are delivered as they were sent, whole.
class Mesh {
public:
    struct HostConfig {
        SessionInfo info;
        std::string password;  // empty: none
        std::string playerName;
        Bytes playerData;
        std::uint16_t port = 0;  // 0: any free port
        std::string bindHost = "0.0.0.0";
        LinkSimulation simulation;
        Limits limits;
        Clock clock;
    };
    struct JoinConfig {
        Address host;
        Guid application{};
        Bytes connectData;
        std::string password;
        std::string playerName;
        Bytes playerData;
        std::string bindHost = "0.0.0.0";
        /// The port that other members are told to connect to, when something stands in front of ours (a relay).
        std::uint16_t advertisedPort = 0;
        LinkSimulation simulation;
        Limits limits;
        Clock clock;
    };
    /// Answers a newcomer's connect data: nothing admits it, bytes refuse it with that reply.
    using Admission = std::function<std::optional<Bytes>(std::span<const std::uint8_t> connectData)>;

    /// Raises NetworkError when the port cannot be had.
    static std::unique_ptr<Mesh> host(HostConfig config);
    /// Starts the join; joinState() tells how it goes. Raises NetworkError when no socket can be had. A join of a host
    /// that a transport of this process has left, and still takes its leave of, starts once that leave is over.
    static std::unique_ptr<Mesh> join(JoinConfig config);
    /// Takes leave of every member once what it was sent has arrived, sending again what the link loses meanwhile, for
    /// a few seconds at most. That goes on after the destructor returns, as a departure that the program's loop carries
    /// on (serviceDepartures), so that nobody who quits sees the program stand still meanwhile.
    ~Mesh();

    /// Carries every departure on by what arrived since; the program's loop calls it each frame, and every service()
    /// does too. Another thread at it meanwhile makes it return at once.
    static void serviceDepartures();
    /// Carries the departures on until those bound to `port` are over, or all of them for 0: before the port is bound
    /// again, before the loop stands still for long (a level's load) and before the network is shut down.
    static void awaitDepartures(std::uint16_t port = 0);
    /// The departures not over yet.
    static std::size_t departures();

    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    void setAdmission(Admission admission);
    void setAcceptJoins(bool accept) { m_acceptJoins = accept; }

    /// Takes what the network delivered, without waiting.
    void service();
    /// The oldest event; false when there is none.
    bool poll(Event& event);

    /// Sends to one member, or to all others for 0. Delivery is guaranteed; ordered messages of one priority arrive
    /// in the order sent. False when there is no such member or the message is too long.
    bool send(PlayerId to, std::span<const std::uint8_t> payload, Delivery delivery, Priority priority);

    JoinState joinState() const { return m_joinState; }
    const Bytes& joinReply() const { return m_joinReply; }
    PlayerId localId() const { return m_localId; }
    /// The host has sent this machine away.
    bool wasRemoved() const { return m_removed; }
    PlayerId hostId() const { return m_hostId; }
    bool isHost() const { return m_localId != 0 && m_localId == m_hostId; }
    std::uint16_t port() const { return m_port; }

    std::vector<PlayerId> players() const;
    bool hasPlayer(PlayerId id) const { return m_players.count(id) != 0; }
    std::string playerName(PlayerId id) const;
    Bytes playerData(PlayerId id) const;
    /// Changes the local player's data and tells every member.
    void setLocalData(Bytes data);

    const SessionInfo& info() const { return m_info; }
    std::uint32_t playerCount() const { return std::uint32_t(m_players.size()); }
    /// Host only: a new description (the instance and password flag stay), sent to every member.
    bool setInfo(const SessionInfo& info);

    /// The smoothed round trip to a member in milliseconds; nothing for an unknown one.
    std::optional<std::uint32_t> roundTripMs(PlayerId id) const;
    /// Messages and bytes waiting to go to a member.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> sendQueue(PlayerId id) const;

    /// Host only: sends a member away, and tells the others to drop it.
    bool remove(PlayerId id);

private:
    struct Link;
    struct Player {
        std::string name;
        Bytes data;
        void* peer = nullptr;  // the connection; null for the local player
        std::uint32_t ip = 0;  // where the member takes connections
        std::uint16_t port = 0;
    };
    class Engine;
    class Departure;
    struct Departures;
    static Departures& departureList();
    /// Whether a departure of this process still takes its leave of the machine at that address.
    static bool departingFrom(std::uint32_t ip, std::uint16_t port);
    /// Connects to the host to join it; false when no connection can be started.
    bool dial();

    Mesh(Limits limits, Clock clock);
    /// The transport's clock: its time-outs, the joins' and newcomers' ages and the link simulation go by it. A
    /// departure goes by the system's, as it outlives the transport.
    std::uint32_t now() const;

    void queue(EventKind kind, PlayerId player, Bytes data = {});
    void onConnect(void* peer);
    void onDisconnect(void* peer);
    void onReceive(void* peer, std::uint8_t channel, Bytes bytes);
    void onControl(Link& link, std::span<const std::uint8_t> bytes);

    // Null for a message of the kind that could not be read.
    void answerJoin(Link& link, const JoinMessage* join);
    void refuse(Link& link, JoinState reason, const Bytes& reply = {});
    void onChallenge(Link& link, const ChallengeMessage* challenge);
    void onWelcome(Link& link, const WelcomeMessage* welcome);
    void onHello(Link& link, const HelloMessage* hello);
    void onArrived(const ArrivedMessage& arrived);
    void verifyPending();
    void onHelloAck(Link& link);
    void onRemoved(PlayerId id);
    void onPlayerData(Link& link, const PlayerDataMessage& message);

    void addPlayer(PlayerId id, std::string name, Bytes data, void* peer);
    void dropPlayer(PlayerId id);
    void electHost();
    void finishJoinIfComplete();
    void failJoin(JoinState state);
    /// Closes a link once what it was sent has gone. A connection still being set up is reset at once instead, and no
    /// event comes of it: its entry goes now, or the next connection in its slot would be taken for it. Gives the
    /// link after it.
    std::map<void*, std::unique_ptr<Link>>::iterator closeLink(std::map<void*, std::unique_ptr<Link>>::iterator link);
    void forgetWelcome();
    Link* linkOf(PlayerId id);
    bool sendControl(Link& link, const Bytes& bytes);
    /// A link of a new connection, in its role of the moment.
    template <class Role>
    std::unique_ptr<Link> newLink(void* peer, Role role);
    struct Held;
    /// Keeps a message that arrived for the link simulation to hand on later, after what its link sent before.
    void hold(void* peer, std::uint8_t channel, Bytes bytes);
    /// Whether the link that sent a held message is still the one at its connection.
    bool stillSent(const Held& held) const;
    void deliverDue();
    /// What the link simulation holds back from that peer, at once: its leave must not overtake what it sent before.
    void deliverHeldFrom(void* peer);
    /// Keeps each reliable message's wait before it goes again within `shortest` or twice the lowest recent round trip.
    void boundResendWaits(std::uint32_t shortest);

    Limits m_limits;
    Clock m_clock;
    std::unique_ptr<Engine> m_engine;
    std::map<void*, std::unique_ptr<Link>> m_links;
    std::map<PlayerId, Player> m_players;
    bool m_removed = false;
    std::deque<Event> m_events;
    std::size_t m_queuedBytes = 0;  // of the events' data
    SessionInfo m_info;
    Guid m_application{};
    Admission m_admission;
    bool m_acceptJoins = false;
    JoinState m_joinState = JoinState::Pending;
    Bytes m_joinReply;
    Bytes m_connectData;
    std::string m_password;
    std::string m_localName;
    Bytes m_localData;
    PlayerId m_localId = 0;
    PlayerId m_hostId = 0;
    PlayerId m_highestId = 0;
    Guid m_salt{};
    Guid m_verifier{};
    std::uint16_t m_port = 0;
    std::uint16_t m_advertisedPort = 0;
    // The host to join. The dial waits while a transport of this process that left it still takes its leave: the host
    // would welcome us with our old self among its members, which hangs up on the newcomer.
    std::uint32_t m_hostIp = 0;
    std::uint16_t m_hostPort = 0;
    bool m_dialPending = false;
    std::size_t m_awaitedAcks = 0;
    LinkSimulation m_simulation;
    struct Held {
        std::uint32_t due = 0;
        void* peer = nullptr;
        std::uint32_t link = 0;  // the serial of the link that sent it
        std::uint8_t channel = 0;
        Bytes bytes;
    };
    std::uint32_t m_linkSerials = 0;
    std::deque<Held> m_held;
    struct Expected {
        std::array<std::uint8_t, 8> token{};
        std::uint16_t port = 0;
        std::string name;
        Bytes data;
        std::uint32_t since = 0;  // when the host's word came, on the transport's millisecond clock
    };
    // Newcomers the host announced, until they say hello or their join has had its time. A join that fails before it
    // meets this machine leaves its entry behind; were those kept, enough failed joins would leave no room for any
    // later newcomer, and every later join would fail.
    std::map<PlayerId, Expected> m_expected;
    void forgetExpectedUpTo(std::uint32_t now);
};

}  // namespace Tessarel
