/*
 * Brings the application up once, then plays one game after another in it. Starting, loading and
 * replaying all follow one path: end the running game, hand the application a request, and let
 * enterGame() serve it while the tasks are paused. From there step() advances the game and marks
 * the sync value stale, and the value is worked out when it is read or just before the state it
 * describes could change. Settings, recorder, universe and game object are reached as singletons,
 * so they belong to the process and not to one Match.
 */
#include "App/Match.h"

#include "App/Profile/PlayerProfileManager.h"
#include "App/Render/Display.h"
#include "App/Render/Renderer.h"
#include "App/Session/FrontEndFlow.h"
#include "App/Session/GameObj.h"
#include "Debug/Debug.h"
#include "Lumenor/rndTable.h"
#include "Net/Recorder.h"
#include "Objects/Texture/Screenshot.h"
#include "Rules/GameRulesLibrary.h"
#include "Rules/LevelManager.h"
#include "Rules/Players/Player.h"
#include "Scriptory/Scriptory.h"
#include "Sim/GameRandomStreams.h"
#include "Sim/Save/SaveGameIO.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/SyncChecker.h"
#include "Sim/Universe.h"
#include "Util/WideText.h"

namespace {

constexpr std::size_t kBytesPerPixel = 3;

// The caller's options come first and those that follow from the setup are appended. With threads
// at 4, record set and no render device, the list ends in -notaskmaxtime -noMenus -noRender
// -enablerecord -simThreads 4.
std::vector<std::string> commandLineOf(const MatchSetup& setup) {
    std::vector<std::string> options = setup.commandLine;
    options.emplace_back("-notaskmaxtime");
    options.emplace_back("-noMenus");  // a match has no player to show them to, and its last picture is the game's
    if (!setup.renderDevice)
        options.emplace_back("-noRender");
    if (setup.record)
        options.emplace_back("-enablerecord");
    options.insert(options.end(), {"-simThreads", std::to_string(setup.threads)});
    return options;
}

/// Keeps every task from running, so that a request is served without another tick of the game.
class TasksHeld {
public:
    // Pausing here and resuming in the destructor makes the tasks run again on every way out, an
    // exception included. A copy would resume them a second time, hence the deleted copy
    // constructor.
    TasksHeld() { Task::pauseAll(); }
    TasksHeld(const TasksHeld&) = delete;
    ~TasksHeld() { Task::resumeAll(); }
};

// captureFrame() is called without arguments, so the picture reaches saveScreenshot() through this
// buffer.
std::vector<std::uint8_t> g_frame;

void captureFrame() {
    // Sized before the read, which gets only a bare pointer to write to. A screen of 800 by 600
    // needs 480000 pixels times 3, which is 1440000 bytes.
    g_frame.resize(static_cast<std::size_t>(getScreenWidth() * getScreenHeight()) * kBytesPerPixel);
    getRendererTable().readPixels({0, 0, getScreenWidth(), getScreenHeight()}, ReadFormat::RGB, g_frame.data());
}

}  // namespace

// m_headless is built from m_setup, so m_setup has to stay declared before it in the class. The
// parameter has been moved from by then and must not be read.
Match::Match(const std::filesystem::path& userFolder, MatchSetup setup)
    : m_setup(std::move(setup)), m_headless(userFolder, commandLineOf(m_setup), m_setup.renderDevice) {
    if (!app().start())
        throw Error(app().getStartupError().value_or(""));
    if (!PlayerProfileManager::i()->loginAnyProfile(u"Match"))
        throw Error("A player profile could not be created.");
    FELogic_LoadScreenLists();
    LuaSetErrorFunc(nullptr);  // as warnings: nobody reads the traces
    gameRandom().setFixedSeed(m_setup.seed);

    // One update period sets both the application's frame time and that of the tasks, so that a
    // step amounts to one tick. At 10 updates a second it would be 0.1 seconds, or 100000
    // microseconds.
    const std::chrono::duration<float> period(1.0f / Universe::getUpdateRate());
    m_headless.setFrameTime(std::chrono::round<std::chrono::microseconds>(period));
    Task::setFixedFrameTime(period.count());
}

