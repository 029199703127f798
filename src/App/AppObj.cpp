#include "App/AppObj.h"

#include "App/AppModules.h"
#include "App/CommandLineGame.h"
#include "App/Data/DataPaths.h"
#include "App/FrontEndReason.h"
#include "App/Profile/PlayerProfileManager.h"
#include "App/Render/Renderer.h"
#include "App/Session/FrontEndFlow.h"
#include "App/Session/GameObj.h"
#include "App/Session/ScriptedFE.h"
#include "App/SteamServices.h"
#include "App/SystemEvents.h"
#include "App/VersionInfo.h"
#include "Debug/Console.h"
#include "Debug/Debug.h"
#include "Lumenor/rndTable.h"
#include "MainUI/KeyBindings.h"
#include "Math/FloatingPoint.h"
#include "Menus/LoadingScreen.h"
#include "Net/LobbyClient.h"
#include "Net/Recorder.h"
#include "Net/Session/Session.h"
#include "Objects/Core/Core.h"
#include "Orvask/ConfigFile.h"
#include "Orvask/FilePath.h"
#include "Platform/CmdLine.h"
#include "Platform/MainInterface.h"
#include "Platform/SysUtilInterface.h"
#include "Platform/Timer.h"
#include "Platform/WindowInterface.h"
#include "Rules/Campaign.h"
#include "Rules/LevelManager.h"
#include "Rules/Players/Race.h"
#include "ScriptAPI/LuaRuleSystem.h"
#include "ScriptAPI/ScriptLibraries.h"
#include "ScriptView/ScriptLibraryTable.h"
#include "Scriptory/Scriptory.h"
#include "Sim/Parallel/WorkerPool.h"
#include "Sim/Save/SaveGameIO.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/SyncChecker.h"
#include "Sim/Task/Task.h"
#include "Sim/Universe.h"
#include "SimVis/Screenshot.h"
#include "UI/Input/PlayedInput.h"
#include "UI/UIScreenManager.h"
#include "Util/CheckedFormat.h"
#include "Util/StatMonitor.h"
#include "Util/Text.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr const char* kCurrentProfileKey = "CurrentProfile";
/// What each frame counts for the application's timed rules, however long it really took.
constexpr float kRuleSecondsPerFrame = 0.1f;
/// Where the saved game that a recording begins with is put for its playback to load.
constexpr std::string_view kPlaybackStartFile = "player:playback\\temp\\recGame-start.sav";

AppObj* s_instance = nullptr;

/// Set by the last thing that a failing module reports, which is its reason.
thread_local std::string s_lastReport;

void rememberReport(const char* line) {
    s_lastReport = line;
}

bool startAndExplain(const Module& module, std::string& cause) {
    s_lastReport.clear();
    dbOutputHandlerAdd(rememberReport);
    bool started = false;
    try {
        started = module.start();
    } catch (const FatalError& error) {
        s_lastReport = error.what();
    }
    dbOutputHandlerRmv(rememberReport);
    if (!started)
        cause = trim(s_lastReport);
    return started;
}

void createScriptedFrontEnd() {
    if (std::string script; CmdLine::Get("Init", script) && !ScriptedFE::exists())
        ScriptedFE::create(script);
}

void showLoadingScreenOfSettings() {
    const GameSettings* settings = GameSettings::i();
    const LevelDescription* level = settings ? settings->getLevelData() : nullptr;
    const std::string path = level ? level->path : "";

    if (settings && settings->isCampaign()) {
        const MissionData& mission = Campaign::instance()->getMissionData();
        FELogic_ShowLoadingScreen(path, mission.loadingScreenTitle, mission.loadingScreenDesc);
    } else {
        FELogic_ShowLoadingScreen(path);
    }
}

/// Where the frame being drawn goes once it is drawn, as binary PPM files: the same frame gives the same bytes. Each
/// line that asks during one frame gets its own copy.
std::vector<std::string> s_pictureFiles;

