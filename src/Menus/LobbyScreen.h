#pragma once

#include "Menus/LobbyChatScreen.h"
#include "Menus/ScreenElements.h"

#include <map>
#include <memory>

namespace Net {
class SessionConnector;
}

namespace UI {

/// "LobbyScreen": the games that the lobby lists, with what each says of itself, the players and the chat of the
/// lobby where it has them. The player joins a listed game (giving its password when it asks for one) or hosts one;
/// either way the game setup opens over the session.
class LobbyScreen final : public LobbyChatScreen {
public:
    enum class Mode { LocalNetwork, Online };
    /// The most games listed at once; a lobby that reports more gets no more rows.
    static constexpr std::size_t kMostGames = 64;

    explicit LobbyScreen(std::string_view name);
    ~LobbyScreen() override;

    void setMode(Mode mode) { m_mode = mode; }
    Mode mode() const { return m_mode; }
    /// Returning after a game: the id of the game that was last joined.
    void setReturnedFrom(std::int32_t lastJoinedId) { m_returnedFrom = lastJoinedId; }
    std::int32_t returnedFrom() const { return m_returnedFrom; }
    /// After a game met in a lobby: back to that lobby's screen, told the game last joined (an online lobby first
    /// gives up the finished game's place). False, and nothing shown, when no local-network or online lobby is in use.
    static bool returnAfterGame();

    void bindElements() override;
    void update(std::int32_t elapsedMs) override;

    void sessionAdded(const LobbyOptions& options, std::uint32_t idLow, std::uint32_t idHigh) override;
    void sessionUpdated(const LobbyOptions& options, std::uint32_t idLow, std::uint32_t idHigh) override;
    void sessionRemoved(std::uint32_t idLow, std::uint32_t idHigh) override;
    void sessionChanged(std::uint32_t idLow, std::uint32_t idHigh) override;

    /// The text of a listed game's row: its name, map, players, version and ping.
    static std::u16string rowText(const LobbyOptions& options);
    /// What follows the name in the row.
    static std::u16string rowDetails(const LobbyOptions& options);
    /// What the screen tells of the selected game.
    static std::u16string detailText(const LobbyOptions& options);

private:
    void shownWith(LobbyClient& client) override;
    void leaveLobby() override;
    void refreshGames();
    /// A row too wide for the list has its game's name cut short, so that the map, players, version and ping show.
    void fitGameRows();
    void showSelected();
    void join();
    void host();

    Mode m_mode = Mode::LocalNetwork;
    std::int32_t m_returnedFrom = -1;
    std::map<std::uint64_t, LobbyOptions> m_games;
    std::vector<std::uint64_t> m_rowGames;  // the game of each row
    RowList m_gameRows;
    Menus::FittedFor m_rowsFittedFor;
    std::unique_ptr<Net::SessionConnector> m_connector;
    std::u16string m_joiningName;
};

}  // namespace UI
