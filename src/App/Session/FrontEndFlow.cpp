/*
 * Decides which screens the player meets when the front end opens, when a game ends and when a
 * game loads. FELogic_Start reads the screen lists on the first entry, then hands over to the
 * scripted front end if one exists, or else loads the menu screens and follows the first-time or
 * after-game path. The after-game path goes by the reason kept in AppObj. FELogic_Leave undoes the
 * entry, and the lists stay in memory between the two. The last functions fill GameSettings for
 * games started without the set-up screen.
 */
#include "App/Session/FrontEndFlow.h"

#include "App/AppObj.h"
#include "App/CampaignMan.h"
#include "App/FrontEndReason.h"
#include "App/Profile/PlayerProfile.h"
#include "App/Profile/PlayerProfileManager.h"
#include "App/Render/Renderer.h"
#include "App/Session/FrontEndFlowServices.h"
#include "App/Session/ScriptedFE.h"
#include "App/StartTimes.h"
#include "Debug/Debug.h"
#include "Localizer/Localizer.h"
#include "Lumenor/rndTable.h"
#include "MainUI/Cursor.h"
#include "MainUI/MainUI.h"
#include "MainUI/Region.h"
#include "Menus/ErrorMessage.h"
#include "Menus/LoadingScreen.h"
#include "Menus/MenuScreenTypes.h"
#include "Menus/MenuSupport.h"
#include "Menus/MovieScreen.h"
#include "Menus/NewProfile.h"
#include "Menus/ScreenElements.h"
#include "Menus/StatsScreen.h"
#include "Net/LobbyClient.h"
#include "Orvask/FilePath.h"
#include "Platform/CmdLine.h"
#include "Platform/SystemInput.h"
#include "Rules/Campaign.h"
#include "Rules/LevelManager.h"
#include "Scriptory/Scriptory.h"
#include "Sim/Setup/GameSettings.h"
#include "Sound/SoundManager.h"
#include "UI/UIScreenManager.h"
#include "Util/Text.h"
#include "Util/WideText.h"

#include <utility>