void writeDrawnPicture() {
    removeAfterDrawFunction(writeDrawnPicture);
    const std::vector<std::string> paths = std::exchange(s_pictureFiles, {});
    const int width = WindowInterface::i()->getWidth();
    const int height = WindowInterface::i()->getHeight();
    const rndTable* gl = Core::getTable();
    if (!gl || width <= 0 || height <= 0) {
        for (const std::string& path : paths)
            dbWarningf("The picture %s could not be written: there is no drawn window", path.c_str());
        return;
    }
    std::vector<std::uint8_t> rows(std::size_t(width) * height * 3);
    gl->readPixels({0, 0, width, height}, ReadFormat::RGB, rows.data());
    // Read bottom row first; the file starts at the top.
    std::string file = strFormat("P6\n%d %d\n255\n", width, height);
    const std::size_t stride = std::size_t(width) * 3;
    file.reserve(file.size() + rows.size());
    for (int y = height - 1; y >= 0; --y)
        file.append(reinterpret_cast<const char*>(rows.data()) + stride * y, stride);
    for (const std::string& path : paths)
        if (!FilePath::WriteFile(path, file))
            dbWarningf("The picture %s could not be written", path.c_str());
}

/// Asks for the picture of the next drawn frame; false when the file cannot be written. The trial write goes beside
/// the file and is thrown away, so that a picture already of that name stays until the new one is whole.
bool requestWindowPicture(const std::string& path) {
    const ByteStreamProxy trial = FilePath::OpenStream(path, StreamMode::Write);
    if (!trial)
        return false;
    trial->Discard();
    s_pictureFiles.push_back(path);
    addAfterDrawFunction(writeDrawnPicture);
    return true;
}

/// Marks the time a game loads, when the front end started it.
struct LoadingFrames {
    LoadingFrames(bool& flag, bool fromFrontEnd) : flag(flag) { flag = fromFrontEnd; }
    ~LoadingFrames() { flag = false; }
    LoadingFrames(const LoadingFrames&) = delete;
    LoadingFrames& operator=(const LoadingFrames&) = delete;
    bool& flag;
};

}  // namespace

/// Everything here outlives a restart.
struct AppObj::Data {
    const char* renderDevice = nullptr;
    std::vector<Module> moduleTable = appModules();
    ModuleList modules{moduleTable};
    std::string failureCause;
    std::optional<std::string> startupError;

    BuildInfo m_buildInfo;
    VersionInfo m_versionInfo;
    std::string m_language;
    ConfigFile m_localIni{userPath("local.ini")};
    StatMonitor m_renderStats{"RENDER", 0.0f, 0.8f, 0.3f, 0.15f};
    LobbyClient m_lobby;
    Scriptory m_scriptory{{}, Scriptory::kDataBudget};
    LuaRuleSystem rules;
    KeyBindings m_keyBindings;
    KeyBindings m_keyBindingFile;

    Mode m_mode = Mode::None;
    AppRequest m_stateRequest = AppRequest::FirstFrame;
    std::string m_fileToLoad;
    bool playbackSync = false;
    FrontEndReason m_frontEndReason;
    bool m_restart = false;
    bool steamScreenshotRequested = false;

    std::unique_ptr<PlayedInput> playedInput;
    std::string playedInputFile;
    std::string recordTo;
    int fixedFrameRate = 0;
    /// With "-paceFrames", a fixed frame also takes at least its time on the wall clock, as it does for a person: two
    /// programs that play input against each other over the network then meet at the times their files say.
    bool paceFrames = false;
    std::chrono::steady_clock::time_point nextFrame{};
    std::uint64_t playedFrames = 0;
    bool loadingFromFrontEnd = false;
    /// With "-checksums FILE", every step of a game gives "frame value" there, as vkr-match writes them for a replay;
    /// like the recording, the file holds the last game of the run.
    std::string checksumsTo;
    std::string checksums;
    std::int32_t checksummedFrame = -1;
    std::chrono::microseconds playedStart{};
};

