/*
 * Drives the program from a Lua script in place of menus. The first run() prepares the Lua state:
 * constants and bound functions go in, then the script file is loaded and a profile is logged in.
 * Each run() then asks the script whether a game follows, and the script calls bound functions
 * that change the shared GameSettings, Campaign or Recorder before it answers. Bound functions
 * report bad arguments by throwing ScriptError. m_loadRequested tells beforeGame() that a saved
 * game has been asked for, and m_failed tells run() which exit code to use.
 */
#include "App/Session/ScriptedFE.h"

#include "App/AppObj.h"
#include "App/CampaignMan.h"
#include "App/Data/DataPaths.h"
#include "App/Profile/PlayerProfileManager.h"
#include "Debug/Debug.h"
#include "Localizer/Localizer.h"
#include "Net/Recorder.h"
#include "Orvask/FilePath.h"
#include "Rules/GameRulesLibrary.h"
#include "Rules/LevelManager.h"
#include "Scriptory/ScriptError.h"
#include "Sim/Save/SaveGameIO.h"
#include "Sim/Setup/GameSettings.h"

#include <memory>
#include <utility>

namespace {

constexpr const char* kAnswer = "SCRIPT_Answer";
/// The program's exit code when the script fails, as against one that says there is no game to follow.
constexpr int kFailureExitCode = 1;

std::unique_ptr<ScriptedFE> g_frontEnd;

/// Those of the default rules, for a script that has not named any.
GameSettings& settings() {
    // Selecting rules is what brings the settings into being, so i() below can be dereferenced;
    // callers that drop the result want only this effect.
    if (!GameSettings::exists())
        GameSettings::selectRules(GameRulesLibrary::instance()->chooseDefaultRules());
    return *GameSettings::i();
}

// Turns a bad slot number into a script error, so the bindings that use the result need no check
// for null.
GamePlayerInfo& slotAt(int slot) {
    GamePlayerInfo* info = settings().getPlayerInfo(slot);
    if (!info)
        throw ScriptError(strFormat("the game has no player slot %d", slot));
    return *info;
}

void setSkirmishLevel(const std::string& name) {
    settings().setGameRubric(GameRubric::Skirmish);
    const LevelDescription* level = LevelManager::instance()->findLevelByName(LevelKind::Skirmish, name);
    if (!level)
        throw ScriptError("there is no level called '" + name + "'");
    settings().setLevel(level->digest, level->maxPlayers);
}

// The bare settings() call makes sure that settings exist before the campaign is selected. The
// rubric is set here, so callers only have to choose a mission on the campaign returned.
Campaign& openCampaign(std::string_view name) {
    settings();
    CampaignMan::selectCampaign(name);
    settings().setGameRubric(GameRubric::Campaign);
    return *Campaign::instance();
}

}  // namespace

void ScriptedFE::create(std::string_view script) {
    g_frontEnd = std::make_unique<ScriptedFE>(script);
}

void ScriptedFE::destroy() {
    g_frontEnd.reset();
}

ScriptedFE* ScriptedFE::get() {
    return g_frontEnd.get();
}

ScriptedFE::ScriptedFE(std::string_view script) : m_scriptPath(userPath(script)) {}

void ScriptedFE::run(FrontEndEntry entry) {
    dbTracef("GAME -- Beginning FE");
    // exchange() sets the flag before initialise() runs, so it is tried once only and later
    // entries go straight to the script. A failure here quits with code 1 without asking the
    // script anything.
    if (!std::exchange(m_initialised, true) && !initialise()) {
        dbTracef("FE -- (script error) failed to initialize");
        AppObj::i()->quit(kFailureExitCode);
    } else if (!(entry == FrontEndEntry::FirstTime ? beforeGame() : afterGame())) {
        // No game follows: the code is 0 if the script simply said no, and 1 if reportFailure() or
        // the profile check set m_failed.
        AppObj::i()->quit(m_failed ? kFailureExitCode : 0);
    }
}

void ScriptedFE::end() {
    dbTracef("GAME -- Ending FE");
}

// Libraries, constants and functions are registered before the file is loaded, because the
// script's top-level code may already use them.
bool ScriptedFE::initialise() {
    m_lua.RegisterDefaultLibs(Scriptory::AllLibs);
    for (const auto& [name, type] : {std::pair{"PT_HUMAN", PlayerType::Human},
                                     {"PT_AI", PlayerType::Computer},
                                     {"PT_MISSING", PlayerType::Missing},
                                     {"PT_CLOSED", PlayerType::Closed}})
        m_lua.SetNumber(name, static_cast<int>(type));
    setRaceConstants(m_lua);
    bindGameFunctions();
    bindPlayerFunctions();
    m_lua.HoldErrorReports(true);  // told once, below, with the file
    const bool loaded = m_lua.LoadFile(m_scriptPath);
    m_lua.HoldErrorReports(false);
    if (!loaded) {
        const std::string why = FilePath::FileExists(m_scriptPath) ? m_lua.GetLastError() : "there is no such file";
        dbTracef("FE -- (script error) the script %s does not load: %s", m_scriptPath.c_str(), why.c_str());
        return false;
    }
    PlayerProfileManager::i()->loginAnyProfile(u"ScriptedFE");
    return true;
}