namespace {

constexpr Localizer::LocID kLoadFailedText = 1146;
constexpr int kNormalCursor = 0;
constexpr const char* kSettingsFile = "data:ui/newui/uisettings.lua";
/// Played before the main menu when the data has it; the starter data has none, a mod may add one.
constexpr const char* kLogoMovie = "data:animatics/logo.webm";
/// The front end shows none of its screens: for tests of the interface, and while "-showScreens" tries others out.
constexpr const char* kNoMenusOption = "noMenus";
/// The renderer's warnings about the machine are not shown.
constexpr const char* kNoVideoErrorsOption = "noVideoErrors";
/// With it, the later missions of the first campaign carry a notice that they are not for public display.
constexpr const char* kNotForPublicOption = "notForPublic";
// Shown by FELogic_ShowGameScreens when the option is given and the mission is later than
// kLastPublicMission, so missions 1 and 2 go without it and mission 3 is the first to carry it.
constexpr std::string_view kNotForPublicScreen = "NotForPublicDisplay";
constexpr std::string_view kNoticedCampaign = "longwatch";
constexpr int kLastPublicMission = 2;

// The renderer's warnings: texts of the locale, and the keys by which a profile dismisses them for good.
constexpr Localizer::LocID kOldVersionText = 1090;
constexpr Localizer::LocID kShallowDepthText = 1092;
constexpr Localizer::LocID kBadDriverText = 1095;
// The text is this number plus the index in kMinimumSpecs, and the dismissal key carries the same
// index: CubeMaps at index 2 uses text 1098 and "glminspec2". Reordering the table would pair
// features with the wrong texts and apply a profile's dismissals to other warnings.
constexpr Localizer::LocID kFirstMinimumSpecText = 1096;  // one for each MinimumSpec, in its order
constexpr RenderVersion kOldestVersion{1, 3};
constexpr int kLeastColourBits = 24;
constexpr MinimumSpec kMinimumSpecs[] = {MinimumSpec::Multitexture, MinimumSpec::TextureCombine, MinimumSpec::CubeMaps,
                                         MinimumSpec::Compression};
constexpr int kWarningButtons = UI::ErrorMessage::kOkButton | UI::ErrorMessage::kCancelButton;

// Asked again at each step rather than once at the start, since loading, showing and messages each
// have their own way of doing without menus. The screen lists are read either way.
bool menusWanted() {
    return !CmdLine::Exist(kNoMenusOption) && !CmdLine::Exist(UIScreenManager::kShowScreensOption);
}

// Set by FELogic_SkipLogo and cleared by the next enterFirstTime, so one request skips one logo.
bool g_skipLogo = false;

// A string the renderer does not have comes back null and becomes an empty text, so the warnings
// can still be formatted.
std::u16string rendererText(const rndTable& renderer, RenderString which) {
    const char* text = renderer.getString(which);
    return toWide(text ? text : "");
}

// The key is what the profile remembers when the player dismisses the warning for good, so it has
// to stay the same from one release to the next.
void warnOnce(std::u16string text, std::string key) {
    UI::ErrorMessage::clearCallbacks();
    UI::ErrorMessage::showMessage(text, kWarningButtons, std::move(key));
}

/// What the renderer knows of the machine that a player should hear of: an old version, a driver it distrusts, a
/// feature below the minimum, a display of few colours. Each message waits its turn in the message dialog; a profile
/// that asked not to see one again does not.
void warnAboutTheMachine() {
    // Without a loaded renderer there is no table to ask, so this test has to come before
    // getRendererTable.
    if (CmdLine::Exist(kNoVideoErrorsOption) || !isRendererLoaded())
        return;
    const rndTable& renderer = getRendererTable();
    const std::u16string vendor = rendererText(renderer, RenderString::Vendor);
    const std::u16string device = rendererText(renderer, RenderString::Device);
    const RenderVersion version = renderer.getVersion();
    // The minor number counts only when the major ones are equal: 1.2 warns, 1.3 does not, and 2.0
    // passes although its minor number is below 3.
    if (version.majorNumber < kOldestVersion.majorNumber ||
        (version.majorNumber == kOldestVersion.majorNumber && version.minorNumber < kOldestVersion.minorNumber))
        warnOnce(Localizer::FormatText(kOldVersionText, version.majorNumber, version.minorNumber, vendor, device),
                 "gloldversion");
    if (renderer.hasDriverProblem())
        warnOnce(Localizer::FormatText(kBadDriverText, vendor, device), "glbaddrivers");
    for (std::size_t index = 0; index < std::size(kMinimumSpecs); ++index)
        if (!renderer.meetsMinimumSpec(kMinimumSpecs[index]))
            warnOnce(Localizer::FormatText(kFirstMinimumSpecText + Localizer::LocID(index), vendor, device),
                     "glminspec" + std::to_string(index));
    // A display whose depth the renderer could not read says 0, which is no warning.
    const int colourBits = renderer.getDisplayFormat().colourBits;
    // With the limit at 24, a depth of 16 warns, while 24 and 32 do not.
    if (colourBits > 0 && colourBits < kLeastColourBits)
        warnOnce(Localizer::FormatText(kShallowDepthText, colourBits), "glshallowdepth");
}

// False when there are no settings or no campaign, so it can be asked in any kind of game. The
// campaign's name is compared without regard to case.
bool isLaterMissionOfTheNoticedCampaign() {
    const GameSettings* settings = GameSettings::exists() ? GameSettings::i() : nullptr;
    const Campaign* campaign = Campaign::instance();
    return settings && campaign && settings->getGameRubric() == GameRubric::Campaign &&
           campaign->getCurrentMission() > kLastPublicMission && strEqualNoCase(campaign->getName(), kNoticedCampaign);
}

/// The screens of each phase, as the interface settings list them.
struct ScreenLists {
    std::vector<ScreenEntry> frontEnd;
    std::vector<ScreenEntry> game;
    std::vector<ScreenEntry> transient;
    // Tells whether the lists were ever asked for, not whether the file could be read; it guards
    // the registrations that must happen once.
    bool read = false;
};

ScreenLists& screenLists() {
    static ScreenLists s_lists;
    return s_lists;
}

/// Loads those of the list that are not loaded yet.
void loadMissing(const std::vector<ScreenEntry>& list) {
    UIScreenManager* manager = UIScreenManager::instance();
    if (!manager)
        return;
    // Only the missing screens are handed over, so calling this again for a list that is already
    // loaded does nothing.
    std::vector<ScreenEntry> missing;
    for (const ScreenEntry& entry : list)
        if (!manager->findScreen(entry.name, false))
            missing.push_back(entry);
    if (!missing.empty())
        manager->loadScreens(missing);
}

// A missing screen is logged and otherwise ignored, so interface data without it does not stop the
// flow.
void showScreenOrTrace(std::string_view name, std::int32_t transition) {
    UIScreenManager* manager = UIScreenManager::instance();
    UI::NewUIScreen* screen = manager ? manager->findScreen(name, false) : nullptr;
    if (screen)
        manager->showScreen(screen, transition);
    else
        dbTracef("The front end has no screen %s", std::string(name).c_str());
}

// Hides whatever is showing before it puts up the background and then the menu, so anything meant
// to stand over the menu has to be shown after this call. Without menus it returns at once, and
// the start time is not noted either.
void showMainMenu() {
    if (!menusWanted())
        return;
    if (UIScreenManager* manager = UIScreenManager::instance())
        manager->hideAllScreens();
    showScreenOrTrace("Background", ScreenTransition::Popup);
    showScreenOrTrace("NewMainMenu", ScreenTransition::Popup);
    StartTimes::noteMainMenu();
}

void askForProfile() {
    UIScreenManager* manager = UIScreenManager::instance();
    auto* screen = manager ? dynamic_cast<UI::NewProfile*>(manager->findScreen("NewProfile", false)) : nullptr;
    if (!screen) {
        dbTracef("The front end has no screen NewProfile: a profile is made under a plain name");
        // The player cannot be asked without the screen, yet a profile is needed to keep options
        // and progress, so one is logged in under a fixed name.
        PlayerProfileManager::i()->loginAnyProfile(u"Commander");
        return;
    }
    screen->setReturnScreen("NewMainMenu");
    // There is no current profile to fall back on here, so the player may not back out of naming
    // one.
    screen->setCancelAllowed(false);
    manager->showScreen(screen, ScreenTransition::Transition);
}

/// With its OK and its Cancel, as every notice of the game; without menus there is no dialog to miss: the message goes
/// to the log.
void showMessage(const std::u16string& text) {
    if (menusWanted())
        UI::ErrorMessage::showMessage(text, kWarningButtons);
    else
        dbTracef("The front end's message: %s", wideToMultibyte(text).c_str());
}

/// Skirmish 0; between machines 3, 2 or 4 for the multiplayer types 1, 2 and 3 (another type keeps the mode).
void showStatistics(const FrontEndReason& result) {
    UIScreenManager* manager = UIScreenManager::instance();
    auto* stats = manager ? dynamic_cast<UI::Statistics*>(manager->findScreen("Stats", false)) : nullptr;
    // Without menus showMainMenu does nothing, so this path then shows no screen at all; the log
    // line is kept for the case where menus are wanted and the screen is missing.
    if (!menusWanted() || !stats) {
        if (menusWanted())
            dbTracef("The front end has no screen Stats: the main menu follows the game");
        showMainMenu();
        return;
    }
    stats->setReturnScreen(UI::Statistics::kDefaultReturnScreen);
    if (result.rubric == GameRubric::Skirmish) {
        stats->setMode(std::int32_t(UI::Statistics::Mode::Skirmish));
    } else {
        // Indexed by the multiplayer type. Type 0 has no mode, and the range test below keeps its
        // -1 from being used.
        constexpr std::int32_t kModeOfType[] = {-1, 3, 2, 4};
        if (result.multiplayerType >= 1 && result.multiplayerType <= 3)
            stats->setMode(kModeOfType[result.multiplayerType]);
    }
    manager->hideAllScreens();
    showScreenOrTrace("Background", ScreenTransition::Popup);
    showScreenOrTrace("Stats", ScreenTransition::Popup);
}

void returnToMainMenu(const FrontEndReason& result) {
    // The chat connection is closed whether or not there are menus to return to.
    if (result.rubric == GameRubric::Multiplayer)
        AppObj::i()->getLobbyClient().chatDisconnect();
    showMainMenu();
    if (result.reason == FrontEndReason::Kind::Message)
        showMessage(result.message);
    else if (result.reason == FrontEndReason::Kind::LoadFailed)
        showMessage(Menus::localizedText(kLoadFailedText, u"The saved game could not be loaded."));
}

void continueCampaign(const FrontEndReason& result) {
    Campaign& campaign = *Campaign::instance();
    // The count itself still passes: with five missions, current mission 5 starts and 6 leads to
    // the main menu. A lost game and the tutorial go to the main menu as well.
    if (result.won && campaign.getName() != "tutorial" && campaign.getCurrentMission() <= campaign.getMissionCount())
        CampaignMan::start();
    else
        showMainMenu();
}

void showGameOver(const FrontEndReason& result) {
    switch (result.rubric) {
    case GameRubric::Campaign: continueCampaign(result); break;
    case GameRubric::Skirmish:
    case GameRubric::Multiplayer: showStatistics(result); break;
    case GameRubric::None:
        dbTracef("FELogic_GameOver: Error: No game type specified.");
        showMainMenu();
        break;
    }
}

// A reason of None leaves the front end without a screen of its own; GameOver goes by the kind of
// game, and the remaining reasons lead to the main menu, with a message where there is one.
void enterAfterGame() {
    const FrontEndReason& result = AppObj::i()->getFrontEndReason();
    if (result.reason == FrontEndReason::Kind::GameOver)
        showGameOver(result);
    else if (result.reason != FrontEndReason::Kind::None)
        returnToMainMenu(result);
}

void enterFirstTime() {
    showMainMenu();
    PlayerProfileManager& profiles = *PlayerProfileManager::i();
    // The first profile in the list is logged in without asking; the player is asked only if there
    // is still no current profile after this.
    if (!profiles.hasCurrentProfile() && profiles.getProfileCount() > 0)
        profiles.loginProfile(profiles.getProfileName(0));
    // Comes after showMainMenu, which would hide the profile screen again. The options are applied
    // here only for a profile already logged in; for one made on the screen, the createProfile
    // service applies them.
    if (menusWanted() && !profiles.hasCurrentProfile())
        askForProfile();
    else if (profiles.hasCurrentProfile())
        FELogic_ApplyKeptOptions();
    warnAboutTheMachine();
    // The exchange stands first so that the request is used up even when there is no movie to
    // skip. Where no logo will play, the music starts here, because otherwise it waits for the
    // movie's end.
    if (std::exchange(g_skipLogo, false) || (menusWanted() && !FilePath::FileExists(kLogoMovie))) {
        SoundManager::instance()->playDefaultMusic();
        return;
    }
    if (!menusWanted())
        return;
    // Set before play, so that the callback is in place however soon the movie ends. The sound
    // manager is looked up again when it runs, as it may be gone by then.
    UI::MovieScreen::setEndCallback([] {
        if (SoundManager* sound = SoundManager::instance())
            sound->playDefaultMusic();
    });
    UI::MovieScreen::play(kLogoMovie, nullptr, -1, 0, 0);
}

}  // namespace

