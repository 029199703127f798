// How a game starts, is loaded, is saved and ends.

#include "App/Session/GameObj.h"
#include "Net/LobbyClient.h"

#include "App/AppObj.h"
#include "App/FrontEndReason.h"
#include "App/Session/CampaignDictionaries.h"
#include "App/Session/FrontEndFlow.h"
#include "App/Session/GameModules.h"
#include "App/Session/StartingFleets.h"
#include "App/Stats/StatLogging.h"
#include "CPUPlayer/CpuPlayer.h"
#include "Debug/Debug.h"
#include "Localizer/Localizer.h"
#include "MainUI/Cursor.h"
#include "MainUI/MainUI.h"
#include "MainUI/PingManager.h"
#include "Menus/ErrorMessage.h"
#include "Menus/LoadingScreen.h"
#include "Menus/ScreenElements.h"
#include "Net/Download/ContentDownload.h"
#include "Net/LocalNetworks.h"
#include "Net/Lockstep/P2PNetwork.h"
#include "Net/Lockstep/StartBarrier.h"
#include "Net/Recorder.h"
#include "Net/Session/GameSession.h"
#include "Net/Session/Session.h"
#include "Platform/CmdLine.h"
#include "Platform/LargePages.h"
#include "Platform/Steam.h"
#include "Platform/Timer.h"
#include "Rules/Campaign.h"
#include "Rules/GameRulesLibrary.h"
#include "Rules/LevelManager.h"
#include "Rules/Players/Race.h"
#include "ScriptAPI/SimProxy.h"
#include "Scriptory/LuaLibrary.h"
#include "Scriptory/Scriptory.h"
#include "Ship/GodFlag.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/Task/TimerMap.h"
#include "Sim/Universe.h"
#include "SimVis/Camera/CameraSettings.h"

#include <chrono>

namespace {

std::unique_ptr<GameObj> g_game;

/// The game object outlives its modules only for its session to say goodbye.
std::unique_ptr<GameObj> takeGameDownButKeep() {
    unloadCampaignDictionaries();
    gameModules().stop();
    // The suffix is one game's choice, which its own script makes as it starts. Neither a save nor a recording nor the
    // peers hear of it, so a game that went on with the last game's would have a fleet that they do not.
    if (GameSettings::exists())
        GameSettings::i()->setStartFleetSuffix({});
    Recorder::shutdown();  // its module may not have been reached, and the next game must not play this one's recording
    // A script's pan keys are held for this game's camera; the next game's would drift with no key held.
    if (CameraSettings* camera = CameraSettings::instance())
        camera->clearPanKeys();
    Net::setRunningSession(nullptr);
    return std::move(g_game);
}

void takeGameDown() {
    takeGameDownButKeep().reset();
}

constexpr std::chrono::milliseconds kStartTimeout{30000};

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

/// What outlives a game, and a load replaces with the saved game's before it may still refuse the file: the open
/// campaign, the scripts' timers and the statistics of the last game. A refused load puts them back as they were.
class KeptUnlessLoaded {
public:
    KeptUnlessLoaded() {
        if (TimerMap* timers = TimerMap::instance())
            m_timers.emplace(*timers);
        if (StatLogging* logging = StatLogging::i())
            m_stats = logging->getStats();
    }
    KeptUnlessLoaded(const KeptUnlessLoaded&) = delete;
    ~KeptUnlessLoaded() {
        Campaign::endLoad(m_loaded);
        if (m_loaded)
            return;
        if (TimerMap* timers = TimerMap::instance(); timers && m_timers)
            *timers = *m_timers;
        if (StatLogging* logging = StatLogging::i(); logging && m_stats)
            logging->getStats() = *m_stats;
    }

