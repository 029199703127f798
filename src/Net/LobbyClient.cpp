/*
 * Hands calls down to one lobby at a time and brings that lobby's news back up to a listener.
 * Between start and stop, a task runs think and then pumpMessages, which empties the lobby's queue
 * while dispatchMessage decodes each payload into a listener call. A lobby may also skip the queue
 * and reach the current client through notifySessionUpdated and notifyChat. Without a lobby the
 * forwarding calls do nothing or answer false, so callers need not check first.
 */
#include "Net/LobbyClient.h"

#include "Debug/Debug.h"
#include "Net/Session/Session.h"
#include "Net/Session/SessionEnumerator.h"
#include "Orvask/ByteReader.h"

#include <algorithm>

namespace {

// The client constructed last, for event handlers that hold no pointer to one; null when that
// client is gone.
LobbyClient* g_current = nullptr;

/// UTF-16LE up to its first zero character or the end of the bytes; an odd last byte is no character.
std::u16string readText(std::span<const std::uint8_t> bytes) {
    std::u16string text;
    // Testing at + 1 keeps the second byte of each pair in bounds. The bytes 41 00 42 00 00 00
    // read as "AB".
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
        const auto c = char16_t(bytes[at] | bytes[at + 1] << 8);
        if (c == 0)
            break;
        text.push_back(c);
    }
    return text;
}

/// A length in bytes and the text it covers; nothing when the length runs past the payload.
std::optional<std::u16string> readCountedText(ByteReader& reader) {
    std::uint32_t length = 0;
    if (!reader.read(length) || !reader.canRead(length, 1))
        return std::nullopt;
    // The whole length is taken even if the text ends sooner at a zero, so that the next field is
    // read from its proper place.
    return readText(reader.take(length));
}

}  // namespace

int LobbyTask::execute(float) {
    if (m_client) {
        // Thinking comes first, so messages queued by this step reach the listener in the same
        // run.
        m_client->think();
        m_client->pumpMessages();
    }
    return kContinue;
}

void InGameDisconnect::disconnected(const std::u16string& reason) {
    // This runs inside pumpMessages, on a message from the very lobby it destroys. That works
    // because the reason is the dispatcher's own copy of the text, and the pump checks for a lobby
    // before it polls again.
    m_client.setLobby(nullptr);
    m_client.endGameForLostLobby(reason);
}

LobbyClient::LobbyClient() : m_inGameListener(std::make_unique<InGameDisconnect>(*this)) {
    g_current = this;
}

LobbyClient::~LobbyClient() {
    // The lobby is told to leave chat and is destroyed while this client is still the current one,
    // so events it raises on the way out still find a client.
    if (m_lobby)
        m_lobby->chatDisconnect();
    m_lobby.reset();
    // A client constructed later may have taken the place, and must keep it.
    if (g_current == this)
        g_current = nullptr;
}

LobbyClient* LobbyClient::current() {
    return g_current;
}

std::optional<std::u16string> LobbyClient::profileChatName() const {
    std::optional<std::u16string> name = m_hooks.chatName ? m_hooks.chatName() : std::nullopt;
    // An empty name counts as none, so callers have a single case to handle.
    if (name && name->empty())
        name.reset();
    return name;
}

bool LobbyClient::endGameForLostLobby(const std::u16string& reason) {
    // False also when no hook is set.
    return m_hooks.endGameLost && m_hooks.endGameLost(reason);
}

void LobbyClient::setLobby(std::unique_ptr<LobbyNetwork> lobby) {
    // Moving the pointer out first leaves m_lobby null while the old lobby is destroyed, so a call
    // that comes back here meanwhile finds no lobby instead of a dying one.
    std::unique_ptr<LobbyNetwork> old = std::move(m_lobby);  // gone before the new one takes its place
    old.reset();
    m_lobby = std::move(lobby);
}

bool LobbyClient::isConnected() const {
    return m_lobby && m_lobby->getStatus() == LobbyNetwork::Connected;
}

void LobbyClient::think() {
    if (m_lobby)
        m_lobby->think();
}

void LobbyClient::pumpMessages() {
    LobbyMessage message;
    while (m_lobby && m_lobby->pollMessage(message))  // looked up again: a listener may drop the lobby
        dispatchMessage(message);
}