void FELogic_Start(FrontEndEntry entry) {
    // A front end run by script needs the screen lists and the menus' services as much as the menus do: its games
    // show their loading screen and its campaigns play their movies.
    if (entry == FrontEndEntry::FirstTime)
        FELogic_LoadScreenLists();
    if (ScriptedFE::exists()) {
        ScriptedFE::get()->run(entry);
    } else {
        // FELogic_Leave queues these screens for deletion, so they are loaded again on each entry,
        // from the lists read the first time.
        if (menusWanted())
            loadMissing(screenLists().frontEnd);
        entry == FrontEndEntry::FirstTime ? enterFirstTime() : enterAfterGame();
    }
    if (Cursor* cursor = Cursor::instance())
        cursor->setType(kNormalCursor);
}

// On the way to a game the game's and the transient screens are kept, since the loading screen and
// the game need them next; otherwise all three lists are queued for deletion. A scripted front end
// is ended even when there is no screen manager.
void FELogic_Leave(bool toGame) {
    if (ScriptedFE::exists())
        ScriptedFE::get()->end();
    UIScreenManager* manager = UIScreenManager::instance();
    if (!manager)
        return;
    manager->popAllStates();
    manager->hideAllScreens();
    manager->queueDeleteList(screenLists().frontEnd);
    if (!toGame) {
        manager->queueDeleteList(screenLists().game);
        manager->queueDeleteList(screenLists().transient);
    }
}

