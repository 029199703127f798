#include "Menus/InGameMenu.h"

#include "MainUI/KeyAction.h"
#include "MainUI/MainUI.h"
#include "Menus/MenuShell.h"
#include "Menus/PauseScreen.h"
#include "Menus/ScreenElements.h"
#include "Net/Orders/OrderBuilders.h"
#include "Net/Recorder.h"
#include "Orvask/FilePath.h"
#include "Rules/Campaign.h"
#include "Rules/Players/Player.h"
#include "Sim/GameHost.h"
#include "Sim/Save/SaveGameIO.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/Universe.h"
#include "UI/InterfaceElement.h"
#include "UI/UIScreenManager.h"

namespace {

GameRubric rubric() {
    return GameSettings::exists() ? GameSettings::i()->getGameRubric() : GameRubric::None;
}

bool mayKeepGames() {
    return !Recorder::isPlayingBack() && rubric() != GameRubric::Multiplayer && rubric() != GameRubric::None;
}

/// Won or lost, as a campaign's mission is when its script has ended it.
bool isDecided() {
    return menuShell().isGameOver && menuShell().isGameOver();
}

/// A mission of a campaign that is over has nothing left to keep, and the campaign's one saved game, which the menu
/// over a lost mission offers to load, is not to be overwritten by it. A skirmish saved over its result loads with it.
bool maySave() {
    return mayKeepGames() && !(rubric() == GameRubric::Campaign && isDecided());
}

/// A fleet gives up only in a game that is still being played, and only while it is in it.
bool maySurrender() {
    if (Recorder::isPlayingBack() || GameHost::i() == nullptr || !Universe::exists() || isDecided())
        return false;
    const Player* local = Universe::instance().getLocalPlayer();
    return local && !local->isNeutral() && local->isAlive();
}

}  // namespace

MenuShell& menuShell() {
    static MenuShell s_shell;
    return s_shell;
}

void InGameMenu::bindElements() {
    Menus::onClick(*this, "btnResume", [this] { resume(); });
    Menus::onClick(*this, "btnSave", [this] { save(); });
    Menus::onClick(*this, "btnLoad", [this] { load(); });
    Menus::onClick(*this, "btnOptions", [] {
        if (menuShell().showOptions)
            menuShell().showOptions();
    });
    Menus::onClick(*this, "btnSurrender", [this] { surrender(); });
    Menus::onClick(*this, "btnQuitToMenu", [this] { quitToMenu(); });
    Menus::onClick(*this, "btnQuitGame", [this] { quitProgram(); });
}

void InGameMenu::onShown(bool shown) {
    if (shown) {
        Menus::setText(*this, "lblStatus", u"");
        refreshButtons();
    } else if (Universe::exists() && Universe::instance().isPaused()) {
        UI::showPauseScreen(true);  // the game stood still before the menu opened
    }
}

void InGameMenu::update(std::int32_t elapsedMs) {
    NewUIScreen::update(elapsedMs);
    if (UI::InterfaceElement* button = getElement("btnSurrender"); button && button->isEnabled() && !maySurrender())
        button->setEnabled(false);
    if (UI::InterfaceElement* button = getElement("btnSave"); button && button->isEnabled() && !maySave())
        button->setEnabled(false);
}

void InGameMenu::refreshButtons() {
    const bool keep = mayKeepGames();
    if (UI::InterfaceElement* button = getElement("btnSave"))
        button->setEnabled(maySave());
    if (UI::InterfaceElement* button = getElement("btnLoad"))
        button->setEnabled(keep &&
                           FilePath::FileExists(rubric() == GameRubric::Campaign ? kCampaignLoadFile : kSaveFile));
    if (UI::InterfaceElement* button = getElement("btnOptions"))
        button->setEnabled(menuShell().showOptions != nullptr);
    if (UI::InterfaceElement* button = getElement("btnSurrender"))
        button->setEnabled(maySurrender());
}

void InGameMenu::showStatus(std::string_view key, std::u16string_view fallback) {
    Menus::setText(*this, "lblStatus", Menus::text(key, fallback));
}

void InGameMenu::resume() {
    if (!m_shown)
        return;
    if (MainUI* ui = MainUI::instance())
        ui->dispatchKeyCommand(static_cast<int>(KeyAction::Menu), 0, 0);
    else if (UIScreenManager* screens = UIScreenManager::instance())
        screens->hideScreen(this);
}

bool InGameMenu::save() {
    if (!maySave())
        return false;
    bool saved = false;
    if (rubric() == GameRubric::Campaign) {
        Campaign* campaign = Campaign::instance();
        saved = campaign && campaign->SaveGame(kCampaignSaveFile);
    } else if (SaveGameIO* saves = SaveGameIO::instance()) {
        saved = saves->saveGame(kSaveFile, SaveMode::Full);
    }
    saved ? showStatus("GameSaved", u"The game is saved.")
          : showStatus("GameNotSaved", u"The game could not be saved.");
    refreshButtons();
    return saved;
}

bool InGameMenu::load() {
    if (!mayKeepGames() || !menuShell().requestLoad)
        return false;
    const std::string_view path = rubric() == GameRubric::Campaign ? kCampaignLoadFile : kSaveFile;
    if (!menuShell().requestLoad(path)) {
        showStatus("NoSavedGame", u"There is no saved game.");
        return false;
    }
    resume();
    return true;
}

void InGameMenu::surrender() {
    if (!maySurrender())
        return;
    resume();
    // As an order, so that the recording replays it: the fleet is lost at its step, and the rules decide the game.
    sendSurrenderOrder();
}

void InGameMenu::quitToMenu() {
    resume();
    if (menuShell().quitGame)
        menuShell().quitGame();
}

void InGameMenu::quitProgram() {
    if (menuShell().exitProgram)
        menuShell().exitProgram();
}
