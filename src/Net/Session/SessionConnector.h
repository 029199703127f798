#pragma once

#include "Net/Session/ContentFingerprint.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Net {

class Session;
class SessionEnumerator;

/// The application identity of a session made now: that of lobby sessions while a lobby is active.
const std::array<std::uint8_t, 16>& sessionApplicationGuid();

/// A hosted session for up to six players, on the port of the option "port" when one is given (else the system's
/// choice), with the content fingerprint of this machine. The password is kept lower-cased, to 255 characters.
/// Null, with the network's message shown, when it cannot be made.
std::unique_ptr<Session> hostSession(const std::u16string& sessionName, const std::u16string* password,
                                     const std::u16string& playerName, bool answerEnumeration);

/// Joins a game at an address that the player typed, finding its port on the local network first when none is given.
/// Ticked every frame until it is finished: connected, with a session to take, or failed, with the reason shown.
class SessionConnector {
public:
    enum class State : std::int32_t { Start = 0, Enumerating = 1, Connecting = 2, Finished = 3 };
    static constexpr std::uint32_t kEnumerationTimeoutMs = 30000;
    /// A host that never answers is given up after this long on the interface's clock, whatever the transport waits.
    static constexpr std::uint32_t kConnectTimeoutMs = 30000;
    static constexpr std::size_t kLongestPassword = 255;

    /// Null unless one is at work. The wait message's cancel action reaches it through this.
    static SessionConnector* current();

    SessionConnector(const std::u16string& host, std::uint16_t port, const std::u16string* password,
                     const std::u16string& playerName);
    ~SessionConnector();
    SessionConnector(const SessionConnector&) = delete;
    SessionConnector& operator=(const SessionConnector&) = delete;

    /// The port at which the other players are to reach this machine, when something stands in front of its own
    /// (as the test relay does); before the first tick.
    void setAdvertisedPort(std::uint16_t port) { m_advertisedPort = port; }
    /// True once finished.
    bool tick(std::uint32_t elapsedMs);
    void cancel();
    std::unique_ptr<Session> takeSession();
    /// The session while it connects (its local port is known from the start); null before and after.
    const Session* session() const { return m_session.get(); }
    State state() const { return m_state; }
    /// The localised message shown for the failure; 0 for none.
    int failureText() const { return m_failureText; }

private:
    void connect();
    void startEnumerating();
    void fail(int textId);
    void reportConnectResult(std::int32_t result);

    State m_state = State::Start;
    ContentFingerprint m_fingerprint;
    std::u16string m_host;
    std::uint16_t m_port = 0;
    std::uint16_t m_advertisedPort = 0;
    std::u16string m_password;
    std::u16string m_playerName;
    std::uint32_t m_elapsed = 0;
    int m_failureText = 0;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<SessionEnumerator> m_enumerator;
};

}  // namespace Net
