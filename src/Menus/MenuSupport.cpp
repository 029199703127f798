#include "Menus/MenuSupport.h"

#include "Debug/Debug.h"
#include "Menus/BuildMenu.h"
#include "Menus/ChatMsg.h"
#include "Menus/ChatScreen.h"
#include "Menus/DiplomacyScreen.h"
#include "Menus/EventsScreen.h"
#include "Menus/GameOverScreen.h"
#include "Menus/InGameMenu.h"
#include "Menus/LaunchMenu.h"
#include "Menus/ObjectivesList.h"
#include "Menus/PauseScreen.h"
#include "Menus/ResearchMenu.h"
#include "Menus/RightClickMenu.h"
#include "Menus/SMFiltersMenu.h"
#include "Menus/SpeechRecall.h"
#include "Menus/StatsScreen.h"
#include "Menus/SubtitleScreen.h"
#include "Menus/Taskbar.h"
#include "Scriptory/Scriptory.h"
#include "UI/ScreenFactory.h"
#include "UI/StyleSheet.h"
#include "UI/UIScreenManager.h"

#include <vector>

namespace MenuSupport {

namespace {

constexpr std::string_view kGameScreenList = "GameScreens";

template <class Screen>
std::unique_ptr<UI::NewUIScreen> make(std::string_view name) {
    return std::make_unique<Screen>(name);
}

/// The screen classes of the game, by the type that layouts and the settings file give.
constexpr UI::ScreenType kGameScreenTypes[] = {
    {"NewTaskbar", make<UI::NewTaskbar>},
    {"FinalBuildMenu", make<BuildMenu>},
    {"NewResearchMenu", make<ResearchMenu>},
    {"NewLaunchMenu", make<UI::LaunchMenuScreen>},
    {"InGameMenu", make<InGameMenu>},
    {"PauseScreen", make<UI::PauseScreen>},
    {"GameOverScreen", make<GameOverScreen>},
    {"Stats", make<UI::Statistics>},
    {"EventsScreen", make<UI::EventsScreen>},
    {"ObjectivesList", make<UI::ObjectivesList>},
    {"ChatScreen", make<UI::ChatScreenView>},
    {"SubtitleScreen", make<UI::SubtitleScreen>},
    {"SpeechRecall", make<UI::SpeechRecall>},
    {"DiplomacyScreen", make<UI::DiplomacyScreen>},
    {"RightClickMenu", make<UI::RightClickMenu>},
    {"SMFiltersMenu", make<UI::SMFiltersMenu>},
};

std::vector<ScreenEntry>& gameScreens() {
    static std::vector<ScreenEntry> s_entries;
    return s_entries;
}

}  // namespace

void registerGameScreenTypes() {
    UI::registerScreenTypes(kGameScreenTypes);
}

void loadGameScreens() {
    UIScreenManager* screens = UIScreenManager::instance();
    if (!screens)
        return;
    Scriptory settings("UISettings");
    std::vector<ScreenEntry>& entries = gameScreens();
    if (!settings.LoadFile(StyleSheet::kSettingsFile) ||
        !UIScreenManager::readScreenList(settings, kGameScreenList, entries)) {
        dbWarningf("There is no screen list %s in %s", std::string(kGameScreenList).c_str(),
                   std::string(StyleSheet::kSettingsFile).c_str());
        entries.clear();
        return;
    }
    screens->loadScreens(entries);
    screens->showActivatedScreens(entries);
}

void removeGameScreens() {
    UIScreenManager* screens = UIScreenManager::instance();
    if (!screens)
        return;
    screens->popAllStates();
    screens->queueDeleteList(gameScreens());
    // The front end that follows has dialogs of the same names, and loads only those it lacks: a game screen still
    // waiting to go would stand in for one, and take it along when it goes. Reading the list applies the deletions.
    screens->loadedScreens();
    gameScreens().clear();
    ChatMsg::i().clear();  // the next game starts with none of this one's lines
}

void hideGameScreens() {
    if (UIScreenManager* screens = UIScreenManager::instance()) {
        screens->pushState();
        screens->hideScreens(gameScreens());
    }
}

void showGameScreens() {
    if (UIScreenManager* screens = UIScreenManager::instance())
        screens->popAllStates();
}

}  // namespace MenuSupport
