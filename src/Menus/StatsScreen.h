#pragma once

#include "Menus/ScreenElements.h"
#include "UI/NewUIScreen.h"

#include <cstdint>
#include <string>

namespace UI {

/// The "Stats" screen after a game: how it ended and, for each player, the squadrons built, wiped out and lost, the
/// resources gathered and spent and the research done. Its button leads to the screen that it was given to return to.
class Statistics : public NewUIScreen {
public:
    /// What the screen is shown for: a skirmish, or the views of a multiplayer game.
    enum class Mode : std::int32_t { Skirmish = 0, MultiplayerLan = 2, MultiplayerInternet = 3, MultiplayerLobby = 4 };

    using NewUIScreen::NewUIScreen;

    void bindElements() override;
    void onShown(bool shown) override;
    /// In a window of another size the names are cut to fit their column again.
    void update(std::int32_t elapsedMs) override;

    void setMode(std::int32_t mode) { m_mode = mode; }
    std::int32_t mode() const { return m_mode; }
    void setReturnScreen(std::string_view name) { m_returnScreen = name; }
    const std::string& returnScreen() const { return m_returnScreen; }

    static constexpr std::string_view kDefaultReturnScreen = "NewMainMenu";

private:
    void fill();
    void leave();

    std::int32_t m_mode = 0;
    Menus::FittedFor m_namesFittedFor;
    std::string m_returnScreen{kDefaultReturnScreen};
};

}  // namespace UI
