/*
 * Hosts a session at once, or carries a join through repeated calls of tick(). A join without a
 * port first searches for the host's game to learn it, then connects and waits for the result.
 * Failure, cancelling and success all end in the Finished state, after which takeSession() yields
 * the session or null. One registered connector at a time is reachable through current(), which
 * the wait display uses to cancel.
 */
#include "Net/Session/SessionConnector.h"

#include "Net/LobbyClient.h"
#include "Net/NetworkMessages.h"
#include "Net/Session/Session.h"
#include "Net/Session/SessionApplication.h"
#include "Net/Session/SessionEnumerator.h"
#include "Platform/CmdLine.h"
#include "Util/WideText.h"

#include <algorithm>
#include <cwctype>

namespace Net {

namespace {

constexpr int kTextCannotConnect = 1200;
constexpr int kTextInvalidAddress = 1201;
constexpr int kTextWrongPassword = 1202;
constexpr int kTextFull = 1204;
constexpr int kTextOtherContent = 1205;
constexpr int kTextConnecting = 3635;
constexpr std::uint32_t kMaxPlayers = 6;

SessionConnector* g_current = nullptr;

// Hosting and joining both pass their password through here, so "Secret" and "SECRET" match.
// Characters from 0x80 up keep their case, and a null password becomes the empty one.
std::u16string lowered(const std::u16string* password) {
    std::u16string text = password ? password->substr(0, SessionConnector::kLongestPassword) : u"";
    for (char16_t& character : text)
        if (character < 0x80)
            character = char16_t(std::towlower(character));
    return text;
}

// Hosting passes 0 as `lowest`, since port 0 lets the system choose; joining passes 1, since there
// 0 means that the port is unknown. A value outside the range, such as 70000, counts as no option.
std::optional<std::uint16_t> portOption(int lowest) {
    int port = 0;
    if (CmdLine::Get("port", port) && port >= lowest && port <= 65535)
        return std::uint16_t(port);
    return std::nullopt;
}

// Reads little-endian 16-bit characters with a zero after each name: bytes 41 00 00 00 42 00 give
// "A" and "B". An odd last byte is ignored.
std::vector<std::u16string> splitNames(const std::vector<std::uint8_t>& reply) {
    std::vector<std::u16string> names(1);
    for (std::size_t at = 0; at + 1 < reply.size(); at += 2) {
        const auto character = char16_t(reply[at] | reply[at + 1] << 8);
        if (character == 0)
            names.emplace_back();
        else
            names.back().push_back(character);
    }
    // A closing zero has opened one more, empty name; an empty reply likewise leaves just the
    // initial one.
    if (names.back().empty())
        names.pop_back();
    return names;
}

}  // namespace

const std::array<std::uint8_t, 16>& sessionApplicationGuid() {
    const LobbyClient* client = LobbyClient::current();
    return client && client->getLobby() ? kLobbyApplication : kDirectApplication;
}

std::unique_ptr<Session> hostSession(const std::u16string& sessionName, const std::u16string* password,
                                     const std::u16string& playerName, bool answerEnumeration) {
    ContentFingerprint fingerprint;
    buildContentFingerprint(fingerprint);
    SessionDesc desc;
    desc.name = sessionName;
    desc.password = lowered(password);
    desc.maxPlayers = kMaxPlayers;
    desc.application = sessionApplicationGuid();
    try {
        auto session = std::make_unique<Session>(std::move(fingerprint), desc, PlayerInfo{playerName, {}},
                                                 portOption(0).value_or(0));
        session->setAnswerEnumeration(answerEnumeration);
        return session;
    } catch (const Exception& error) {
        // The player has been told by the time the caller gets null, so it need not report the
        // failure again.
        showMessage(error.textId());
        return nullptr;
    }
}

SessionConnector* SessionConnector::current() {
    return g_current;
}

SessionConnector::SessionConnector(const std::u16string& host, std::uint16_t port, const std::u16string* password,
                                   const std::u16string& playerName)
    : m_host(host), m_port(port), m_password(lowered(password)), m_playerName(playerName) {
    g_current = this;
    // The callback looks the connector up instead of capturing `this`, so it does nothing once the
    // connector is gone. Registration comes first so that it can be found.
    showWait(kTextConnecting, [] {
        if (SessionConnector* connector = current())
            connector->cancel();
    });
    if (m_port == 0)
        m_port = portOption(1).value_or(0);
}

SessionConnector::~SessionConnector() {
    hideWait();
    // A newer connector may have registered itself meanwhile, and its entry must stay.
    if (g_current == this)
        g_current = nullptr;
}

void SessionConnector::fail(int textId) {
    m_enumerator.reset();
    m_session.reset();
    m_state = State::Finished;
    m_failureText = textId;
    showMessage(textId);
}

void SessionConnector::startEnumerating() {
    // Set before the attempt, because fail() in the handler moves the state on to Finished and a
    // later assignment would undo that.
    m_state = State::Enumerating;
    try {
        m_enumerator = std::make_unique<SessionEnumerator>(sessionApplicationGuid(), wideToMultibyte(m_host));
    } catch (const Exception& error) {
        fail(error.textId());
    }
}

void SessionConnector::connect() {
    m_state = State::Connecting;
    // The connect gets its full timeout, whatever time the search used.
    m_elapsed = 0;
    // Kept as a member and copied into the session, because reportConnectResult() needs the names
    // to set against the host's.
    buildContentFingerprint(m_fingerprint);
    const std::string address = wideToMultibyte(m_host) + ":" + std::to_string(m_port);
    try {
        m_session = std::make_unique<Session>(sessionApplicationGuid(), m_fingerprint, address, m_password,
                                              PlayerInfo{m_playerName, {}}, m_advertisedPort);
    } catch (const Exception& error) {
        fail(error.textId());
    } catch (const std::invalid_argument&) {
        // std::invalid_argument is a logic error and not a Net::Exception, so the handler above
        // does not catch it.
        fail(kTextInvalidAddress);
    }
}

void SessionConnector::reportConnectResult(std::int32_t result) {
    m_failureText = 0;
    switch (result) {
    case HostRejectedConnection: {
        // The reply belongs to the session, so the names must be read out before the session is
        // reset.
        NetworkMessage table{kTextOtherContent, m_fingerprint.names, splitNames(m_session->getConnectReply())};
        m_enumerator.reset();
        m_session.reset();
        m_state = State::Finished;
        m_failureText = kTextOtherContent;
        showMessage(table);
        return;
    }
    case InvalidHostAddress: return fail(kTextInvalidAddress);
    case InvalidPassword: return fail(kTextWrongPassword);
    case SessionFull: return fail(kTextFull);
    default: return fail(kTextCannotConnect);
    }
}

bool SessionConnector::tick(std::uint32_t elapsedMs) {
    switch (m_state) {
    case State::Start: m_port != 0 ? connect() : startEnumerating(); break;
    case State::Enumerating: {
        m_elapsed += elapsedMs;
        std::vector<LanSessionEntry> hosts;
        if (m_enumerator->copyResults(hosts)) {
            std::u16string host;
            std::uint16_t port = 0;
            if (!readHostAndPort(hosts.front().hostAddress, host, port))
                return fail(kTextCannotConnect), true;
            m_enumerator.reset();
            // Only the port is taken from the first answer; connect() still uses the host as it
            // was given.
            m_port = port;
            connect();
        } else if (m_elapsed > kEnumerationTimeoutMs) {
            fail(kTextCannotConnect);
        }
        break;
    }
    case State::Connecting: {
        // Events stay queued in the session, for whoever takes it over.
        m_session->pump();
        const std::int32_t result = m_session->getConnectResult();
        // The result is looked at before the time, so one that arrives in the very tick that would
        // pass the limit still counts.
        if (result == Pending) {
            m_elapsed += elapsedMs;
            if (m_elapsed > kConnectTimeoutMs)
                fail(kTextCannotConnect);
            break;
        }
        // A negative result drops the session inside the call; Connected, which is 0, keeps it for
        // takeSession().
        if (result < 0)
            reportConnectResult(result);
        m_enumerator.reset();
        m_state = State::Finished;
        break;
    }
    case State::Finished: break;
    }
    return m_state == State::Finished;
}

// Shows no message. Once finished it does nothing, so a late cancel cannot destroy a connected
// session that waits to be taken.
void SessionConnector::cancel() {
    if (m_state == State::Finished)
        return;
    m_session.reset();
    m_enumerator.reset();
    m_state = State::Finished;
}

// Ownership moves to the caller, so a second call gives null, as does one before the end or after
// a failure.
std::unique_ptr<Session> SessionConnector::takeSession() {
    return m_state == State::Finished ? std::move(m_session) : nullptr;
}

}  // namespace Net
