/*
 * Starts a game named on the command line by filling in the shared GameSettings and then asking
 * for the start, so no game runs yet when these functions return. Both paths first log in a
 * profile and select the default rules. The skirmish path then looks up its level and fills the
 * settings from it, while the campaign path opens a campaign and hands the mission to that.
 */
#include "App/CommandLineGame.h"

#include "App/AppObj.h"
#include "App/CampaignMan.h"
#include "App/Profile/PlayerProfileManager.h"
#include "App/Session/FrontEndFlow.h"
#include "Debug/Debug.h"
#include "Platform/CmdLine.h"
#include "Rules/Campaign.h"
#include "Rules/GameRulesLibrary.h"
#include "Rules/LevelManager.h"
#include "Sim/Setup/GameSettings.h"

namespace {

/// The settings of a new game under the default rules; null, with a warning, when there can be none.
GameSettings* createSettings() {
    if (!PlayerProfileManager::i()->loginAnyProfile(u"CmdLineFE")) {
        dbWarningf("No game can be started: a player profile could not be created.");
        return nullptr;
    }
    GameSettings::selectRules(GameRulesLibrary::instance()->chooseDefaultRules());
    return GameSettings::i();
}

void seatLocalPlayer(GameSettings& settings) {
    settings.setSlot(0, 0, PlayerType::Human, u"NoName");
}

bool startSkirmish(const std::string& levelName) {
    GameSettings* settings = createSettings();
    if (!settings)
        return false;
    // An unknown level ends the attempt here, before the rubric, level or slot is set; the profile
    // login and the choice of rules have already taken effect.
    const LevelDescription* level = LevelManager::instance()->findLevelByName(LevelKind::Skirmish, levelName);
    if (!level) {
        dbWarningf("There is no level called '%s'.", levelName.c_str());
        return false;
    }
    settings->setGameRubric(GameRubric::Skirmish);
    settings->setLevel(level->digest, level->maxPlayers);
    seatLocalPlayer(*settings);
    FELogic_SetDefaultPlayers();
    FELogic_ApplyLevelRaces();
    FELogic_LoadScreenLists();
    AppObj::i()->requestState(AppRequest::StartGame);
    return true;
}

bool startCampaign(const std::string& mission) {
    GameSettings* settings = createSettings();
    if (!settings)
        return false;
    std::string campaign = "longwatch";
    CmdLine::Get("campaign", campaign);

    FELogic_ChooseFirstLevel();
    seatLocalPlayer(*settings);
    CampaignMan::selectCampaign(campaign);
    settings->setGameRubric(GameRubric::Campaign);
    // The mission must follow selectCampaign, which ends the open campaign and begins the named
    // one; set earlier, it would go to the campaign being closed.
    Campaign::instance()->setMissionByLevel(mission);
    FELogic_LoadScreenLists();
    CampaignMan::start();
    return true;
}

}  // namespace

bool startFromCommandLine() {
    // "-load" wins when both options are given: if its skirmish fails, the answer is false and
    // "-startingLevel" is not tried.
    if (std::string level; CmdLine::Get("load", level))
        return startSkirmish(level);
    if (std::string mission; CmdLine::Get("startingLevel", mission))
        return startCampaign(mission);
    return false;
}
