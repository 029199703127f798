#pragma once

#include "UI/NewUIScreen.h"

/// The menu that Escape opens over the game: resume, save, load, options, surrender, quit to the main menu and quit
/// the program. A single-player game stands still while it is open. Saving and loading use one saved game of the
/// player's, in the campaign's folder during a campaign; neither is offered while a recording plays, nor a save over a
/// campaign's mission that is won or lost (a lost mission opens the menu itself, for a load or a quit). A surrender is
/// offered only while the game is played and the player's fleet is in it.
class InGameMenu : public UI::NewUIScreen {
public:
    using NewUIScreen::NewUIScreen;

    void bindElements() override;
    void onShown(bool shown) override;
    /// A game may end while the menu is up, as others play on or a rule decides it.
    void update(std::int32_t elapsedMs) override;

    /// Closes the menu as its key does, putting back the pause that it found.
    void resume();
    bool save();
    bool load();
    void surrender();
    void quitToMenu();
    void quitProgram();

    /// The saved game of a skirmish, and of a campaign within the campaign's folder.
    static constexpr std::string_view kSaveFile = "player:savedgame.sav";
    static constexpr std::string_view kCampaignSaveFile = "savedgame.sav";
    static constexpr std::string_view kCampaignLoadFile = "campaign:savedgame.sav";

private:
    void showStatus(std::string_view key, std::u16string_view fallback);
    void refreshButtons();
};