void FELogic_SkipLogo() {
    g_skipLogo = true;
}

void FELogic_LoadScreenLists() {
    ScreenLists& lists = screenLists();
    // The screen types and the services are registered on the first call only, and before any list
    // can be used to load a screen.
    if (!lists.read) {
        UI::registerMenuScreenTypes();
        FELogic_InstallServices();
    }
    // Clearing the lists resets the flag too, so it is set again at once; that also keeps a later
    // call from registering twice when the file below cannot be read.
    lists = {};
    lists.read = true;
    Scriptory settings{{}, Scriptory::kDataBudget};
    if (!settings.LoadFile(kSettingsFile)) {
        dbTracef("The interface settings %s could not be read: the menus have no screens", kSettingsFile);
        return;
    }
    const std::pair<const char*, std::vector<ScreenEntry>*> tables[] = {
        {"FrontEndScreens", &lists.frontEnd}, {"GameScreens", &lists.game}, {"TransientScreens", &lists.transient}};
    // A missing list is logged and the others are still read; loading from an empty list does
    // nothing.
    for (const auto& [table, list] : tables)
        if (!UIScreenManager::readScreenList(settings, table, *list))
            dbTracef("The interface settings have no list %s", table);
}

void FELogic_ShowLoadingScreen(std::string_view levelPath, std::u16string_view text1, std::u16string_view text2) {
    if (!menusWanted())
        return;
    // These screens are loaded only when first needed, and before showLoadingScreen so that they
    // are there for it.
    loadMissing(screenLists().transient);
    showLoadingScreen(levelPath, text1, text2);
}