void LobbyClient::dispatchMessage(const LobbyMessage& message) {
    // A payload too short for its fields is dropped without a call to the listener.
    ByteReader reader(message.payload);
    switch (message.type) {
    case LobbyMessage::SessionAdded: {
        std::uint32_t id = 0;
        LobbyOptions options;
        // The message carries only an id, so the description is fetched now; if the lobby no
        // longer knows the id, the listener hears nothing. Queued ids have 32 bits, hence the high
        // half of 0.
        if (m_listener && m_lobby && reader.read(id) && m_lobby->sessionGetDesc(id, options))
            m_listener->sessionAdded(options, id, 0);
        return;
    }
    case LobbyMessage::SessionRemoved:
    case LobbyMessage::SessionChanged:
    case LobbyMessage::RoomAdded: {
        std::uint32_t id = 0;
        if (m_listener == nullptr || !reader.read(id))
            return;
        if (message.type == LobbyMessage::SessionRemoved)
            m_listener->sessionRemoved(id, 0);
        else if (message.type == LobbyMessage::SessionChanged)
            m_listener->sessionChanged(id, 0);
        else
            m_listener->roomAdded(id, 0);
        return;
    }
    case LobbyMessage::PlayerJoined: {
        if (m_listener == nullptr)
            return;
        const std::optional<std::u16string> name = readCountedText(reader);
        std::uint8_t flag = 0;
        if (name && reader.read(flag))
            m_listener->playerJoined(*name, flag != 0);
        return;
    }
    case LobbyMessage::PlayerLeft:
    case LobbyMessage::PlayerChanged:
    case LobbyMessage::Disconnected: {
        if (m_listener == nullptr)
            return;
        // These three carry bare text with no length before it, so the payload is read directly.
        const std::u16string text = readText(message.payload);
        if (message.type == LobbyMessage::PlayerLeft)
            m_listener->playerLeft(text);
        else if (message.type == LobbyMessage::PlayerChanged)
            m_listener->playerChanged(text);
        else
            m_listener->disconnected(text);
        return;
    }
    case LobbyMessage::ConnectResult: {
        std::uint8_t success = 0;
        std::uint32_t flags = 0;
        if (reader.readAll(success, flags) && m_listener)
            m_listener->connectResult(success != 0, flags);
        return;
    }
    case LobbyMessage::ChatMessage: {
        if (m_listener == nullptr)
            return;
        std::uint32_t kind = 0;
        if (!reader.read(kind))
            return;
        const std::optional<std::u16string> sender = readCountedText(reader);
        // The text is read only after a good sender, since a bad first length leaves no known
        // place for the second.
        const std::optional<std::u16string> text = sender ? readCountedText(reader) : std::nullopt;
        if (text && !isIgnored(*sender))
            m_listener->lobbyChatReceived(int(kind), *sender, *text);
        return;
    }
    case LobbyMessage::JoinResult: {
        std::uint32_t kind = 0;
        std::uint32_t joined = 0;
        std::uint8_t success = 0;
        if (!reader.readAll(kind, joined, success))
            return;
        // The id is stored even without a listener, and before the call, so a listener can already
        // use it. A failed join keeps the earlier id.
        if (success != 0)
            m_lastJoinedId = std::int32_t(joined);
        if (m_listener)
            m_listener->joinResult(kind, success != 0);
        return;
    }
    default: return;  // unknown types are dropped
    }
}

void LobbyClient::sessionGetList() {
    if (m_lobby)
        m_lobby->sessionGetList();
}
void LobbyClient::sessionGetListStop() {
    if (m_lobby)
        m_lobby->sessionGetListStop();
}
void LobbyClient::sessionJoin(const std::u16string& name) {
    if (m_lobby)
        m_lobby->sessionJoin(name);
}
void LobbyClient::sessionCancel() {
    if (m_lobby)
        m_lobby->sessionCancel();
}
bool LobbyClient::sessionGetDesc(std::uint32_t idLow, std::uint32_t idHigh, LobbyOptions& out) {
    // The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined.
    // High 1 and low 5 give 4294967301.
    return m_lobby && m_lobby->sessionGetDesc(std::uint64_t(idHigh) << 32 | idLow, out);
}
void LobbyClient::sessionStart() {
    if (m_lobby)
        m_lobby->sessionStart();
}
bool LobbyClient::advertisesNewSessions() {
    return m_lobby && m_lobby->advertisesNewSessions();
}
bool LobbyClient::sessionUpdate(std::uint32_t idLow, std::uint32_t idHigh) {
    return m_lobby && m_lobby->sessionUpdate(std::uint64_t(idHigh) << 32 | idLow);
}
void LobbyClient::roomGetList() {
    if (m_lobby)
        m_lobby->roomGetList();
}
bool LobbyClient::roomGetDesc(std::uint32_t id, LobbyRoomDesc& out) {
    return m_lobby && m_lobby->roomGetDesc(id, out);
}
bool LobbyClient::roomJoinTitle() {
    return m_lobby && m_lobby->roomJoinTitle();
}
bool LobbyClient::roomJoin(std::uint32_t index) {
    return m_lobby && m_lobby->roomJoin(index);
}
bool LobbyClient::roomLeave() {
    return m_lobby && m_lobby->roomLeave();
}
bool LobbyClient::roomLeaveTitle() {
    return m_lobby && m_lobby->roomLeaveTitle();
}
void LobbyClient::playerUpdateList() {
    if (m_lobby)
        m_lobby->playerUpdateList();
}
bool LobbyClient::playerGetList(std::vector<std::u16string>& out) {
    if (!m_lobby)
        return false;
    m_lobby->playerGetList(out);
    // True says only that a lobby was asked; one without a peer leaves `out` as it was.
    return true;
}
bool LobbyClient::playerGetDesc(const std::u16string& name, LobbyPlayerDesc& out) {
    return m_lobby && m_lobby->playerGetDesc(name, out);
}
void LobbyClient::playerGetName(std::u16string& out) {
    if (m_lobby)
        m_lobby->playerGetName(out);
}
void LobbyClient::playerSetViewingRoom(int view) {
    if (m_lobby)
        m_lobby->playerSetViewingRoom(view);
}
void LobbyClient::chatConnect(const std::string& nickname) {
    if (m_lobby)
        m_lobby->chatConnect(nickname);
}
void LobbyClient::chatDisconnect() {
    if (m_lobby)
        m_lobby->chatDisconnect();
}
void LobbyClient::chatMessage(int kind, const std::u16string& target, const std::u16string& text) {
    if (m_lobby)
        m_lobby->chatMessage(kind, target, text);
}
void LobbyClient::setPlaying(bool playing) {
    if (m_lobby)
        m_lobby->playerSetPlaying(playing);
}

