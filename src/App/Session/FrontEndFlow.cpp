#include "App/Session/FrontEndFlow.h"

#include "App/AppObj.h"
#include "App/CampaignMan.h"
#include "App/FrontEndReason.h"
#include "App/Profile/PlayerProfile.h"
#include "App/Profile/PlayerProfileManager.h"
#include "App/Session/ScriptedFE.h"
#include "Debug/Debug.h"
#include "Localizer/Localizer.h"
#include "MainUI/Cursor.h"
#include "Menus/LoadingScreen.h"
#include "Menus/MenuSupport.h"
#include "Rules/Campaign.h"
#include "Rules/LevelManager.h"
#include "Sim/Setup/GameSettings.h"
#include "Sound/SoundManager.h"
#include "Util/WideText.h"

#include <utility>

namespace {

constexpr Localizer::LocID kLoadFailedText = 1146;
constexpr int kNormalCursor = 0;

bool g_skipLogo = false;

void showMainMenu() {
    // PENDING(Menus): show "Background", then "NewMainMenu"
}

void showMessage(const std::u16string& text) {
    // PENDING(Menus): the message dialog
}

void showStatistics(const FrontEndReason& result) {
    // PENDING(Menus): show "Background", then "Stats" in the mode of the rubric and the multiplayer type
}

void returnToMainMenu(const FrontEndReason& result) {
    // PENDING(Net): after a multiplayer game, leave the lobby's chat
    showMainMenu();
    if (result.reason == FrontEndReason::Kind::Message)
        showMessage(result.message);
    else if (result.reason == FrontEndReason::Kind::LoadFailed)
        showMessage(Localizer::ConvertLocIDToLocalized(kLoadFailedText));
}

void continueCampaign(const FrontEndReason& result) {
    Campaign& campaign = *Campaign::instance();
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
    if (!profiles.hasCurrentProfile() && profiles.getProfileCount() > 0)
        profiles.loginProfile(profiles.getProfileName(0));
    // PENDING(Menus): "NewProfile" when there is no profile; the messages about the renderer, unless "noVideoErrors"
    if (std::exchange(g_skipLogo, false))
        SoundManager::instance()->playDefaultMusic();
    // PENDING(Menus): otherwise play "data:animatics/logo.lua", and the default music after it
}

}  // namespace

void FELogic_Start(FrontEndEntry entry) {
    if (ScriptedFE::exists()) {
        ScriptedFE::get()->run(entry);
    } else {
        if (entry == FrontEndEntry::FirstTime)
            FELogic_LoadScreenLists();
        // PENDING(Menus): load the FrontEndScreens
        entry == FrontEndEntry::FirstTime ? enterFirstTime() : enterAfterGame();
    }
    if (Cursor* cursor = Cursor::instance())
        cursor->setType(kNormalCursor);
}

void FELogic_Leave(bool toGame) {
    if (ScriptedFE::exists())
        ScriptedFE::get()->end();
    // PENDING(Menus): pop the saved interface states; delete the FrontEndScreens and, unless `toGame`, all the others
}

void FELogic_SkipLogo() {
    g_skipLogo = true;
}

void FELogic_LoadScreenLists() {
    // PENDING(Menus): read FrontEndScreens, GameScreens and TransientScreens from "DATA:\UI\NewUI\UISettings.lua"
}

void FELogic_ShowLoadingScreen(std::string_view levelPath, std::u16string_view text1, std::u16string_view text2) {
    // PENDING(Menus): load and show the TransientScreens
    showLoadingScreen(levelPath, text1, text2);
}

void FELogic_HideLoadingScreen() {
    hideLoadingScreen();
    // PENDING(Menus): take the TransientScreens off the active list
}

void FELogic_ShowGameScreens() {
    // PENDING(Menus): free the mouse's range, show the main region and "NotForPublicDisplay"
    MenuSupport::loadGameScreens();
}

void FELogic_RemoveGameScreens() {
    MenuSupport::removeGameScreens();
}

void FELogic_SetDefaultPlayers() {
    GameSettings& settings = *GameSettings::i();
    const GamePlayerInfo* first = settings.getPlayerInfo(0);
    if (!first)
        return;
    const PlayerProfile* profile = PlayerProfileManager::i()->getCurrentProfile();
    const std::u16string name = profile ? profile->getName() : first->name;
    settings.setHumanSlot(0, first->race, 0, name, first->machineId);

    for (int slot = 1; slot < settings.getPlayerCount(); ++slot)
        if (settings.getPlayerType(slot) == PlayerType::Missing)
            settings.setSlot(slot, first->machineId, PlayerType::Computer, toWide(strFormat("CPU%d", slot)));
}

void FELogic_ApplyLevelRaces() {
    GameSettings& settings = *GameSettings::i();
    const LevelDescription* level = settings.getLevelData();
    for (int slot = 0; level && slot < settings.getPlayerCount(); ++slot) {
        GamePlayerInfo& info = *settings.getPlayerInfo(slot);
        const int race = level->players[static_cast<std::size_t>(slot)].race;
        if (race != 0 && (info.type == PlayerType::Human || info.type == PlayerType::Computer))
            info.race = race;
    }
}

void FELogic_ChooseFirstLevel() {
    GameSettings& settings = *GameSettings::i();
    settings.setGameRubric(GameRubric::Skirmish);
    if (const auto levels = LevelManager::instance()->getSortedLevels(); !levels.empty())
        settings.setLevel(levels.front()->digest, levels.front()->maxPlayers);
}