void Match::start(const std::string& levelName) {
    end();
    fillSettings(levelName);
    if (m_setup.record)
        Recorder::instance()->enableRecording(true);
    // This only leaves the request; enterGame() below has it served.
    app().requestState(AppRequest::StartGame);
    if (!enterGame())
        throw Error("The level '" + levelName + "' could not be started.");
}

void Match::prepare(const std::string& levelName) {
    end();
    fillSettings(levelName);
}

// Unlike start(), this does not touch the settings: of m_setup, only the recording flag is
// consulted here.
void Match::startSettled() {
    end();
    if (m_setup.record)
        Recorder::instance()->enableRecording(true);
    app().requestState(AppRequest::StartGame);
    if (!enterGame())
        throw Error("The game that the players agreed on could not be started.");
}

// The checks come after reset(), so a throw leaves the settings already reset and not as they were
// before the call.
void Match::fillSettings(const std::string& levelName) {
    GameSettings::selectRules(GameRulesLibrary::instance()->chooseDefaultRules());
    GameSettings& settings = *GameSettings::i();
    settings.reset();

    const LevelDescription* level = LevelManager::instance()->findLevelByName(LevelKind::Skirmish, levelName);
    if (!level)
        throw Error("There is no level called '" + levelName + "'.");
    // Zero passes and later stands for a full level. With room for 6, the values 0 to 6 are
    // accepted, while -1 and 7 throw.
    if (m_setup.players < 0 || m_setup.players > level->maxPlayers)
        throw Error(strFormat("The level '%s' has room for %d players.", levelName.c_str(), level->maxPlayers));
    if (!SyncChecker::isValidLevel(m_setup.syncLevel))
        throw Error(strFormat("There is no sync-checking level %d.", m_setup.syncLevel));
    // This is more than a check, as the call also puts the script into the settings.
    if (!m_setup.script.empty() && !settings.setScriptFile(m_setup.script))
        throw Error("The script '" + m_setup.script + "' cannot be used.");

    settings.setGameRubric(GameRubric::Skirmish);
    settings.setSyncCheckingLevel(m_setup.syncLevel);
    settings.setLevel(level->digest, m_setup.players > 0 ? m_setup.players : level->maxPlayers);
    for (int slot = 0; slot < settings.getPlayerCount(); ++slot) {
        // With 1 human among 3 players, slot 0 becomes Human and slots 1 and 2 become Computer. A
        // number of humans above the player count makes every slot Human.
        const PlayerType type = slot < m_setup.humans ? PlayerType::Human : PlayerType::Computer;
        settings.setSlot(slot, 0, type, toWide(strFormat("Player%d", slot)));
        settings.getPlayerInfo(slot)->cpuLevel = m_setup.cpuLevel;
    }
    FELogic_ApplyLevelRaces();
    for (const auto& [option, choice] : m_setup.gameOptions)
        settings.setOption(option, choice);
}

void Match::load(const std::string& saveFile) {
    end();
    if (!app().requestLoad(saveFile))
        throw Error("There is no saved game '" + saveFile + "'.");
    if (!enterGame())
        throw Error(SaveGameIO::instance()->getLastError());
}

void Match::replay(const std::string& recordingFile, std::optional<int> syncLevel) {
    end();
    // Checked before the recording is opened, so a bad level throws without the recorder being
    // touched.
    if (syncLevel && !SyncChecker::isValidLevel(*syncLevel))
        throw Error(strFormat("There is no sync-checking level %d.", *syncLevel));
    Recorder::instance()->loadRecordingFile(recordingFile, false);
    if (!Recorder::isPlayingBack())
        throw Error(Recorder::instance()->getLastError());
    // Set after loading and before the game starts, so that it replaces the level that came with
    // the recording.
    if (syncLevel)
        GameSettings::i()->setSyncCheckingLevel(*syncLevel);
    app().requestState(AppRequest::StartGame);
    if (!enterGame())
        throw Error("The game of the recording '" + recordingFile + "' could not be started.");
}