AppObj::AppObj(const char* renderDevice) : m_data(std::make_unique<Data>()) {
    dbAssert(!s_instance);
    s_instance = this;
    m_data->renderDevice = renderDevice;
    for (Module& module : m_data->moduleTable)
        module.start = [this, plain = module] { return startAndExplain(plain, m_data->failureCause); };
    SteamAPI_SetScreenshotRequestedHandler([this] { m_data->steamScreenshotRequested = true; });
    addScriptLibraries();
}

AppObj::~AppObj() {
    stop();
    removeScriptLibraries();
    SteamAPI_SetScreenshotRequestedHandler({});
    s_instance = nullptr;
}

AppObj* AppObj::i() {
    return s_instance;
}

std::optional<std::string> AppObj::run() {
    try {
        if (start())
            while (step()) {
            }
    } catch (const FatalError&) {
        stop();  // so that the message is not hidden behind the window
        throw;
    }
    stop();
    return m_data->startupError;
}

bool AppObj::start() {
    dbSetWarningToTracefAux(CmdLine::Exist("noWarnings"));
    m_data->startupError = m_data->modules.start();
    if (m_data->startupError) {
        if (!m_data->failureCause.empty())
            *m_data->startupError += '\n' + m_data->failureCause;
        return false;
    }
    Task::resetTimers();
    startPlayedInput();
    // The step's heavy loops share this many threads; the game plays the same on any number.
    int simThreads = 1;
    CmdLine::Get("simThreads", simThreads);
    WorkerPool::setThreads(static_cast<unsigned>(std::clamp(simThreads, 1, int{WorkerPool::kMostThreads})));
    return true;
}

void AppObj::startPlayedInput() {
    Data& data = *m_data;
    // Recording is an option of its own; asking for a file asks for it.
    if (CmdLine::Get("recordTo", data.recordTo) && !CmdLine::Exist("enablerecord"))
        CmdLine::Parse(CmdLine::GetEntireString() + " -enablerecord");
    if (CmdLine::Get("fixedFrame", data.fixedFrameRate) && data.fixedFrameRate > 0) {
        Task::setFixedFrameTime(1.0f / float(data.fixedFrameRate));
        // Every stop watch then goes by frames: a click's press, a double tap of a group key, a hover and a fade
        // take as many frames on a loaded machine as on an idle one.
        Plat::Clock::driveByHand(std::chrono::microseconds(1'000'000 / data.fixedFrameRate));
        data.paceFrames = CmdLine::Exist("paceFrames");
    } else {
        data.fixedFrameRate = 0;
    }
    CmdLine::Get("checksums", data.checksumsTo);
    if (!CmdLine::Get("playInput", data.playedInputFile) || data.playedInput)
        return;
    PlayedScript script;
    if (const auto text = FilePath::ReadFile(data.playedInputFile))
        script = parsePlayedInput(std::string_view(reinterpret_cast<const char*>(text->data()), text->size()));
    else
        script.error = "the file cannot be read";
    data.playedInput = std::make_unique<PlayedInput>(std::move(script));
    data.playedInput->setScreenshotWriter(requestWindowPicture);
    data.playedFrames = 0;
    data.playedStart = Plat::Clock::now();
}

void AppObj::playInputOfFrame() {
    Data& data = *m_data;
    if (!data.playedInput)
        return;
    const double seconds = data.fixedFrameRate > 0
                               ? double(data.playedFrames) / data.fixedFrameRate
                               : std::chrono::duration<double>(Plat::Clock::now() - data.playedStart).count();
    ++data.playedFrames;
    switch (data.playedInput->advance(seconds)) {
    case PlayedInput::Status::Running: return;
    case PlayedInput::Status::Quit: SysUtilInterface::i()->quit(0); break;
    case PlayedInput::Status::Failed:
        std::fprintf(stderr, "%s, %s\n", data.playedInputFile.c_str(), data.playedInput->failure().c_str());
        dbTracef("Played input %s, %s", data.playedInputFile.c_str(), data.playedInput->failure().c_str());
        SysUtilInterface::i()->quit(1);
        break;
    }
    data.playedInput.reset();
}

