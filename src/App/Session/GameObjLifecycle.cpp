// How a game starts, is loaded, is saved and ends.

#include "App/Session/GameObj.h"

#include "App/AppObj.h"
#include "App/FrontEndReason.h"
#include "App/Session/CampaignDictionaries.h"
#include "App/Session/FrontEndFlow.h"
#include "App/Session/GameModules.h"
#include "App/Session/StartingFleets.h"
#include "CPUPlayer/CpuPlayer.h"
#include "Debug/Debug.h"
#include "MainUI/MainUI.h"
#include "Menus/LoadingScreen.h"
#include "Net/LocalNetworks.h"
#include "Net/Recorder.h"
#include "Platform/CmdLine.h"
#include "Platform/Steam.h"
#include "Platform/Timer.h"
#include "Rules/Campaign.h"
#include "Rules/GameRulesLibrary.h"
#include "Rules/LevelManager.h"
#include "Rules/Players/Race.h"
#include "ScriptAPI/SimProxy.h"
#include "Scriptory/LuaLibrary.h"
#include "Scriptory/Scriptory.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/Universe.h"

namespace {

std::unique_ptr<GameObj> g_game;

void takeGameDown() {
    unloadCampaignDictionaries();
    gameModules().stop();
    Recorder::shutdown();  // its module may not have been reached, and the next game must not play this one's recording
    g_game.reset();
}

/// Takes back a start or a load, however it ends, unless it is told that the game is running.
class StartGuard {
public:
    StartGuard() { g_game = std::make_unique<GameObj>(); }
    StartGuard(const StartGuard&) = delete;
    ~StartGuard() {
        if (!m_running)
            takeGameDown();
    }

    void keepGame() { m_running = true; }

private:
    bool m_running = false;
};

/// Settings may come from a file or a peer, and name what this machine does not have.
ModuleList::Error checkSettings() {
    const GameSettings* settings = GameSettings::i();
    if (!settings || !GameRulesLibrary::instance()->findById(settings->getGameRules()))
        return "The game's rules are not installed, or have been changed.";
    for (int slot = 0; slot < settings->getPlayerCount(); ++slot)
        if (!Race::get(settings->getPlayerInfo(slot)->race))
            return strFormat("Player %d is of an unknown race.", slot);
    return std::nullopt;
}

void showProgress(int index, int count, std::u16string_view moduleName) {
    setLoadingProgress(index, count, moduleName);
    // PENDING(Net): let the lobby client process its messages
}

void announceLevel() {
    const LevelDescription* level = GameSettings::i()->getLevelData();
    const std::string name = level ? level->name : "";
    dbTracef("Starting Level: %s", name.c_str());
    SetLevelNameForSteamError(name);
}

void noteGameStarted() {
    FrontEndReason& result = AppObj::i()->getFrontEndReason();
    result.reason = FrontEndReason::Kind::Started;
    result.won = false;
    result.rubric = GameSettings::i()->getGameRubric();
    result.multiplayerType = GameSettings::i()->getMultiplayerType();
}

/// A script of the player's own, which need not exist.
void runAutoexec(const char* option, std::string path) {
    CmdLine::Get(option, path);
    AppObj::i()->getScriptory().LoadFile(path);
}

}  // namespace

const SaveTable GameObj::s_fields{"GameObj",
                                  {saveField<&GameObj::m_state, State::ShuttingDown>("m_state", Deterministic)}};

GameObj* GameObj::i() {
    return g_game.get();
}

GameObj::GameObj() {
    CmdLine::Get("noWinLose", m_winLoseEnabled);  // as it stands: "-noWinLose 0" is what switches them off
    attach(*this);
}

GameObj::~GameObj() {
    detach(*this);
}

void GameObj::prepareCampaignMission() {
    if (GameSettings::exists() && GameSettings::i()->isCampaign())
        Campaign::instance()->setUpGame();
}

bool GameObj::start() {
    // PENDING(Net): compare the content with the peers'; on a mismatch, give FrontEndReason::Kind::ContentMismatch
    StartGuard guard;
    ModuleList::Error error = checkSettings();
    if (!error) {
        if (GameSettings::i()->isCampaign())
            loadCampaignDictionaries();
        announceLevel();
        error = gameModules().start(showProgress);
    }
    if (error) {
        dbWarningf("The game could not be started. %s", error->c_str());
        AppObj::i()->getFrontEndReason().reason = FrontEndReason::Kind::Started;  // not the last game's result again
        return false;
    }
    g_game->enterPlay();
    placeStartingFleets();
    MainUI::restoreControlGroups();
    g_game->startTasks();
    guard.keepGame();
    return true;
}

std::optional<std::string> GameObj::loadFromSave(SaveGameData& data) {
    StartGuard guard;
    if (ModuleList::Error error = checkSettings())
        return error;
    if (data.isDeterministicPass())
        return "It holds only the deterministic part of a game.";
    data.restoreObject(*g_game);
    if (ModuleList::Error error = gameModules().startFromSave(data, showProgress))
        return error;
    g_game->enterPlay();
    MainUI::restoreControlGroups();
    g_game->startTasks();
    guard.keepGame();
    return std::nullopt;
}

std::optional<std::string> GameObj::saveModules(SaveGameData& data, SaveMode mode) {
    if (!g_game)
        return "No game is running.";
    data.saveObject(*g_game);
    return gameModules().save(data, mode);
}

void GameObj::enterPlay() {
    createNetwork();
    Recorder::instance()->startRecordingFile();
    FELogic_HideLoadingScreen();
    noteGameStarted();
}

void GameObj::createNetwork() {
    if (Recorder::isPlayingBack()) {
        m_network = std::make_unique<PlaybackNetwork>();
        return;
    }
    // PENDING(Net): take over the settings' session, wait for the peers' start messages and create a P2PNetwork
    m_network = std::make_unique<DummyNetwork>();
}

void GameObj::startTasks() {
    Universe& universe = Universe::instance();
    m_simProxy = std::make_unique<SimProxy>(*universe.getLocalPlayer());
    m_simProxyBinder = std::make_unique<LuaLibrary>();
    m_simProxy->registerLuaFunctions(*m_simProxyBinder);
    m_simProxyBinder->Register(AppObj::i()->getScriptory());
    runAutoexec("exec", "EXECUTABLE:autoexec.lua");
    // PENDING(MainUI): start the PingManager's task

    m_state = State::Playing;
    if (universe.getTotalTime() == 0.0f)
        universe.killAbsentPlayers();
    m_tickSamples.fill(Plat::Clock::milliseconds());
    Task::start("GameObj", 1.0f / Universe::getUpdateRate(), TaskList::Deterministic);
}

void GameObj::end() {
    g_game->m_state = State::ShuttingDown;
    runAutoexec("gameendexec", "EXECUTABLE:autoexec_end.lua");
    // PENDING(Net): tell the lobby that this player no longer plays; flush the session once the modules have stopped
    // PENDING(MainUI): show the mouse cursor
    GameSettings::i()->setGameRubric(GameRubric::None);
    g_game->m_simProxyBinder.reset();  // these two refer to the universe
    g_game->m_simProxy.reset();
    takeGameDown();
}
