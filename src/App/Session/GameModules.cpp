/*
 * Describes a running game as one table of named rows, each giving the functions that start, stop,
 * save and load one part of it, and hands that table out as a ModuleList. Many rows pass a
 * subsystem's own functions straight through; the helpers ahead of the table serve rows that need
 * a condition, a fixed argument or several calls in order. Rows lean on those before them: the
 * step stages are registered in the universe of the preceding row, and the level's file comes
 * after the universe, the viewer and the main screen. The functions share no data of their own but
 * look up singletons, with GameSettings deciding which level runs and whether the campaign takes
 * part. Those that can refuse do so by returning false.
 */
#include "App/Session/GameModules.h"

#include "App/AppObj.h"
#include "App/Profile/PlayerProfileManager.h"
#include "App/SYWatcher.h"
#include "App/Session/CampaignDictionaries.h"
#include "App/Session/CinematicView.h"
#include "App/Session/FrontEndFlow.h"
#include "App/Session/FrontEndFlowServices.h"
#include "App/Session/GameObj.h"
#include "App/Stats/PlayBalanceStats.h"
#include "App/Stats/StatLogging.h"
#include "BattleScar/BattleScarManager.h"
#include "Debug/Debug.h"
#include "MainUI/ATI.h"
#include "MainUI/KeyBindings.h"
#include "MainUI/MainUI.h"
#include "MainUI/OrderFeedbackManager.h"
#include "MainUI/PingManager.h"
#include "MainUI/SensorsBlobs.h"
#include "MainUI/SensorsManager.h"
#include "Menus/UIShipIcons.h"
#include "NIS/NISDebugView.h"
#include "NIS/NISManager.h"
#include "NIS/NISView.h"
#include "Net/Recorder.h"
#include "Objects/Core/DebugRender/DebugRender.h"
#include "Objects/StateBlock/StateBlockManager.h"
#include "Rules/Campaign.h"
#include "Rules/LevelManager.h"
#include "Rules/ObjectiveList.h"
#include "Rules/ReactiveFleet.h"
#include "Rules/TeamColourRegistry.h"
#include "ScriptAPI/ScriptLibraries.h"
#include "ScriptAPI/Vorn.h"
#include "ScriptView/Libraries/LuaFXLib.h"
#include "Sim/GameEventSys.h"
#include "Sim/GameRandomStreams.h"
#include "Sim/Save/SaveGameIO.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/SobID.h"
#include "Sim/SyncChecker.h"
#include "Sim/Task/TimerMap.h"
#include "Sim/Universe.h"
#include "SimVis/BackgroundFX.h"
#include "SimVis/BgLightAnim.h"
#include "SimVis/Camera/CameraCommand.h"
#include "SimVis/DetailScaler.h"
#include "SimVis/Engines/EngineEffects.h"
#include "SimVis/FogOfWarVis.h"
#include "SimVis/GameRender.h"
#include "SimVis/ModelAnimationEvents.h"
#include "SimVis/ResGroupMan.h"
#include "SimVis/SimVis.h"
#include "SimVis/View/Interpolator.h"
#include "SimVis/View/UniverseInterp.h"
#include "SimVis/View/Viewer.h"
#include "Sob/Environment/DustCloud.h"
#include "Sob/Environment/DustCloudGroupManager.h"
#include "Sob/Environment/Nebula.h"
#include "Sob/Environment/NebulaGroupManager.h"
#include "Sob/PathFinding/AvoidanceBoxes.h"
#include "Sob/Physics/PhysicsEngine.h"
#include "Sound/SoundEventHandler.h"
#include "Sound/SoundManager.h"