void AppObj::playLoadingFrame() {
    if (m_data->loadingFromFrontEnd)
        playInputOfFrame();
}

bool AppObj::step() {
    if (!m_data->modules.isStarted() || !MainInterface::i()->pumpMessages())
        return false;
    runFrame();
    if (!std::exchange(m_data->m_restart, false))
        return true;
    stop();
    return start();
}

void AppObj::stop() {
    try {
        endGame();
    } catch (const FatalError&) {
        // Already reported, and the modules must still be stopped.
    }
    m_data->m_mode = Mode::None;
    if (const auto error = m_data->modules.stop())
        dbWarningf("%s", error->c_str());
    dbSetWarningToTracefAux(false);
}

const std::optional<std::string>& AppObj::getStartupError() const {
    return m_data->startupError;
}

void AppObj::runFrame() {
    resetFloatingPoint();
    playInputOfFrame();
    Task::runFrame();
    Net::serviceClosedSessions();
    noteChecksum();
    dbgConsoleUpdate();
    serve(std::exchange(m_data->m_stateRequest, AppRequest::None));
    if (!Task::isPaused())
        m_data->rules.update(kRuleSecondsPerFrame);
    if (SteamServices::isActive())
        SteamAPI_RunCallbacks();
    takeRequestedScreenshots();
    if (m_data->paceFrames) {
        const auto now = std::chrono::steady_clock::now();
        std::this_thread::sleep_until(m_data->nextFrame);
        m_data->nextFrame =
            std::max(now, m_data->nextFrame) + std::chrono::microseconds(1'000'000 / m_data->fixedFrameRate);
    }
}

void AppObj::noteChecksum() {
    Data& data = *m_data;
    if (data.checksumsTo.empty() || data.m_mode != Mode::Game || !GameObj::exists() || !SyncChecker::instance())
        return;
    const std::int32_t frame = Universe::instance().getFrameCount();
    if (std::exchange(data.checksummedFrame, frame) == frame)
        return;
    data.checksums += strFormat("%d %08x\n", frame, SyncChecker::instance()->computeSyncValue());
}

void AppObj::takeRequestedScreenshots() {
    if (std::exchange(m_data->steamScreenshotRequested, false)) {
        const bool wasSteamOnly = setScreenshotSteamOnly(true);
        takeScreenshot();
        setScreenshotSteamOnly(wasSteamOnly);
    }
    if (takeScreen360Request())
        takeScreenshot();
}

void AppObj::requestState(AppRequest request) {
    m_data->m_stateRequest = request;
}

bool AppObj::requestLoad(std::string_view path) {
    if (!FilePath::FileExists(path))
        return false;
    m_data->m_fileToLoad = path;
    requestState(AppRequest::LoadGame);
    return true;
}

void AppObj::requestPlayback(std::string_view name, bool playbackSync) {
    m_data->m_fileToLoad = name;
    m_data->playbackSync = playbackSync;
    requestState(AppRequest::PlayRecording);
}

void AppObj::quit(int exitCode) {
    SysUtilInterface::i()->quit(exitCode);
}

void AppObj::serve(AppRequest request) {
    switch (request) {
    case AppRequest::None: break;
    case AppRequest::FirstFrame: serveFirstFrame(); break;
    case AppRequest::StartGame: serveStartGame(); break;
    case AppRequest::LoadGame: serveLoadGame(); break;
    case AppRequest::PlayRecording: servePlayRecording(); break;
    case AppRequest::EndGame:
        endGame();
        returnToFrontEnd();
        break;
    case AppRequest::Restart: m_data->m_restart = true; break;
    }
}

void AppObj::serveFirstFrame() {
    dbTracef("CmdLine: %s", CmdLine::GetEntireString().c_str());
    createScriptedFrontEnd();
    m_data->m_mode = Mode::FrontEnd;
}