void ScriptedFE::bindGameFunctions() {
    m_lua.bind("GetMPScenarioCount", [this] { return static_cast<int>(m_scenarios.size()); });
    // Indexes count from 0 into the list that setGameType() fills: with 3 scenarios, 0 to 2 are
    // valid and 3 is an error. Before SetGameType the list is empty, so each index is refused.
    m_lua.bind("GetMPScenarioName", [this](unsigned index) {
        if (index >= m_scenarios.size())
            throw ScriptError("there is no scenario of that index");
        return m_scenarios[index];
    });
    m_lua.bind("SetGameType", this, &ScriptedFE::setGameType);
    m_lua.bind("SetSkirmishLevel", &setSkirmishLevel);
    m_lua.bind("SetSkirmishLoad", [this](const std::string& saveFile) {
        settings();
        FELogic_ChooseFirstLevel();
        requestLoad(saveFile);
    });
    m_lua.bind("SetCampaignLevel", [](std::string_view campaign, std::string_view mission) {
        openCampaign(campaign).setMissionByLevel(mission);
    });
    m_lua.bind("SetCampaignLevelIndex",
               [](std::string_view campaign, int mission) { openCampaign(campaign).setMission(mission); });
    m_lua.bind("SetCampaignLoad", this, &ScriptedFE::requestLoad);
    m_lua.bind("SetRecordedGame", [](std::string_view name) {
        if (hasLoaded(Recorder::instance()->loadRecording(name, false)))
            AppObj::i()->requestState(AppRequest::StartGame);
        if (!Recorder::isPlayingBack())
            throw ScriptError(Recorder::instance()->getLastError());
    });
    m_lua.bind("SetGameOption",
               [](std::string_view option, std::string_view choice) { settings().setOption(option, choice); });
}

void ScriptedFE::bindPlayerFunctions() {
    m_lua.bind("GetPlayerLocalIndex", [] { return settings().getLocalPlayerIndex(); });
    m_lua.bind("GetPlayerCount", [] { return settings().getPlayerCount(); });
    m_lua.bind("SetPlayerToHuman", [](int slot) {
        slotAt(slot);
        settings().setSlot(slot, 0, PlayerType::Human, u"NoName");
    });
    m_lua.bind("SetPlayerToAI", [](int slot) {
        // Copied first, so that the slot keeps its name when setSlot() fills it anew.
        const std::u16string name = slotAt(slot).name;
        settings().setSlot(slot, 0, PlayerType::Computer, name);
    });
    m_lua.bind("SetPlayerTeam",
               [](int slot, int team) { slotAt(slot).team = std::max(team, GamePlayerInfo::kNoTeam); });
    m_lua.bind("SetPlayerColour", [](int, int) {});
    m_lua.bind("SetPlayerName", [](int slot, std::string_view name) {
        slotAt(slot).name = Localizer::ConvertLocIDToLocalized(name).substr(0, GamePlayerInfo::kMaxNameLength);
    });
    m_lua.bind("SetPlayerRaceID", [](int slot, int race) { slotAt(slot).race = race; });
    m_lua.bind("SetPlayerReady", [](int) {});
}

// An unknown name throws before anything changes. Otherwise the scenario list is rebuilt from
// empty, so a second call replaces the indexes handed out by the first.
void ScriptedFE::setGameType(const std::string& rulesName) {
    const MD5Digest* rules = GameRulesLibrary::instance()->findByName(rulesName);
    if (!rules)
        throw ScriptError("there are no game rules called '" + rulesName + "'");
    GameSettings::selectRules(*rules);
    m_scenarios.clear();
    for (const LevelDescription* level : LevelManager::instance()->getSortedLevels())
        m_scenarios.push_back(level->name);
}

// A request, because the first game is set up while the application is still starting.
void ScriptedFE::requestLoad(const std::string& saveFile) {
    if (!isConfinedPath(saveFile) || !AppObj::i()->requestLoad(saveFile))
        throw ScriptError("there is no saved game '" + saveFile + "'");
    m_loadRequested = true;
}

// The flag is cleared first because it may still be set from the previous game. A load requested
// in SCRIPT_Before skips both SCRIPT_Connect and SCRIPT_GameStart.
bool ScriptedFE::beforeGame() {
    m_loadRequested = false;
    if (!ask("SCRIPT_Before"))
        return false;
    if (!PlayerProfileManager::i()->hasCurrentProfile()) {
        dbTracef("FE -- (script error) started with no valid player profile");
        m_failed = true;
        return false;
    }
    if (m_loadRequested)
        return true;
    if (!m_lua.CallGlobal("SCRIPT_Connect"))
        return reportFailure("SCRIPT_Connect");
    m_lua.CallGlobal("SCRIPT_GameStart");
    // SCRIPT_GameStart may itself have asked for a saved game, in which case no new one is
    // requested.
    if (!m_loadRequested)
        AppObj::i()->requestState(AppRequest::StartGame);
    return true;
}

bool ScriptedFE::afterGame() {
    // A no from SCRIPT_After stops here, before the script is asked to set up another game.
    return ask("SCRIPT_After") && beforeGame();
}

// Runs a line such as "SCRIPT_Answer = SCRIPT_Before()" and reads the variable back. The three
// steps short-circuit, so a missing function is not called and a failed call is not read.
bool ScriptedFE::ask(const char* function) {
    bool answer = false;
    const bool answered = m_lua.GetType(function) == LuaType::Function &&
                          m_lua.RunString(strFormat("%s = %s()", kAnswer, function)) && m_lua.Get(kAnswer, answer);
    // Cleared on success and failure alike, so that no later call can pick up this answer.
    m_lua.ClearVariable(kAnswer);
    return answered ? answer : reportFailure(function);
}

bool ScriptedFE::reportFailure(const char* function) {
    m_failed = true;
    dbTracef("FE -- (script error) '%s' failure (%s)", function, m_scriptPath.c_str());
    return false;
}