bool Match::enterGame() {
    const TasksHeld held;
    // The old value belonged to the previous game. Until a frame has run in the new one,
    // getSyncValue() returns 0.
    m_syncValue = 0;
    m_syncValueStale = false;
    return app().step() && GameObj::exists();
}

bool Match::step() {
    if (isOver())
        return false;
    const int before = getFrame();
    if (!app().step() || !GameObj::exists())
        return false;
    if (Recorder::isPlayingBack() && !Recorder::instance()->getLastError().empty())
        throw Error(Recorder::instance()->getLastError());
    // A step need not advance the frame count. When it stays the same, the checker is not told of
    // a frame and the value already worked out still holds.
    if (getFrame() != before) {
        SyncChecker::instance()->passFrame();
        m_syncValueStale = true;
    }
    return true;
}

std::uint32_t Match::getSyncValue() const {
    settleSyncValue();
    return m_syncValue;
}

void Match::settleSyncValue() const {
    // The flag is cleared as it is read, so a frame is worked out at most once. After three steps
    // that nobody asked about, one call computes the value of the third frame alone.
    if (!std::exchange(m_syncValueStale, false))
        return;
    if (SyncChecker* checker = SyncChecker::instance(); checker && GameObj::exists())
        m_syncValue = checker->currentValue();
}

bool Match::isOver() const {
    if (!GameObj::exists() || GameObj::i()->isEnding())
        return true;
    return Recorder::isPlayingBack() && static_cast<std::uint32_t>(getFrame()) >= Recorder::instance()->getEndFrame();
}

void Match::save(const std::string& file) {
    settleSyncValue();
    if (!SaveGameIO::instance()->saveGame(file))
        throw Error(SaveGameIO::instance()->getLastError());
}

void Match::saveScreenshot(const std::string& file) {
    settleSyncValue();
    if (Universe::exists()) {
        const bool wasPaused = Universe::instance().isPaused();
        // Paused, so that the step which draws the picture does not move the game on.
        Universe::instance().setPaused(true);
        addAfterDrawFunction(captureFrame);
        app().step();
        removeAfterDrawFunction(captureFrame);
        // The step may have closed the universe, so it is looked for again. A pause that was there
        // before the call stays.
        if (Universe::exists())
            Universe::instance().setPaused(wasPaused);
    }
    // Taking the buffer leaves it empty, so a later call in which nothing is drawn throws instead
    // of writing this picture again.
    std::vector<std::uint8_t> frame = std::exchange(g_frame, {});
    if (frame.empty() || !screenshotSave(file, frame.data(), getScreenWidth(), getScreenHeight()))
        throw Error("The screenshot '" + file + "' could not be taken.");
}

void Match::end() {
    if (!GameObj::exists())
        return;
    // The state is about to go, so its value is kept now; getSyncValue() still returns it after
    // the game has ended.
    settleSyncValue();
    const TasksHeld held;
    app().requestState(AppRequest::EndGame);
    app().step();
}

void Match::saveRecording(const std::string& file) {
    if (!Recorder::instance()->saveRecordingAs(file))
        throw Error("The recording could not be written to '" + file + "'.");
}

int Match::getFrame() const {
    return Universe::exists() ? Universe::instance().getFrameCount() : 0;
}

int Match::getWinner() const {
    if (GameObj::exists() && GameObj::i()->wasDecided())
        for (const auto& player : Universe::instance().getPlayers())
            if (player->isAlive())
                return player->getIndex();
    // Also reached when a decided game has no player left alive.
    return kNoWinner;
}

int Match::countShips() const {
    if (!Universe::exists())
        return 0;
    const Universe& universe = Universe::instance();
    // Ships are divided between an awake and a sleeping list, so both count: 12 awake and 30
    // sleeping give 42, whoever owns them.
    return static_cast<int>(universe.getAwakeTypeList(SobType::Ship).size() +
                            universe.getSleepingTypeList(SobType::Ship).size());
}