void AppObj::serveStartGame() {
    // Ending a game clears the rubric, which by now is that of the next one.
    const GameRubric rubric = GameSettings::exists() ? GameSettings::i()->getGameRubric() : GameRubric::None;
    const LoadingFrames frames(m_data->loadingFromFrontEnd, m_data->m_mode == Mode::FrontEnd);
    makeWayForGame();
    if (GameSettings::exists())
        GameSettings::i()->setGameRubric(rubric);

    if (Recorder::isPlayingBack() && Recorder::instance()->playsFromSave()) {
        playRecordingFromItsSave();
        return;
    }
    GameObj::prepareCampaignMission();
    showLoadingScreenOfSettings();
    if (GameObj::start()) {
        m_data->m_mode = Mode::Game;
        return;
    }
    hideLoadingScreen();
    returnToFrontEnd();
}

void AppObj::serveLoadGame() {
    const LoadingFrames frames(m_data->loadingFromFrontEnd, m_data->m_mode == Mode::FrontEnd);
    makeWayForGame();
    FELogic_ShowLoadingScreen();
    const std::string path = std::exchange(m_data->m_fileToLoad, {});
    // A recording of the loaded game starts from this file, as it is now.
    if (std::optional<std::vector<std::uint8_t>> file = FilePath::ReadFile(path))
        Recorder::instance()->startFromSave(std::move(*file));
    if (SaveGameIO::instance()->loadGame(path)) {
        m_data->m_mode = Mode::Game;
        return;
    }
    // A load refused before its game began leaves the recorder as it was: the next game does not start from this file.
    Recorder::instance()->startFromSave({});
    m_data->m_frontEndReason.reason = FrontEndReason::Kind::LoadFailed;
    hideLoadingScreen();
    returnToFrontEnd();
}

void AppObj::playRecordingFromItsSave() {
    // The saved game brings its own settings; the playback's choice of sync checking stands.
    const int syncLevel = GameSettings::i()->getSyncCheckingLevel();
    FELogic_ShowLoadingScreen();
    if (Recorder::instance()->writeStartingSave(kPlaybackStartFile) &&
        SaveGameIO::instance()->loadGame(kPlaybackStartFile)) {
        GameSettings::i()->setSyncCheckingLevel(syncLevel);
        SyncChecker::instance()->setLevel(syncLevel);
        m_data->m_mode = Mode::Game;
        return;
    }
    dbWarningf("The recording's saved game could not be loaded.");
    // No game began to end its playback: the next game is the one asked for, not this recording again.
    Recorder::shutdown();
    hideLoadingScreen();
    returnToFrontEnd();
}

void AppObj::servePlayRecording() {
    const bool wasPlaying = m_data->m_mode == Mode::Game;
    if (wasPlaying)
        endGame();
    if (hasLoaded(Recorder::instance()->loadRecording(std::exchange(m_data->m_fileToLoad, {}), m_data->playbackSync)))
        requestState(AppRequest::StartGame);
    if (wasPlaying && !Recorder::isPlayingBack())
        returnToFrontEnd();
}

void AppObj::makeWayForGame() {
    if (m_data->m_mode == Mode::FrontEnd)
        FELogic_Leave(true);
    endGame();
    // The load holds the loop for seconds: a session closed just before takes its whole leave first.
    Net::awaitClosedSessions();
}

void AppObj::endGame() {
    if (std::exchange(m_data->m_mode, Mode::None) != Mode::Game)
        return;
    GameObj::end();
    m_data->checksummedFrame = -1;
    if (!m_data->checksumsTo.empty() && !FilePath::WriteFile(m_data->checksumsTo, std::exchange(m_data->checksums, {})))
        dbWarningf("The checksums could not be written to %s", m_data->checksumsTo.c_str());
    if (!m_data->recordTo.empty() && !Recorder::instance()->saveRecordingAs(m_data->recordTo))
        dbWarningf("The recording could not be written to %s", m_data->recordTo.c_str());
}