// Hides the transient screens but leaves them loaded for the next time. It is harmless without
// menus, where none of them were loaded by FELogic_ShowLoadingScreen.
void FELogic_HideLoadingScreen() {
    hideLoadingScreen();
    if (UIScreenManager* manager = UIScreenManager::instance())
        for (const ScreenEntry& entry : screenLists().transient)
            if (UI::NewUIScreen* screen = manager->findScreen(entry.name, false))
                manager->hideScreen(screen);
}

void FELogic_ShowGameScreens() {
    SystemInput::i()->setMouseRange(0.0f, 1.0f, 0.0f, 1.0f);
    if (MainUI* ui = MainUI::instance()) {
        regSetHidden(ui->region(), false);
        regSetDrawTaskFlag(ui->region(), true);
    }
    MenuSupport::loadGameScreens();
    // Comes after the game's screens are loaded, because the notice is looked up among the screens
    // already there and is only logged when it is not found.
    if (CmdLine::Exist(kNotForPublicOption) && isLaterMissionOfTheNoticedCampaign())
        showScreenOrTrace(kNotForPublicScreen, ScreenTransition::Popup);
}

void FELogic_RemoveGameScreens() {
    MenuSupport::removeGameScreens();
}

void FELogic_SetDefaultPlayers() {
    GameSettings& settings = *GameSettings::i();
    const GamePlayerInfo* first = settings.getPlayerInfo(0);
    if (!first)
        return;
    // Without a profile the first slot keeps the name it had; its race and machine are kept in
    // both cases.
    const PlayerProfile* profile = PlayerProfileManager::i()->getCurrentProfile();
    const std::u16string name = profile ? profile->getName() : first->name;
    settings.setHumanSlot(0, first->race, 0, name, first->machineId);

    // Only slots of type Missing are filled, so players already seated stay. An open slot 2
    // becomes a computer player named "CPU2" on the first player's machine.
    for (int slot = 1; slot < settings.getPlayerCount(); ++slot)
        if (settings.getPlayerType(slot) == PlayerType::Missing)
            settings.setSlot(slot, first->machineId, PlayerType::Computer, toWide(strFormat("CPU%d", slot)));
}

void FELogic_ApplyLevelRaces() {
    GameSettings& settings = *GameSettings::i();
    const LevelDescription* level = settings.getLevelData();
    for (int slot = 0; level && slot < settings.getPlayerCount(); ++slot) {
        GamePlayerInfo& info = *settings.getPlayerInfo(slot);
        // A race of 0 in the level leaves the player's own choice standing; any other replaces it,
        // but only for human and computer players. Without level data the loop does not run at
        // all.
        const int race = level->players[static_cast<std::size_t>(slot)].race;
        if (race != 0 && (info.type == PlayerType::Human || info.type == PlayerType::Computer))
            info.race = race;
    }
}

// startMission calls this to have a valid level before it selects a campaign, and sets the rubric
// to Campaign afterwards; in the other order the game would stay a skirmish.
void FELogic_ChooseFirstLevel() {
    GameSettings& settings = *GameSettings::i();
    settings.setGameRubric(GameRubric::Skirmish);
    // With no levels installed the level is left as it was, though the rubric has already changed.
    if (const auto levels = LevelManager::instance()->getSortedLevels(); !levels.empty())
        settings.setLevel(levels.front()->digest, levels.front()->maxPlayers);
}
