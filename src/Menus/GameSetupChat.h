#pragma once

#include "Menus/NetworkScreenParts.h"
#include "Menus/ScreenElements.h"

namespace UI {

/// "GameSetupChat": the players' chat while a game between machines is set up, over the corner of the game setup. A
/// line too long for the list's width takes as many rows of text as it needs.
class GameSetupChat final : public NewUIScreen {
public:
    explicit GameSetupChat(std::string_view name);
    ~GameSetupChat() override;

    void bindElements() override;
    void update(std::int32_t elapsedMs) override;
    /// A new game's set-up opens over an empty box and no lines: what was said, or typed and never sent, in the last
    /// one is not for this game's players.
    void startOver();

private:
    void send();

    RowList m_lines;
    std::size_t m_shown = 0;        ///< the lines said in the set-up when the list was last filled
    Menus::FittedFor m_laidOutFor;  ///< the fonts whose lines the rows were made for
};

}  // namespace UI
