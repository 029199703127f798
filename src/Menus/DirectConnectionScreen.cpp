/*
 * Turns a typed address into a connection attempt, or opens a session of its own, and hands the
 * resulting session to NetworkGameSetup::open. An attempt lives in m_connector: join creates it,
 * update passes it to finishConnecting until a session comes out, and the Back button drops it.
 * While it exists, join and host both do nothing, so the two ways into a game can't overlap.
 */
#include "Menus/DirectConnectionScreen.h"

#include "Menus/NetworkGameSetup.h"
#include "Net/Lobby/LobbySteam.h"
#include "Net/LobbyClient.h"
#include "Net/Session/Session.h"
#include "Net/Session/SessionConnector.h"
#include "UI/UIScreenManager.h"
#include "Util/WideText.h"

namespace UI {

DirectConnectionScreen::DirectConnectionScreen(std::string_view name) : NewUIScreen(name) {}

namespace {

constexpr int kTextUnnamedGame = 1233;

/// The profile's name; a player without a profile still has a name for the others to see.
std::u16string playerName() {
    const LobbyClient* client = LobbyClient::current();
    return client && client->profileChatName() ? *client->profileChatName() : unnamedLobbyPlayer();
}

/// "host:port" as its host and port; a text without a port, or with one that is not a number, keeps its whole text as
/// the host and port 0.
std::pair<std::u16string, std::uint16_t> splitAddress(const std::u16string& typed) {
    const std::size_t colon = typed.rfind(u':');
    // The last colon and what follows may be at most 6 characters, so 5 digits: "abc:27015" has
    // size 9 and its colon at 3, and 9 - 3 = 6 passes. The limit also keeps the sum below from
    // overflowing an int.
    if (colon == std::u16string::npos || colon + 1 >= typed.size() || typed.size() - colon > 6)
        return {typed, 0};
    int port = 0;
    for (std::size_t at = colon + 1; at < typed.size(); ++at) {
        if (typed[at] < u'0' || typed[at] > u'9')
            return {typed, 0};
        port = port * 10 + (typed[at] - u'0');
    }
    // Five digits can still reach 99999, so the range is checked before the cast to 16 bits would
    // cut it: "abc:70000" comes back whole, with port 0.
    if (port > 65535)
        return {typed, 0};
    return {typed.substr(0, colon), std::uint16_t(port)};
}

}  // namespace

// Defined here, where SessionConnector is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
DirectConnectionScreen::~DirectConnectionScreen() = default;

void DirectConnectionScreen::bindElements() {
    onClick(*this, "btnJoin", [this] { join(); });
    onClick(*this, "btnHost", [this] { host(); });
    onClick(*this, "btnBack", [this] {
        m_connector.reset();
        if (UIScreenManager* screens = UIScreenManager::instance())
            screens->showScreenByName("ConnectionTypeScreen", ScreenTransition::Transition);
    });
}

void DirectConnectionScreen::join() {
    if (m_connector)
        return;
    const auto [address, port] = splitAddress(elementText(*this, "txtAddress"));
    // Covers an empty field and also ":80", whose host part is empty.
    if (address.empty())
        return;
    const std::u16string password = elementText(*this, "txtPassword");
    setElementText(*this, "lblStatus", u"");
    m_connector = std::make_unique<Net::SessionConnector>(address, port, &password, playerName());
}

void DirectConnectionScreen::host() {
    if (m_connector)
        return;
    const std::u16string player = playerName();
    const std::u16string password = elementText(*this, "txtPassword");
    // Only the first argument falls back to the localised text when the player's name is empty;
    // the third passes the name on as it is.
    std::unique_ptr<Net::Session> session =
        Net::hostSession(player.empty() ? localText(kTextUnnamedGame) : player, &password, player, true);
    if (session)
        NetworkGameSetup::open(std::move(session));
}

void DirectConnectionScreen::update(std::int32_t elapsedMs) {
    NewUIScreen::update(elapsedMs);
    if (std::unique_ptr<Net::Session> session = finishConnecting(*this, m_connector, elapsedMs))
        NetworkGameSetup::open(std::move(session));
}

}  // namespace UI