void LobbyClient::sessionChangeSettings(const LobbyOptions& options, Net::Session* session) {
    // The options are kept even when there is no lobby to tell.
    m_gameOptions = options;
    if (m_lobby)
        m_lobby->sessionChangeSettings(m_gameOptions, session);
}

bool LobbyClient::announceSession(Net::Session* session, const LobbyOptions& options) {
    if (session == nullptr)
        return false;
    Net::SessionDesc desc;
    if (!session->getApplicationDesc(desc))
        return false;
    std::u16string host;
    std::uint16_t port = 0;
    // Everything that can fail on the session's side comes before the first write, so a failure up
    // to here leaves the stored options as they were.
    if (!Net::readHostAndPort(session->getLocalHostAddress(), host, port))
        return false;
    m_gameOptions = options;
    // The session's own values replace whatever the caller passed under these four keys.
    m_gameOptions.setString("name", desc.name);
    m_gameOptions.setString("url", host);
    m_gameOptions.setInt("port", port);
    // Either sign of a password gives 1; the password itself does not go into the options.
    m_gameOptions.setInt("password", desc.passwordRequired || !desc.password.empty() ? 1 : 0);
    // The options are already stored by now, although the answer is false.
    if (!m_lobby)
        return false;
    m_lobby->sessionHost(m_gameOptions, session);
    return true;
}

void LobbyClient::notifySessionUpdated(std::uint32_t idLow, std::uint32_t idHigh) {
    LobbyOptions options;
    // The event brings only the id's halves, so the listener is called only if the lobby can still
    // describe that game.
    if (m_lobby && m_lobby->sessionGetDesc(std::uint64_t(idHigh) << 32 | idLow, options) && m_listener)
        m_listener->sessionUpdated(options, idLow, idHigh);
}

void LobbyClient::notifyChat(int kind, const std::u16string& sender, const std::u16string& text) {
    if (m_listener)
        m_listener->lobbyChatReceived(kind, sender, text);
}

bool LobbyClient::isIgnored(const std::u16string& name) const {
    // Names are compared exactly, case included.
    return std::ranges::find(m_ignored, name) != m_ignored.end();
}

void LobbyClient::setIgnored(const std::u16string& name, bool ignored) {
    if (name.empty())
        return;
    const auto found = std::ranges::find(m_ignored, name);
    // A name is added only when absent, so the list has no duplicates and one erase is enough to
    // remove it.
    if (ignored && found == m_ignored.end())
        m_ignored.push_back(name);
    else if (!ignored && found != m_ignored.end())
        m_ignored.erase(found);
}

bool LobbyClient::start() {
    // The client is set before the task starts, because execute does nothing without one.
    m_task.m_client = this;
    m_task.start("Lobby", LobbyTask::kPeriod, TaskList::NonDeterministic);
    return true;
}

bool LobbyClient::stop() {
    // With the client cleared first, a run of the task that still comes does nothing but ask to
    // continue.
    m_task.m_client = nullptr;
    m_task.stop();
    return true;
}