namespace {

/// Before its file runs, a level is drawn as a new program would draw it: no cloud's ambient override, no fog, and the
/// glare, lighting mode and shadow colour that the program starts with.
bool clearLevelLook() {
    // Both overrides are static members, so a value set by one level would otherwise still hold
    // when the next one is loaded.
    DustCloud::ambientOverride.reset();
    Nebula::ambientOverride.reset();
    GameRender::resetLevelLook();
    // Nothing here can fail; the result is there so that the function can fill both the start and
    // the load entry of its row.
    return true;
}

constexpr float kMusicFadeSeconds = 1.0f;

// Needs a SoundManager that exists already. The rows prepare it, stop its game sounds and choose
// its music, but its lifetime is not theirs to manage.
SoundManager& sound() {
    return *SoundManager::instance();
}

// Serves at both ends of a game: as the start of "StopCurrentMusic", where it ends what was
// playing before, and as the stop of "Default Level Music". Being void, it has no way to refuse a
// start.
void fadeMusicOut() {
    sound().stopMusic(kMusicFadeSeconds);
}

// Outside a campaign the first test is already true, so Campaign::saveModule is not called,
// nothing is written and the save goes on. In a campaign the result is whatever saveModule
// returns.
bool saveCampaign(SaveGameData& data, SaveMode mode) {
    return !GameSettings::i()->isCampaign() || Campaign::saveModule(data, mode);
}

// Must mirror saveCampaign: a skirmish wrote nothing here, so nothing may be read. GameSettings
// therefore has to describe the saved game before this row is loaded, or the reading would fall
// out of step with the data.
bool loadCampaign(SaveGameData& data) {
    if (!GameSettings::i()->isCampaign())
        return true;
    if (!Campaign::loadModule(data))
        return false;
    // Comes only after the campaign's own state has been read; a failed read returns before it and
    // leaves the dictionaries alone.
    loadCampaignDictionaries();
    return true;
}

// Runs the current level's file and tells whether the game may go on. The "Load Level" row passes
// true when a game starts anew and false when it is loaded from a save.
bool runLevel(bool runDeterministic) {
    const GameSettings& settings = *GameSettings::i();
    // Only a campaign gets this second chance. If its level is not known yet, the campaign levels
    // are scanned and the settings are asked again below; any other game without level data goes
    // straight to the warning.
    if (!settings.getLevelData() && settings.isCampaign())
        LevelManager::instance()->scanCampaignLevels();
    const LevelDescription* level = settings.getLevelData();
    if (!level) {
        dbWarningf("The game's level is not installed, or has been changed.");
        return false;
    }
    try {
        // The callback receives the Lua state of the level's file and registers only the libraries
        // listed in LevelLuaLibraryNames.
        return LevelManager::runLevelFile(level->path, runDeterministic,
                                          [](Scriptory& lua) { registerLibraries(lua, LevelLuaLibraryNames); });
    } catch (const FatalError&) {
        // Only a level of kind Profile turns the error into a refused start. For every other kind
        // the same exception travels on to the caller, so code that runs this row must expect both
        // a false result and a FatalError.
        if (level->kind != LevelKind::Profile)
            throw;
        return false;  // already reported; a level that may have come from a peer must not end the program
    }
}

/// The stages of the step that run code of the floors above the simulation, in the universe that has just been made.
bool registerStepStages() {
    Universe& universe = Universe::instance();
    universe.registerStage(Universe::StepStage::MissionScript, [](float timeStep) {
        // Looked up at every step, not captured, because this stage is registered well before the
        // "LoadVornScript" row starts the script; steps taken without one do nothing here. While
        // the game is slowed, GameObj::play updates the script itself, once a tick.
        if (Vorn* script = Vorn::i())
            script->update(timeStep);
    });
    universe.registerStage(Universe::StepStage::Statistics, [](float) { StatLogging::i()->updateTime(); });
    universe.registerStage(Universe::StepStage::NISUpdate, NISManager::stepStage);
    return true;
}

// Gives the campaign three functions through which it loads, plays and queries cinematics, then
// starts the manager behind them. The functions find the manager when they are called, so they can
// be installed before it starts. The "NIS" row uses this for loading as well and has no save
// entry: a loaded game begins with fresh cinematics.
bool startCinematics() {
    NISDebug::reset3D();
    Campaign::setCinematics({
        .load = [](std::string_view name) { return NISManager::instance()->load(name) != nullptr; },
        .play =
            [](std::string_view name) {
                // The campaign only learns whether playback began: kNoHandle becomes false and any
                // other handle true. The handle itself is not kept, so the campaign can follow the
                // cinematic only through isActive.
                return NISManager::instance()->playByName(name, {}, matrix3::identity()) != NISManager::kNoHandle;
            },
        .isActive = [] { return NISManager::instance()->isActive(); },
    });
    return NISManager::startModule(makeCinematicView());
}

bool stopCinematics() {
    // The campaign lets go of its functions first, so that it cannot call into the manager while
    // that is being stopped.
    Campaign::setCinematics({});
    return NISManager::stopModule();
}

bool startMainScreen() {
    if (!MainUI::startModule())
        return false;
    // The bindings belong to the application, but the region belongs to the main screen, so this
    // has to follow a successful MainUI::startModule and be done again for each game.
    AppObj::i()->getKeyBinding().installInto(MainUI::instance()->region());
    return true;
}

// GameObj's task is the one that steps the universe, through execute, play and runFrame. Its row
// has only this stop entry; nothing in the table starts that task.
void stopGameTasks() {
    GameObj::i()->stop();
    PingManager::stopTask();
}

// The entries are name, start, stop, save and load; a null or left-out entry means that the row
// has nothing to do there, and "Sob Select" has only a name. Names need not be unique:
// "SyncChecking" first creates the checker and later starts it up. Moving a row that saves also
// moves its section, so older saves would no longer match. Paired work is undone in reverse:
// "GameEventSys" brings the bus up before SimVis listens, and stops the listening before the bus
// goes down.
const Module kGameModules[] = {
    {"SyncChecking", SyncChecker::create, SyncChecker::destroy},
    {"StopCurrentMusic", fadeMusicOut, [] { sound().playDefaultMusic(); }},
    {"Select Restore"},
    {"Campaign", nullptr, nullptr, [](SaveGameData&, SaveMode) { return MainUI::saveCampaign(); },
     [](SaveGameData&) { return true; }},
    {"Savegame", nullptr, nullptr, TimerMap::saveModule, TimerMap::loadModule},
    {"SoundInitDriver", [] { return sound().prepareForGame(); }, [] { sound().stopGameSounds(); }},
    {"Campaign", nullptr, nullptr, saveCampaign, loadCampaign},
    {"Sob Select"},
    {"FogOfWarVis", FogOfWarVis::startModule},
    {"SimVis", SimVis::startModule, SimVis::stopModule},
    {"Engine Trails", startEngineEffects, stopEngineEffects},
    {"InGame Renderer", GameRender::levelStartup, GameRender::levelShutdown},
    {"BattleScar", BattleScarManager::startup, BattleScarManager::shutdown, BattleScarManager::saveModule,
     BattleScarManager::loadModule},
    {"IDMap", nullptr, nullptr, SaveGameIO::saveObjectDatabase, SaveGameIO::loadObjectDatabase},
    {"TeamColourRegistry", TeamColourRegistry::startModule, TeamColourRegistry::stopModule,
     TeamColourRegistry::saveModule, TeamColourRegistry::loadModule},
    {"PhysicsEngine", PhysicsEngine::startModule, PhysicsEngine::stopModule, PhysicsEngine::saveModule,
     PhysicsEngine::loadModule},
    {"NebulaGroupManager", NebulaGroupManager::startModule, NebulaGroupManager::stopModule,
     NebulaGroupManager::saveModule, NebulaGroupManager::loadModule},
    {"DustCloudGroupManager", DustCloudGroupManager::startModule, DustCloudGroupManager::stopModule,
     DustCloudGroupManager::saveModule, DustCloudGroupManager::loadModule},
    {"reactive fleet", ReactiveFleet::startModule, ReactiveFleet::stopModule},
    {"Sob Statics"},
    {"SobID", SobID::startModule, SobID::stopModule},
    {"OrderFeedBackManager", OrderFeedbackManager::startModule, OrderFeedbackManager::stopModule},
    // The presentation hears the simulation from the moment the bus is up.
    {"GameEventSys", [] { return GameEventSys::startup() && SimVis::startListening(); },
     [] { return SimVis::stopListening() && GameEventSys::shutdown(); }},
    {"ModelAnimationEvents", ModelAnimationEvents::startModule, ModelAnimationEvents::stopModule},
    {"StatLoggingSaveRestore", nullptr, nullptr, StatLogging::saveModule, StatLogging::loadModule},
    {"GameSoundEventHandler", SoundEventHandler::startup, SoundEventHandler::shutdown},
    {"Universe", Universe::startModule, Universe::stopModule, Universe::saveModule, Universe::loadModule},
    {"Step Stages", registerStepStages},
    {"SYWatcher", SYWatcher::create, SYWatcher::destroy},
    // Loading makes the manager, so a load refused further on must take it down again.
    {"PingSaveRestore", nullptr, PingManager::stopModule, PingManager::saveModule, PingManager::loadModule},
    {"PlayBalanceStats", nullptr, dumpPlayBalanceStats},
    {"SaveDatabase", nullptr, nullptr, SaveGameIO::saveObjectData, SaveGameIO::loadObjectData},
    {"RandomStream", GameRandomStreams::resetForGame, GameRandomStreams::resetForGame, GameRandomStreams::saveModule,
     GameRandomStreams::loadModule},
    {"CameraCommand", CameraCommand::startModule, CameraCommand::stopModule},
    {"Viewer", Viewer::startModule, Viewer::stopModule, Viewer::saveModule, Viewer::loadModule},
    {"UniverseInterp", UniverseInterp::startModule, UniverseInterp::stopModule},
    {"Main Screen", startMainScreen, MainUI::stopModule},
    {"Sensors Manager", SensorsManager::startModule, SensorsManager::stopModule},
    {"ATI", ATI::startModule, ATI::stopModule},
    {"Ping", PingManager::startModule, PingManager::stopModule},
    {"Blobs", SensorsBlobs::startModule, SensorsBlobs::stopModule},
    {"Game Tasks", nullptr, stopGameTasks},
    {"Render Pre Level", clearLevelLook, nullptr, nullptr, [](SaveGameData&) { return clearLevelLook(); }},
    {"Load Level", [] { return runLevel(true); }, nullptr, nullptr, [](SaveGameData&) { return runLevel(false); }},
    {"Recorder", Recorder::gameStartup, Recorder::gameShutdown},
    {"SyncChecking", SyncChecker::startup, SyncChecker::shutdown},
    {"Interpolation", Interpolator::startModule, Interpolator::stopModule, Interpolator::saveModule,
     Interpolator::loadModule},
    {"NIS", startCinematics, stopCinematics, nullptr, [](SaveGameData&) { return startCinematics(); }},
    {"ResGroupMan", ResGroupMan::startModule, ResGroupMan::stopModule},
    {"Objectives", ObjectiveList::startModule, ObjectiveList::stopModule, ObjectiveList::saveModule,
     ObjectiveList::loadModule},
    {"BgLightAnim", BgLightAnim::startModule, BgLightAnim::stopModule},
    {"LuaFX", ScriptEffects::startModule, ScriptEffects::stopModule},
    {"AutoLOD", DetailScaler::startModule, DetailScaler::stopModule},
    {"DebugRender", nullptr, [] { DebugRender::Clear(""); }},
    {"StatRecording", StatLogging::startRecording, StatLogging::stopRecording},
    {"AIInit", GameObj::createCpuPlayers, GameObj::shutdownCpuPlayers, GameObj::saveCpuPlayers,
     GameObj::loadCpuPlayers},
    {"GameLua", AppObj::registerGameLibraries, AppObj::deregisterGameLibraries},
    {"MineSpheres"},
    {"UIShipIcons", UIShipIcons::startModule, UIShipIcons::stopModule},
    {"BackgroundFX", BackgroundFX::startModule, BackgroundFX::stopModule},
    {"Frontend", FELogic_ShowGameScreens, FELogic_RemoveGameScreens},
    // Every game, whether the menus, a script or the command line started it, shows the profile's look.
    {"ApplyProfileGameOptions",
     [] {
         FELogic_ApplyKeptOptions();
         // Only this call can refuse the start; the one before it returns nothing.
         return PlayerProfileManager::i()->applyCurrentOptions();
     }},
    {"LoadVornScript", Vorn::startModule, Vorn::stopModule, Vorn::saveModule, Vorn::loadModule},
    // The samples are decoded behind the loading screen, rather than in the step that first plays them.
    {"Default Level Music",
     [] {
         sound().loadLevelSamples();
         // The row's stop entry fades this music out again, while the default music is brought
         // back by the stop entry of "StopCurrentMusic".
         sound().playLevelMusic();
     },
     fadeMusicOut},
    {"ResetStateBlockVar", nullptr, [] { StateBlockManager::i()->resetVariables(); }},
    {"Avoidance Boxes", AvoidanceBoxes::start, AvoidanceBoxes::stop, AvoidanceBoxes::saveModule,
     AvoidanceBoxes::loadModule},
    // A save holds the bounds. Taken anew, they would differ from those of the game that was saved.
    {"DustCloudGroups", DustCloudGroupManager::computeAllBounds, nullptr, nullptr, [](SaveGameData&) { return true; }},
};

}  // namespace

// The list is built at the first call and is the same object for every caller. Keep the reference:
// a copy would be a separate list, cut off from whatever the shared one records.
ModuleList& gameModules() {
    static ModuleList modules(kGameModules);
    return modules;
}