    void keepLoaded() { m_loaded = true; }

private:
    std::optional<TimerMap> m_timers;
    std::optional<GameStats> m_stats;
    bool m_loaded = false;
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

constexpr Localizer::LocID kFetchingText = 1210;
constexpr Localizer::LocID kOutOfSyncText = 1206;

/// Between machines, each fetches what it lacks from the others. Without the level the game cannot start: the
/// session goes, the settings are reset, and the front end hears why.
bool fetchContent() {
    Net::Session* session = Net::gameSession();
    if (!session)
        return true;
    // A machine that has not reached this one yet would never hear that this one is done, nor be asked for its files.
    Net::awaitEveryMachine(*session, kStartTimeout);
    ContentDownload download(*session, [](std::uint32_t received, std::uint32_t expected) {
        setLoadingProgress(int(received), int(std::max(1u, expected)),
                           Localizer::ConvertLocIDToLocalized(kFetchingText));
    });
    if (download.run())
        return true;
    Net::takeGameSession().reset();
    // The players, options and seed were those of the host's game: the next game, a skirmish too, starts afresh.
    GameSettings::i()->reset();
    AppObj::i()->getFrontEndReason().reason = FrontEndReason::Kind::ContentMismatch;
    dbWarningf("The game's level could not be had from the host.");
    return false;
}

void showProgress(int index, int count, std::u16string_view moduleName) {
    setModuleProgress(index, count, moduleName);
    AppObj::i()->getLobbyClient().think();  // keeps the lobby's connection alive while nothing else runs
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

/// The world is built, fleets and all, and every step from now on reads it all over. What the heap holds by now moves
/// into large pages here, before the first step, which would otherwise gather the fleets' memory as the heap's growth.
void useLargePagesForTheWorld() {
    Plat::LargePages::useForHeap();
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
    if (!GameSettings::exists() || !GameSettings::i()->isCampaign())
        return;
    // A recording plays the mission that its settings name, whichever mission the open campaign has reached.
    if (Recorder::isPlayingBack())
        Campaign::instance()->endCampaign();
    Campaign::instance()->setUpGame();
}

bool GameObj::start() {
    if (!fetchContent())
        return false;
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
    useLargePagesForTheWorld();
    guard.keepGame();
    return true;
}

std::optional<std::string> GameObj::loadFromSave(SaveGameData& data) {
    KeptUnlessLoaded kept;  // put back once the game that a refusal takes down is gone
    StartGuard guard;
    if (ModuleList::Error error = checkSettings())
        return error;
    if (data.isDeterministicPass())
        return "It holds only the deterministic part of a game.";
    data.restoreObject(*g_game);
    const State saved = g_game->m_state;
    if (ModuleList::Error error = gameModules().startFromSave(data, showProgress))
        return error;
    g_game->enterPlay();
    MainUI::restoreControlGroups();
    g_game->startTasks();
    g_game->resumeSavedEnd(saved);
    useLargePagesForTheWorld();
    kept.keepLoaded();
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
    // No recording is made in God mode, so a replay spares nobody, whatever its command line or the front end asked.
    if (Recorder::isPlayingBack())
        gGodFlag = false;
    Recorder::instance()->startRecordingFile();
    FELogic_HideLoadingScreen();
    noteGameStarted();
}

void GameObj::createNetwork() {
    if (Recorder::isPlayingBack()) {
        m_network = std::make_unique<PlaybackNetwork>();
        return;
    }
    m_session = Net::takeGameSession();
    if (!m_session) {
        m_network = std::make_unique<DummyNetwork>();
        return;
    }
    Net::setRunningSession(m_session.get());
    Net::awaitGameStart(*m_session, kStartTimeout);
    P2PNetwork::Hooks hooks;
    hooks.becameHost = [this] { adoptComputerPlayers(); };
    hooks.outOfSync = [] {
        UI::ErrorMessage::showMessage(
            Menus::localizedText(kOutOfSyncText, u"The machines no longer agree on the game."),
            UI::ErrorMessage::kOkButton | UI::ErrorMessage::kCancelButton);
    };
    hooks.dropped = [this] { onLocalMachineDropped(); };
    hooks.finished = [this] { return m_decidedInStep; };
    m_network = std::make_unique<P2PNetwork>(*m_session, *this, std::move(hooks));
}

void GameObj::startTasks() {
    Universe& universe = Universe::instance();
    m_simProxy = std::make_unique<SimProxy>(*universe.getLocalPlayer());
    m_simProxyBinder = std::make_unique<LuaLibrary>();
    m_simProxy->registerLuaFunctions(*m_simProxyBinder);
    m_simProxyBinder->Register(AppObj::i()->getScriptory());
    runAutoexec("exec", "EXECUTABLE:autoexec.lua");
    PingManager::startTask();

    m_state = State::Playing;
    if (universe.getTotalTime() == 0.0f)
        universe.killAbsentPlayers();
    m_tickSamples.fill(Plat::Clock::milliseconds());
    Task::start("GameObj", 1.0f / Universe::getUpdateRate(), TaskList::Deterministic);
}

void GameObj::end() {
    g_game->m_state = State::ShuttingDown;
    runAutoexec("gameendexec", "EXECUTABLE:autoexec_end.lua");
    if (GameSettings::i()->getGameRubric() == GameRubric::Multiplayer)
        AppObj::i()->getLobbyClient().setPlaying(false);
    if (Cursor* cursor = Cursor::instance())
        cursor->setVisible(true);
    GameSettings::i()->setGameRubric(GameRubric::None);
    g_game->m_simProxyBinder.reset();  // these two refer to the universe
    g_game->m_simProxy.reset();
    // The network says its farewell as it goes; the session's transport then takes its leave of the others in the
    // background, sending all that is still queued first, while the program goes on.
    std::unique_ptr<GameObj> game = takeGameDownButKeep();
    game->m_network.reset();
}