void AppObj::returnToFrontEnd() {
    FELogic_Start(FrontEndEntry::AfterGame);
    m_data->m_mode = Mode::FrontEnd;
}

AppObj::Mode AppObj::getMode() const {
    return m_data->m_mode;
}

BuildInfo& AppObj::getBuildInfo() {
    return m_data->m_buildInfo;
}

const char* AppObj::getRenderDevice() const {
    return m_data->renderDevice;
}

Scriptory& AppObj::getScriptory() {
    return m_data->m_scriptory;
}

const LuaLibrary& AppObj::getRuleFunctions() const {
    return m_data->rules.functions();
}

LobbyClient& AppObj::getLobbyClient() {
    return m_data->m_lobby;
}

StatMonitor& AppObj::getRenderStatMonitor() {
    return m_data->m_renderStats;
}

FrontEndReason& AppObj::getFrontEndReason() {
    return m_data->m_frontEndReason;
}

const VersionInfo& AppObj::getVersionInfo() const {
    return m_data->m_versionInfo;
}

const std::string& AppObj::getLanguage() const {
    return m_data->m_language;
}

void AppObj::setLanguage(std::string_view language) {
    m_data->m_language = language;
}

KeyBindings& AppObj::getKeyBinding() {
    return m_data->m_keyBindings;
}

KeyBindings& AppObj::getKeyBindingFile() {
    return m_data->m_keyBindingFile;
}

void AppObj::applyKeyBindings() {
    m_data->m_keyBindings = m_data->m_keyBindingFile;
}

std::u16string AppObj::formatWithKeyName(int commandId, std::u16string_view format) {
    const KeyBinding* binding = i()->getKeyBinding().find(commandId);
    return formatChecked(format, binding ? binding->getKeyText() : std::u16string());
}

void AppObj::startAppSystems() {
    Data& data = *i()->m_data;
    bindSystemInput();
    dbgConsoleEnable("DCWindow");
    data.m_scriptory.RegisterDefaultLibs(Scriptory::AllLibs);
    data.m_scriptory.SetOnRegister(dbgKeywordAdd);
    data.m_scriptory.SetOnClear(dbgKeywordRmv);
    data.rules.registerFunctions(data.m_scriptory);
    registerLibraries(data.m_scriptory, AppLuaLibraryNames);
}

void AppObj::stopAppSystems() {
    Data& data = *i()->m_data;
    data.rules.clear();
    deregisterLibraries(data.m_scriptory, AppLuaLibraryNames);
    data.m_localIni.Save();
    dbgConsoleDisable();
    unbindSystemInput();
}

void AppObj::startApp() {
    Data& data = *i()->m_data;
    Race::loadAll();
    data.m_versionInfo.readRegion();
    if (std::string folder; data.m_localIni.GetString(kCurrentProfileKey, folder))
        PlayerProfileManager::i()->selectProfileByFolder(folder);
}

void AppObj::stopApp() {
    if (const auto folder = PlayerProfileManager::i()->saveCurrentAndGetFolder())
        i()->m_data->m_localIni.SetString(kCurrentProfileKey, *folder);
    Race::clearAll();
}

void AppObj::startFrontEnd() {
    createScriptedFrontEnd();
    if (startFromCommandLine())
        return;
    FELogic_Start(FrontEndEntry::FirstTime);
    i()->m_data->m_mode = Mode::FrontEnd;
}

void AppObj::stopFrontEnd() {
    FELogic_Leave(false);
    if (ScriptedFE::exists())
        ScriptedFE::destroy();
}

bool AppObj::registerGameLibraries() {
    // A game of the command line is recorded when asked, before its first frame.
    if (!i()->m_data->recordTo.empty())
        Recorder::instance()->enableRecording(true);
    registerLibraries(i()->getScriptory(), LuaLibraryNameTable);
    return true;
}

bool AppObj::deregisterGameLibraries() {
    deregisterLibraries(i()->getScriptory(), LuaLibraryNameTable);
    return true;
}
