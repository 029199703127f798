/*
 * Runs a game session over a mesh of machines, which one constructor joins and the other hosts.
 * Everything that arrives goes through poll(): it services the mesh, turns transport events into
 * session events and hands out one from the queue. The maps of names and ciphers are filled from
 * the same transport events, so sending, listing and renaming players depend on those events
 * having been taken in. The fingerprint is what a joining machine presents and what admit()
 * compares it with.
 */
#include "Net/Session/Session.h"

#include "Debug/Debug.h"
#include "Net/Session/SessionPayload.h"
#include "Platform/CmdLine.h"
#include "Tessarel/Address.h"
#include "Tessarel/Discovery.h"
#include "Util/WideText.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <sstream>

namespace Net {

namespace {

// Only the low 32 bits are kept, so the value wraps after about 49.7 days; it measures intervals
// and is no time of day.
std::uint32_t nowMs() {
    using namespace std::chrono;
    return std::uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::vector<std::uint8_t> digestBytes(const ContentFingerprint& fingerprint) {
    std::vector<std::uint8_t> bytes;
    for (const MD5Hash& digest : fingerprint.digests) {
        bytes.insert(bytes.end(), digest.begin(), digest.end());
    }
    return bytes;
}

// Writes the low byte first on every machine: the character 0x1234 becomes 34 12.
std::vector<std::uint8_t> wideBytes(const std::u16string& text) {
    std::vector<std::uint8_t> bytes;
    for (const char16_t c : text) {
        bytes.push_back(std::uint8_t(c));
        bytes.push_back(std::uint8_t(c >> 8));
    }
    return bytes;
}

// Text that cannot be converted becomes an empty name rather than an error.
std::u16string fromTransport(const std::string& text) {
    return utf8ToWide(text, 1024).value_or(u"");
}

// Any value other than 0 and 2 means normal, so 1 and 7 are treated alike.
Tessarel::Priority priorityOf(int priority) {
    return priority == 0   ? Tessarel::Priority::Low
           : priority == 2 ? Tessarel::Priority::High
                           : Tessarel::Priority::Normal;
}

}  // namespace

// Compares whole words with their case: "-DPSIM" or "-dpsim2" does not count.
bool simulationRequested(const std::vector<std::string>& arguments) {
    return std::any_of(arguments.begin(), arguments.end(),
                       [](const std::string& word) { return word == "-dpsim" || word == "-dp8sim"; });
}

Tessarel::LinkSimulation sessionLinkSimulation() {
    // The command line is read at the first call only, so each session of this process gets the
    // same simulation.
    static const Tessarel::LinkSimulation chosen = [] {
        std::istringstream words(CmdLine::GetEntireString());
        std::vector<std::string> arguments;
        for (std::string word; words >> word;) {
            arguments.push_back(word);
        }
        return simulationRequested(arguments) ? Tessarel::kSimulatedInternet : Tessarel::LinkSimulation{};
    }();
    return chosen;
}

std::uint16_t discoveryPort() {
    int port = 0;
    // The range is checked before the cast, which would otherwise turn 65536 into 0.
    if (CmdLine::Get("lanPort", port) && port >= 1 && port <= 65535) {
        return std::uint16_t(port);
    }
    return Tessarel::kDiscoveryPort;
}

// A constructed session need not have joined yet; getConnectResult() tells how the attempt stands.
Session::Session(const Tessarel::Guid& application, ContentFingerprint fingerprint, const std::string& hostAddress,
                 const std::u16string& password, const PlayerInfo& local, std::uint16_t advertisedPort)
    : m_fingerprint(std::move(fingerprint)) {
    if (hostAddress.empty()) {
        throw std::invalid_argument("Session (Connect): Invalid host address");
    }
    if (local.name.empty()) {
        throw std::invalid_argument("Session (Connect): Invalid player name");
    }
    const std::optional<Tessarel::Address> address = Tessarel::parseAddress(hostAddress);
    // An address whose port is 0 is refused as well, since there is no default to fall back on
    // here.
    if (!address || address->port == 0) {
        throw EInvalidAddress("Session (Connect): Invalid host address");
    }
    Tessarel::Mesh::JoinConfig config;
    config.host = *address;
    config.application = application;
    // Read from the member, because the parameter has already been moved from.
    config.connectData = digestBytes(m_fingerprint);
    config.password = wideToMultibyte(password);
    config.playerName = wideToMultibyte(local.name);
    config.playerData = local.data;
    config.simulation = sessionLinkSimulation();
    config.advertisedPort = advertisedPort;
    try {
        m_mesh = Tessarel::Mesh::join(std::move(config));
    } catch (const Tessarel::NetworkError& error) {
        throw ENoNetwork(error.what());
    }
    m_mesh->setAcceptJoins(false);
    // Set on a joining machine too, since it may become the host later and must then judge
    // newcomers itself. The callback keeps a pointer to this object, so the session has to stay at
    // its address for as long as the mesh may call it.
    m_mesh->setAdmission([this](std::span<const std::uint8_t> data) { return admit(data); });
}

Session::Session(ContentFingerprint fingerprint, const SessionDesc& desc, const PlayerInfo& local, std::uint16_t port)
    : m_fingerprint(std::move(fingerprint)) {
    if (desc.maxPlayers <= 1) {
        throw std::invalid_argument("Session (Host): Invalid number of players");
    }
    if (desc.name.empty()) {
        throw std::invalid_argument("Session (Host): Invalid session name");
    }
    if (local.name.empty()) {
        throw std::invalid_argument("Session (Host): Invalid player name");
    }
    Tessarel::Mesh::HostConfig config;
    config.info.name = wideToMultibyte(desc.name);
    config.info.maxPlayers = desc.maxPlayers;
    config.info.application = desc.application;
    config.info.applicationData = desc.applicationData;
    config.password = wideToMultibyte(desc.password);
    config.playerName = wideToMultibyte(local.name);
    config.playerData = local.data;
    config.port = port;
    config.simulation = sessionLinkSimulation();
    try {
        m_mesh = Tessarel::Mesh::host(std::move(config));
    } catch (const Tessarel::NetworkError& error) {
        throw ENoNetwork(error.what());
    } catch (const std::invalid_argument&) {
        // The mesh's own complaint about its configuration is passed on as a wrong number of
        // players, whatever its text said.
        throw std::invalid_argument("Session (Host): Invalid number of players");
    }
    // The check is in place before joins are accepted below, so that no newcomer is let in without
    // it.
    m_mesh->setAdmission([this](std::span<const std::uint8_t> data) { return admit(data); });
    setAnswerEnumeration(true);
    setAcceptConnections(true);
    // Takes in the events that the mesh has raised so far, so that the players they announce are
    // known before the first poll().
    takeTransportEvents();
}

Session::~Session() = default;

// Nothing means admitted; otherwise the returned bytes are the answer to the refused machine. The
// order of digests counts, so the same archives listed in another order are refused.
std::optional<std::vector<std::uint8_t>> Session::admit(std::span<const std::uint8_t> connectData) const {
    const std::vector<std::uint8_t> ours = digestBytes(m_fingerprint);
    // The sizes are compared first, which keeps std::equal from reading past shorter data.
    if (connectData.size() == ours.size() && std::equal(ours.begin(), ours.end(), connectData.begin())) {
        return std::nullopt;
    }
    return wideBytes(m_fingerprint.nameList());
}

void Session::queue(SessionEventKind kind, std::uint32_t playerId, std::vector<std::uint8_t> data) {
    // As in the transport: a flood loses what it sends, never the news of players coming, going or taking over.
    SessionEvent event{kind, playerId, nowMs(), std::move(data)};
    if (!mayQueue(m_events.size(), m_queuedBytes, event)) {
        return;
    }
    // Counted before the move, which would leave the event's data empty.
    m_queuedBytes += event.data.size();
    m_events.push_back(std::move(event));
}

// Name and cipher are entered together, before the event is queued, so whoever polls it can
// already look the player up.
void Session::onPlayerJoined(std::uint32_t id) {
    m_names[id] = fromTransport(m_mesh->playerName(id));
    m_ciphers[id] = playerCipher(id);
    queue(SessionEventKind::PlayerCreated, id);
}

void Session::takeTransportEvents() {
    // The mesh is serviced before its events are read, so that what has just arrived is handled in
    // this same call.
    m_mesh->service();
    if (m_beacon != nullptr) {
        m_beacon->service(*m_mesh, m_enumResponse);
    }
    Tessarel::Event event;
    while (m_mesh->poll(event)) {
        switch (event.kind) {
        case Tessarel::EventKind::Received: {
            // A departure removes the name but leaves the cipher, so a message read after its
            // sender has gone can still be opened. One from a player who was never announced is
            // dropped.
            const auto cipher = m_ciphers.find(event.player);
            if (cipher == m_ciphers.end()) {
                break;
            }
            // A payload that does not open is dropped without an event.
            if (std::optional<std::vector<std::uint8_t>> payload = openPayload(event.data, cipher->second)) {
                queue(SessionEventKind::Received, event.player, std::move(*payload));
            }
            break;
        }
        case Tessarel::EventKind::PlayerJoined: onPlayerJoined(event.player); break;
        case Tessarel::EventKind::PlayerLeft:
            // Reports a departure only for a player still listed, so a repeated or unknown one
            // raises no second event.
            if (m_names.erase(event.player) != 0) {
                m_departed.insert(event.player);
                queue(SessionEventKind::PlayerDestroyed, event.player);
            }
            break;
        case Tessarel::EventKind::HostChanged:
            // A beacon is made only on the host, so a machine that was asked earlier to answer has
            // none yet and gets it when it takes over.
            if (isHost() && m_answerEnumeration && m_beacon == nullptr) {
                setAnswerEnumeration(true);
            }
            queue(SessionEventKind::HostMigrated, event.player);
            break;
        case Tessarel::EventKind::InfoChanged: queue(SessionEventKind::ApplicationDescChanged, 0); break;
        case Tessarel::EventKind::PlayerDataChanged: queue(SessionEventKind::PeerInfoChanged, event.player); break;
        }
    }
    // The second condition keeps this from running again at every poll after the failure, as the
    // names are empty by then.
    if (getConnectResult() < 0 && !m_names.empty()) {
        forgetFailedJoin();
    }
}

void Session::forgetFailedJoin() {
    // The transport has forgotten the host's welcome; so does the session what it took of it already: the players,
    // their ciphers and the news of them that nobody has polled yet. Sending then fails, as before the join.
    m_names.clear();
    m_departed.clear();
    m_ciphers.clear();
    m_events.clear();
    // Has to go back to 0 together with the queue, or the dropped events would go on counting
    // against its limit.
    m_queuedBytes = 0;
}

// Services the transport on every call, even when events are waiting. With nothing queued the
// event is of kind None and carries the current time.
bool Session::poll(SessionEvent& event) {
    takeTransportEvents();
    if (m_events.empty()) {
        event = SessionEvent{SessionEventKind::None, 0, nowMs(), {}};
        return false;
    }
    event = std::move(m_events.front());
    m_events.pop_front();
    // Bounded so that the unsigned count cannot wrap: with 10 counted and 12 bytes taken out it
    // ends at 0.
    m_queuedBytes -= std::min(m_queuedBytes, event.data.size());
    return true;
}

// The events return to the front in their given order: A and B put back before C are polled as A,
// B, C. They skip the limit that queue() applies, so none is lost, but their bytes count again.
void Session::putBack(std::vector<SessionEvent> events) {
    for (const SessionEvent& event : events) {
        m_queuedBytes += event.data.size();
    }
    m_events.insert(m_events.begin(), std::make_move_iterator(events.begin()), std::make_move_iterator(events.end()));
}

bool Session::sendToAll(const void* data, std::size_t length, int unordered, int priority) {
    // With nobody listed but the local player there is no one to reach, which counts as success.
    // The same holds while no player is known at all.
    if (m_names.size() <= 1) {
        return true;
    }
    // The id 0 addresses everyone.
    return sendTo(0, data, length, unordered, priority);
}

// Seals with the sender's own cipher, since the receiver picks the cipher by the player a message
// came from. Before the local player's own join has been taken in there is no such cipher, and
// sending fails.
bool Session::sendTo(std::uint32_t playerId, const void* data, std::size_t length, int unordered, int priority) {
    const auto own = m_ciphers.find(getLocalPlayerId());
    if (own == m_ciphers.end()) {
        return false;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    const std::vector<std::uint8_t> sealed = sealPayload({bytes, length}, own->second);
    const bool sent =
        m_mesh->send(playerId, sealed, unordered == 1 ? Tessarel::Delivery::Unordered : Tessarel::Delivery::Ordered,
                     priorityOf(priority));
    m_mesh->service();  // puts it on its way now rather than at the next poll
    return sent;
}

bool Session::getPlayerIds(std::vector<std::uint32_t>& ids) const {
    ids.clear();
    for (const auto& [id, name] : m_names) {
        ids.push_back(id);
    }
    return !ids.empty();
}

std::int32_t Session::getConnectResult() const {
    using Tessarel::JoinState;
    switch (m_mesh->joinState()) {
    case JoinState::Pending: return ConnectResult::Pending;
    case JoinState::Joined: return ConnectResult::Connected;
    case JoinState::Refused: return ConnectResult::HostRejectedConnection;
    case JoinState::WrongPassword: return ConnectResult::InvalidPassword;
    // Also a host that has no place left for a newcomer and sends it away before it has met every member: the
    // newcomer hears so at once rather than when its wait runs out.
    case JoinState::Full: return ConnectResult::SessionFull;
    // A host running another game is reported just like one that does not answer.
    case JoinState::OtherGame:
    case JoinState::NoAnswer: return ConnectResult::NoHost;
    case JoinState::Closed: return ConnectResult::NotAccepting;
    }
    // Reached only by a state outside the cases above.
    return ConnectResult::NoHost;
}

bool Session::getPlayerInfo(std::uint32_t playerId, PlayerInfo& info) const {
    // Asks the mesh and not the list of names, so the answer can differ from getPlayerIds() while
    // events are still waiting to be polled.
    if (!m_mesh->hasPlayer(playerId)) {
        return false;
    }
    info.name = getPlayerName(playerId);
    info.data = m_mesh->playerData(playerId);
    return true;
}

std::u16string Session::getPlayerName(std::uint32_t playerId) const {
    const auto found = m_names.find(playerId);
    // The session's own entry comes first, so a name given by setPlayerName() wins; a player
    // without an entry, or with an empty one, is looked up in the transport.
    if (found != m_names.end() && !found->second.empty()) {
        return found->second;
    }
    return fromTransport(m_mesh->playerName(playerId));
}

// Changes the name on this machine only; nothing is sent to the others.
bool Session::setPlayerName(std::uint32_t playerId, const std::u16string& name) {
    const auto found = m_names.find(playerId);
    if (found == m_names.end()) {
        return false;
    }
    found->second = name;
    return true;
}

// Only the data is handed on: the name in `info` is ignored, and the result is true in every case.
bool Session::setLocalPlayerData(const PlayerInfo& info) {
    m_mesh->setLocalData(info.data);
    return true;
}

bool Session::getApplicationDesc(SessionDesc& desc) const {
    const Tessarel::SessionInfo& info = m_mesh->info();
    desc = SessionDesc{};
    desc.name = fromTransport(info.name);
    desc.currentPlayers = m_mesh->playerCount();
    desc.maxPlayers = info.maxPlayers;
    desc.applicationData = info.applicationData;
    desc.application = info.application;
    desc.passwordRequired = info.passwordRequired;
    // The description is filled in either way; false says that this machine has no player id yet.
    return m_mesh->localId() != 0;
}

bool Session::setApplicationDesc(const SessionDesc& desc) {
    // Starts from the current values, so what is not set here stays as it was. The application and
    // password in `desc` are ignored.
    Tessarel::SessionInfo info = m_mesh->info();
    info.name = wideToMultibyte(desc.name);
    info.maxPlayers = desc.maxPlayers;
    info.applicationData = desc.applicationData;
    return m_mesh->setInfo(info);
}

std::string Session::getLocalHostAddress() const {
    // The session listens on every interface of the machine; the first that the system lists names it.
    const std::vector<std::string> addresses = Tessarel::localAddresses();
    if (addresses.empty())
        return "0.0.0.0";
    return Tessarel::addressText({addresses.front(), m_mesh->port()});
}

// On false the time is set to 0, so check the result before taking 0 for a fast connection.
bool Session::getConnectionInfo(std::uint32_t playerId, std::uint32_t& roundTripMs) const {
    const std::optional<std::uint32_t> value = m_mesh->roundTripMs(playerId);
    roundTripMs = value.value_or(0);
    return value.has_value();
}

bool Session::getSendQueueInfo(std::uint32_t playerId, std::uint32_t& messages, std::uint32_t& bytes) const {
    const auto queued = m_mesh->sendQueue(playerId);
    messages = queued ? queued->first : 0;
    bytes = queued ? queued->second : 0;
    return queued.has_value();
}

bool Session::destroyPlayer(std::uint32_t playerId) {
    return m_mesh->remove(playerId);
}

void Session::setAcceptConnections(bool accept) {
    m_mesh->setAcceptJoins(accept);
}

void Session::setAnswerEnumeration(bool answer) {
    // Remembered even where no beacon can be made now, because the change of host looks at it
    // later.
    m_answerEnumeration = answer;
    if (!answer) {
        m_beacon.reset();
        return;
    }
    if (m_beacon == nullptr && isHost()) {
        try {
            m_beacon = std::make_unique<Tessarel::Beacon>(discoveryPort());
        } catch (const Tessarel::NetworkError& error) {
            // Failing to open the port is only a warning: the game goes on and can still be joined
            // by address. The beacon stays null, so a later call tries again.
            dbWarningf("Session: this game cannot be found on the local network: %s", error.what());
        }
    }
}

}  // namespace Net
