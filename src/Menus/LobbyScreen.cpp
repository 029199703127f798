/*
 * Keeps the lobby's games in a map by 64-bit id and shows them as list rows, with m_rowGames
 * giving the id behind each row. Session events change the map, then rebuild the rows, their ids,
 * the fitted texts and the details together, so a row index holds only until the next rebuild.
 * Joining starts a connector that update carries on tick by tick until it yields a session;
 * hosting gets its session at once. Both then stop the client's session listing and hand the
 * session to NetworkGameSetup.
 */
#include "Menus/LobbyScreen.h"

#include "Debug/Debug.h"
#include "Menus/NetworkGameSetup.h"
#include "Net/Lobby/LobbyLAN.h"
#include "Net/Lobby/LobbySteam.h"
#include "Net/LobbyClient.h"
#include "Net/Session/Session.h"
#include "Net/Session/SessionConnector.h"
#include "UI/UIScreenManager.h"
#include "UI/Widgets/ListBoxItem.h"
#include "UI/Widgets/NewListBox.h"
#include "Util/WideText.h"

namespace UI {

LobbyScreen::LobbyScreen(std::string_view name) : LobbyChatScreen(name) {}

namespace {

constexpr int kTextUnnamedGame = 1233;

std::u16string option(const LobbyOptions& options, std::string_view key) {
    const std::u16string* value = options.getString(key);
    return value ? *value : u"";
}

// The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined. Low
// 5 and high 1 give 4294967301.
std::uint64_t gameId(std::uint32_t low, std::uint32_t high) {
    return std::uint64_t(high) << 32 | low;
}

}  // namespace

// Defined here, where SessionConnector is a complete type: the header only declares it, and
// unique_ptr needs the full type to delete it.
LobbyScreen::~LobbyScreen() = default;

std::u16string LobbyScreen::rowText(const LobbyOptions& options) {
    return option(options, "name") + rowDetails(options);
}

// Each part brings its own separator, so the result can follow a name directly, and an empty part
// leaves no gap. The player count is the exception and is written even when empty. Map "Dunes", 2
// of 4 players and ping 40 give "  |  Dunes  |  2/4  |  40 ms".
std::u16string LobbyScreen::rowDetails(const LobbyOptions& options) {
    std::u16string text;
    for (const char* key : {"map", "gamemode"})
        if (const std::u16string value = option(options, key); !value.empty())
            text += u"  |  " + value;
    text += u"  |  " + option(options, "numplayers") + u"/" + option(options, "maxplayers");
    if (const std::u16string version = option(options, "version"); !version.empty())
        text += u"  |  " + version;
    if (const std::u16string ping = option(options, "ping"); !ping.empty())
        text += u"  |  " + ping + u" ms";
    return text;
}

std::u16string LobbyScreen::detailText(const LobbyOptions& options) {
    std::u16string text = option(options, "name") + u"\\n" + option(options, "map") + u"\\n" +
                          option(options, "gamemode") + u"  " + option(options, "version");
    if (option(options, "password") == u"1")
        text += u"\\n(password)";
    for (int index = 0; index < options.size(); ++index)
        if (options.keyAt(index)->starts_with(LobbyOptions::kGameOptionPrefix))
            text += u"\\n" + toWide(options.keyAt(index)->substr(LobbyOptions::kGameOptionPrefix.size())) + u": " +
                    *options.valueAt(index);
    return text;
}

void LobbyScreen::bindElements() {
    LobbyChatScreen::bindElements();
    m_gameRows = RowList(*this, "lstGames");
    if (NewListBox* games = m_gameRows.list())
        games->selectionListeners().add([this](NewListBox*, std::int32_t) { showSelected(); });
    onClick(*this, "btnJoin", [this] { join(); });
    onClick(*this, "btnHost", [this] { host(); });
    onClick(*this, "btnRefresh", [] {
        if (LobbyClient* client = LobbyClient::current())
            client->sessionGetList();
    });
    onClick(*this, "btnBack", [this] { leaveLobby(); });
}

void LobbyScreen::shownWith(LobbyClient& client) {
    // Games from an earlier showing go first; those of another lobby might otherwise stay listed
    // with no event to remove them.
    m_games.clear();
    m_rowGames.clear();
    refreshGames();
    client.sessionGetList();
    client.playerUpdateList();
    client.roomGetList();
    refreshPlayers();
    const bool chat = client.isConnected();
    for (const char* element : {"lstChat", "txtChat", "btnSend", "lstPlayers"})
        if (InterfaceElement* part = getElement(element))
            part->setVisible(chat);
    setElementText(*this, "lblStatus", u"");
}

void LobbyScreen::update(std::int32_t elapsedMs) {
    // The names were cut for the conditions recorded in m_rowsFittedFor; once those differ, the
    // rows are measured again.
    if (m_rowsFittedFor != Menus::FittedFor::now())
        fitGameRows();
    NewUIScreen::update(elapsedMs);
    std::unique_ptr<Net::Session> session = finishConnecting(*this, m_connector, elapsedMs);
    if (!session)
        return;
    if (LobbyClient* client = LobbyClient::current()) {
        client->sessionGetListStop();
        client->sessionJoin(m_joiningName);
        client->playerSetViewingRoom(LobbyNetwork::Game);
    }
    NetworkGameSetup::open(std::move(session));
}

void LobbyScreen::sessionAdded(const LobbyOptions& options, std::uint32_t idLow, std::uint32_t idHigh) {
    const std::uint64_t id = gameId(idLow, idHigh);
    // A full list turns away new ids only: with 64 games listed, a known one still gets its fresh
    // options.
    if (m_games.size() >= kMostGames && !m_games.contains(id))
        return;
    m_games[id] = options;
    refreshGames();
}

void LobbyScreen::sessionUpdated(const LobbyOptions& options, std::uint32_t idLow, std::uint32_t idHigh) {
    sessionAdded(options, idLow, idHigh);
}

void LobbyScreen::sessionRemoved(std::uint32_t idLow, std::uint32_t idHigh) {
    m_games.erase(gameId(idLow, idHigh));
    refreshGames();
}

void LobbyScreen::sessionChanged(std::uint32_t idLow, std::uint32_t idHigh) {
    LobbyOptions options;
    // The event brings only the id, so the options are fetched. If that fails, the listed game
    // stays as it was.
    if (LobbyClient* client = LobbyClient::current(); client && client->sessionGetDesc(idLow, idHigh, options))
        sessionAdded(options, idLow, idHigh);
}

void LobbyScreen::refreshGames() {
    std::vector<std::u16string> rows;
    // The map is walked in id order, so rows are sorted by id and not by arrival. The ids are in
    // place before setRows, because a selection callback reads them through showSelected.
    m_rowGames.clear();
    for (const auto& [id, options] : m_games) {
        m_rowGames.push_back(id);
        rows.push_back(rowText(options));
    }
    m_gameRows.setRows(rows, "game");
    fitGameRows();
    showSelected();
}

void LobbyScreen::fitGameRows() {
    m_rowsFittedFor = Menus::FittedFor::now();
    NewListBox* list = m_gameRows.list();
    if (!list)
        return;
    for (std::int32_t index = 0; index < list->itemCount() && index < std::ssize(m_rowGames); ++index) {
        ListBoxItem* row = list->getItem(index);
        if (!row)
            continue;
        const LobbyOptions& game = m_games[m_rowGames[std::size_t(index)]];
        // What is left for text after both margins and the text's own offset: a row 400 wide with
        // margin 5 and offset 10 has 380.
        const std::int32_t room = row->width() - 2 * row->m_marginWidth - row->text().m_offset.x;
        const auto fits = [&](std::u16string_view candidate) {
            std::int32_t width = 0;
            std::int32_t height = 0;
            row->text().measureText(candidate, width, height);
            return width <= room;
        };
        row->text().setText(Menus::cutToFit(option(game, "name"), rowDetails(game), fits), false);
    }
}

void LobbyScreen::showSelected() {
    const int row = m_gameRows.selected();
    const bool chosen = row >= 0 && row < int(m_rowGames.size());
    setElementText(*this, "lblGameInfo", chosen ? detailText(m_games[m_rowGames[std::size_t(row)]]) : u"");
}

void LobbyScreen::join() {
    LobbyClient* client = LobbyClient::current();
    const int row = m_gameRows.selected();
    // An existing connector means that an attempt is under way, so a second press changes nothing.
    if (!client || m_connector || row < 0 || row >= int(m_rowGames.size()))
        return;
    const LobbyOptions& game = m_games[m_rowGames[std::size_t(row)]];
    int port = 0;
    game.getInt("port", port);
    const std::u16string password = elementText(*this, "txtPassword");
    // Copied now, because the game can drop out of m_games while the connection is being made, and
    // update needs the name afterwards.
    m_joiningName = option(game, "name");
    // The port is clamped before it is narrowed: 70000 becomes 65535, where a bare cast would wrap
    // to 4464.
    m_connector =
        std::make_unique<Net::SessionConnector>(option(game, "url"), std::uint16_t(std::clamp(port, 0, 65535)),
                                                &password, client->profileChatName().value_or(u""));
}

void LobbyScreen::host() {
    LobbyClient* client = LobbyClient::current();
    if (!client || m_connector)
        return;
    const std::u16string player = client->profileChatName().value_or(u"");
    std::u16string name = elementText(*this, "txtGameName");
    if (name.empty())
        name = player.empty() ? localText(kTextUnnamedGame) : player;
    const std::u16string password = elementText(*this, "txtPassword");
    std::unique_ptr<Net::Session> session = Net::hostSession(name, &password, player, client->advertisesNewSessions());
    // The listing is stopped only once a session exists, so a failed attempt leaves the list of
    // games running.
    if (!session)
        return;
    client->sessionGetListStop();
    NetworkGameSetup::open(std::move(session));
}

bool LobbyScreen::returnAfterGame() {
    LobbyClient* client = LobbyClient::current();
    UIScreenManager* screens = UIScreenManager::instance();
    if (!client || !screens)
        return false;
    // The lobby's own type tells the mode. A null lobby fails both casts, as does one of another
    // type, and the caller gets false.
    const bool online = dynamic_cast<LobbySteam*>(client->getLobby()) != nullptr;
    if (!online && dynamic_cast<LobbyLAN*>(client->getLobby()) == nullptr)
        return false;
    auto* lobby = dynamic_cast<LobbyScreen*>(screens->findScreen("LobbyScreen", true));
    if (!lobby)
        return false;
    if (online)
        client->sessionCancel();
    // Both values are set before the screen is shown, so they are in place for whatever reads them
    // as it comes up.
    lobby->setMode(online ? Mode::Online : Mode::LocalNetwork);
    lobby->setReturnedFrom(client->getLastJoinedId());
    // The statistics are hidden by now: a transition would hide the next screen down, the front end's backdrop, and
    // leave the lobby and the next game's set-up over a black screen.
    screens->showScreenByName("LobbyScreen", ScreenTransition::Popup);
    dbTracef("Back from the game in the %s lobby", online ? "online" : "local network's");
    return true;
}

void LobbyScreen::leaveLobby() {
    // The connector goes first, so that no later update can complete the attempt and open a game
    // setup after the player has left. The chat is disconnected before the base class takes the
    // lobby from the client.
    m_connector.reset();
    if (LobbyClient* client = LobbyClient::current())
        client->chatDisconnect();
    LobbyChatScreen::leaveLobby();
}

}  // namespace UI
