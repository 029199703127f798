/*
 * Builds the ordered table of start and stop functions that brings the application up, and holds
 * the small adapters that the table needs. AppObj keeps the table and wraps each start, so that
 * the last line reported during a failing one becomes the reason shown to the user. Later entries
 * lean on what earlier ones left behind: path aliases, the language, the current profile, the
 * tuning values. A restart stops the modules and runs the same table again in the same process, so
 * a start must cope with state that outlived the previous run. Parts that must not know the
 * application get hooks here, which look up their target when they are called.
 */
#include "App/AppModules.h"

#include "App/AppObj.h"
#include "App/ConsoleInput.h"
#include "App/Data/Archives.h"
#include "App/Data/DataPaths.h"
#include "App/Profile/PlayerProfile.h"
#include "App/Profile/PlayerProfileManager.h"
#include "App/Render/Display.h"
#include "App/Render/Fonts.h"
#include "App/Render/Renderer.h"
#include "App/Session/FrontEndFlowServices.h"
#include "App/Session/GameObj.h"
#include "App/Session/ScriptedFE.h"
#include "App/Stats/StatLogging.h"
#include "App/SteamServices.h"
#include "App/Subtitle/SubtitleManager.h"
#include "App/SystemEvents.h"
#include "BattleScar/Decal/DecalRefMeshRegistry.h"
#include "Command/Dock/DockQueue.h"
#include "Command/SpecialAttackStore.h"
#include "Debug/Console.h"
#include "Debug/Debug.h"
#include "FX/FXDynamics.h"
#include "FX/FXManager.h"
#include "Localizer/Localizer.h"
#include "MainUI/Cursor.h"
#include "MainUI/KeyBindings.h"
#include "MainUI/MainUIImpl.h"
#include "MainUI/MainUIRender.h"
#include "MainUI/MainUIShell.h"
#include "MainUI/PointSpriteBatch.h"
#include "MainUI/Region.h"
#include "MainUI/TacticalOverlay.h"
#include "Menus/ChatMsg.h"
#include "Menus/MenuScreenTypes.h"
#include "Menus/MenuShell.h"
#include "Menus/MenuSupport.h"
#include "Menus/NetworkScreenTypes.h"
#include "Menus/OptionsScreen.h"
#include "Menus/SMFiltersMenu.h"
#include "Net/LobbyClient.h"
#include "Net/Orders/OrderLog.h"
#include "Net/Recorder.h"
#include "Objects/Core/DebugRender/DebugRenderProxyImp.h"
#include "Objects/Core/MemoryTracker.h"
#include "Objects/Mesh/QuickLoad.h"
#include "Objects/Texture/Image.h"
#include "Platform/CmdLine.h"
#include "Platform/NamedInterface.h"
#include "Platform/SysUtilInterface.h"
#include "Platform/SystemInput.h"
#include "Platform/WindowInterface.h"
#include "Rules/Campaign.h"
#include "Rules/GameRulesLibrary.h"
#include "Rules/LevelManager.h"
#include "Rules/Players/FamilyList.h"
#include "Script/ScriptState.h"
#include "Ship/FlightManeuverManager.h"
#include "Ship/GodFlag.h"
#include "Sim/GameRandomStreams.h"
#include "Sim/PresentationReaders.h"
#include "Sim/Save/SaveGameIO.h"
#include "Sim/Setup/GameOptions.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/Setup/LocalizerData.h"
#include "Sim/Task/TimerMap.h"
#include "Sim/Tuning/ITweak.h"
#include "Sim/VkrIdentify.h"
#include "SimVis/FxLodManager.h"
#include "SimVis/GameRender.h"
#include "SimVis/Icons/CommandIcons.h"
#include "SimVis/Icons/TacticsIcons.h"
#include "SimVis/MovieRecorder.h"
#include "SimVis/NavLightManager.h"
#include "SimVis/RenderAnim/ModelDrawing.h"
#include "SimVis/Screenshot.h"
#include "SimVis/SimVis.h"
#include "Sob/Animation/AnimationModules.h"
#include "Sob/Static/SobStatic.h"
#include "Sob/StaticModelReg.h"
#include "Sound/SoundManager.h"
#include "Sound/SoundTask.h"
#include "Sound/WebMVideoInterface.h"
#include "Squadron/FormationPatternManager.h"
#include "Squadron/ParadeManager.h"
#include "Squadron/StrikeGroupFormationManager.h"
#include "UI/StyleSheet.h"
#include "UI/UIScreenManager.h"
#include "UI/UIScript.h"

namespace {

constexpr std::string_view kInGameOptions = "InGameOptions";
constexpr std::string_view kInGameMenu = "InGameMenu";

/// The game's options open over its menu, which stays open beneath them.
void showOptionsOverTheGame() {
    UIScreenManager* screens = UIScreenManager::instance();
    // The cast gives null for a missing screen and for one of another type alike, so both end in
    // the trace below.
    auto* options = screens ? dynamic_cast<UI::OptionsScreen*>(screens->findScreen(kInGameOptions, false)) : nullptr;
    if (options)
        options->showOver(kInGameMenu);
    else
        dbTracef("The game has no screen %s", std::string(kInGameOptions).c_str());
}

/// The in-game interface reaches the application through its hooks; its tweaks and the subtitles' join the general
/// script state with the other typed globals.
bool connectInterface() {
    // Stored here and run later: connectInterface() comes before scriptingStartup() in the
    // "Scripting" entry, so the function is in place by the time scripts start.
    presentationReaders().bindTweaks = [] {
        bindMainUITweaks();
        MainUIRender::bindTweaks();
        SubtitleManager::bindTweaks();
        GameRender::bindScriptGlobals();
    };
    // The assignment replaces the whole set of hooks, so one that is not named here falls back to
    // its default. Loading and restarting merely leave a request in AppObj, which serves it late
    // in runFrame(); the game is therefore not torn down while its own interface is still on the
    // call stack. There is one slot for requests, so a later one in the same frame replaces the
    // earlier.
    mainUIShell() = {
        .finishSubtitles = SubtitleManager::finishAll,
        .resetSubtitleRegions =
            [] {
                // The hooks are set long before the "Subtitle" entry starts, so the manager may
                // not be there yet.
                if (SubtitleManager* subtitles = SubtitleManager::i())
                    subtitles->resetRegions();
            },
        .requestLoad = [](std::string_view path) { return AppObj::i()->requestLoad(path); },
        .requestRestart = [] { AppObj::i()->requestState(AppRequest::StartGame); },
        .quit = [] { AppObj::i()->quit(); },
        .isGameOver = [] { return GameObj::exists() && GameObj::i()->isGameOver(); },
        .profileEdgePan =
            [] {
                PlayerProfile* profile = PlayerProfileManager::i()->getCurrentProfile();
                // Without a current profile, edge panning counts as off.
                return profile && profile->getOptions().getGameplayOptions().enablePan;
            },
        .sensorsViewSwitched = UI::SMFiltersMenu::setSensorsViewActive,
    };
    // Leaving has two levels here: quitGame ends the running game, while exitProgram asks the
    // whole application to quit.
    menuShell() = {
        .quitGame =
            [] {
                // The menu can be open with no game running, and then there is nothing to quit.
                if (GameObj* game = GameObj::i())
                    game->quit();
            },
        .exitProgram = [] { AppObj::i()->quit(); },
        .requestLoad = [](std::string_view path) { return AppObj::i()->requestLoad(path); },
        .isGameOver = [] { return GameObj::exists() && GameObj::i()->isGameOver(); },
        .showOptions = showOptionsOverTheGame,
        .stats = []() -> GameStats* {
            StatLogging* logging = StatLogging::i();
            // Null tells the menus that there are no statistics. The pointer leads into the
            // logger's own data, so it is better asked for again than kept across a stop of the
            // modules.
            return logging ? &logging->getStats() : nullptr;
        },
    };
    // Nothing above can fail; the result is there so that the call fits into the && chain of the
    // "Scripting" entry.
    return true;
}

constexpr float kEffectsFieldOfView = 55.0f;  // degrees

std::unique_ptr<SoundTask> s_soundTask;
// DebugRender works with a plain pointer to this object, while ownership stays here.
std::unique_ptr<DebugRenderProxyImp> s_debugRender;

// Returns nothing, so a failed Steam startup cannot stop the program: the game runs on without the
// service.
void startSteam() {
    if (SteamServices::startup())
        SteamServices::hookScreenshots(true);
}

/// Shots open their frames as the renderer does, and go to Steam as well while it runs.
class AppScreenshotServices final : public ScreenshotServices {
public:
    void beginFrame() override { beforeRegionDraw(); }
    bool isServiceActive() const override { return SteamServices::isActive(); }
    void sendToService(std::span<const std::uint8_t> rgb, int width, int height) override {
        // The location is attached by handle, so the picture must be written first; when no handle
        // comes back there is nothing to attach it to.
        if (const auto handle = SteamServices::writeScreenshot(rgb, width, height))
            SteamServices::setScreenshotLocation(handle, "TestMapName");
    }
};

// The "ScreenShot" entry has no stop that would take this object back, so it has static storage
// and stays valid for as long as shots can be taken.
AppScreenshotServices s_screenshotServices;

// The handler goes first, so that no line reaches consoleWriteFile() once the file name has been
// cleared.
void stopLogFile() {
    dbOutputHandlerRmv(consoleWriteFile);
    consoleSetLogFile({});
}

// Runs ahead of the data path, the renderer and the window, so that the options are known before
// those start. It has no stop; a restart simply sets the flags again.
void applyCommandLine() {
    readDisplayOptions();
    gQuickLoad_SkipIffHandleLMIP = CmdLine::Exist("quickLoad");
    SystemInput::i()->confineMouse(!CmdLine::Exist("freeMouse"));
    // Options that begin with "no" or "free" switch off something that is on by default, hence the
    // negation: with "noInt3" the call receives false.
    dbgEnableInt3(!CmdLine::Exist("noInt3"));
    if (CmdLine::Exist("lowTex"))
        imageEnableLowTex();
    // startAppSystems() has already enabled the console as "DCWindow"; the name from the command
    // line comes on top of that, and without the option name stays empty and nothing is called.
    if (std::string name; CmdLine::Get("debugName", name))
        dbgConsoleEnable(name);
    resetGodFlag();
}

// Each step feeds the next: the folder is needed for the aliases, and so is the language, which
// must be stored before setupPathAliases() reads it back. A missing folder or failed aliases end
// the start of the whole application.
bool startDataPath() {
    AppObj& app = *AppObj::i();
    // Clears what an earlier run may have left, so that the aliases are built from nothing.
    FilePath::RemoveAllAliases();
    const auto folder = findDataFolder();
    if (!folder)
        return false;
    app.getBuildInfo().dataPath = *folder;
    app.setLanguage(chooseLanguage());
    if (!setupPathAliases(*folder, app.getLanguage()))
        return false;
    // The conversion rewrites log in place from the alias form to a real path, which works only
    // now that the aliases exist. That is why the file gets its name here, though the "LogFile"
    // entry added the handler earlier. If the conversion fails, the start still succeeds, without
    // a log file.
    if (std::string log = "log:Velkaris2.log"; FilePath::ConvertFromAlias(log, StreamMode::Write))
        consoleSetLogFile(log);
    return true;
}

void stopArchives() {
    ArchiveManager::Shutdown();
    FilePath::RemoveAllAliases();  // what a failed "Data path" left
}

void routeScriptOutput() {
    // The text is passed as an argument and not as the format, so a percent sign in a script's
    // message is printed as it stands.
    const LuaOutputFunc trace = [](const char* text) { dbTracef("%s", text); };
    const LuaOutputFunc ignore = [](const char*) {};
    LuaSetErrorFunc(trace);
    // Script errors are traced in either case, but what scripts print is dropped unless "luatrace"
    // is given.
    LuaSetPrintFunc(CmdLine::Exist("luatrace") ? trace : ignore);
}

void restoreScriptOutput() {
    LuaSetErrorFunc(nullptr);
    LuaSetPrintFunc(nullptr);
}

void loadKeyBindings() {
    AppObj& app = *AppObj::i();
    // The bindings live in AppObj::Data and survive a restart, so the old ones are removed before
    // the file is read. applyKeyBindings() then copies the file's set over the active one, which
    // replaces whatever was active.
    app.getKeyBindingFile().clear();
    app.getKeyBindingFile().loadFile("locale:scripts/keybindings.lua", "keys");
    app.applyKeyBindings();
}

// Must come after "Start App", which selects the profile remembered in the local settings, and
// before "Open Window", so that the window opens with the chosen resolution. With no profile the
// default options decide.
void applyProfileResolution() {
    if (PlayerProfile* profile = PlayerProfileManager::i()->getCurrentProfile())
        profile->getOptions().applyScreenResolution();
    else
        PlayerProfile::readDefaultOptions().applyScreenResolution();
    FELogic_ApplyKeptWindowMode();
}

bool startSound() {
    mountSoundArchives(AppObj::i()->getLanguage());
    // Plug-ins are looked for in the current folder, or in a folder below it: with VKR_Drivers set
    // to "audio" the path becomes ".\audio".
    std::string plugIns = ".";
    if (const auto drivers = SysUtilInterface::i()->getEnvironmentVariable("VKR_Drivers"))
        plugIns += '\\' + *drivers;
    if (!SoundManager::startup(plugIns))
        return false;
    // The task runs once per frame, so it is created only when the engine is up.
    s_soundTask = std::make_unique<SoundTask>();
    return s_soundTask->start("SoundTask", 1.0f, TaskList::OncePerFrame);
}

void stopSound() {
    // The reverse of startSound(): the task must be gone before the engine shuts down, or a frame
    // could run it against a stopped one.
    s_soundTask.reset();
    SoundManager::shutdown();
}

void startDebugRender() {
    s_debugRender = std::make_unique<DebugRenderProxyImp>();
    DebugRender::Register(s_debugRender.get());
}

void stopDebugRender() {
    // Unregistering comes before the reset, which frees the object; the other way round
    // DebugRender would be left with a dangling pointer.
    DebugRender::Unregister(s_debugRender.get());
    s_debugRender.reset();
}

// The data path is filled in by startDataPath(), so this has to run after it to show anything
// there.
void traceBuildInfo() {
    const BuildInfo& info = AppObj::i()->getBuildInfo();
    dbTracef("Build name: %s\n", info.buildName.c_str());
    dbTracef("Built by  : %s\n", info.builtBy.c_str());
    dbTracef("Data path : %s\n", info.dataPath.c_str());
}

// Used as a start function that creates nothing: it fails the startup when no image interface is
// registered, before fonts and cursors are loaded. Hence its entry has no stop.
bool hasImageInterface() {
    return NamedInterface::i()->find<ImageInterface>(ImageInterface::Name) != nullptr;
}

/// Handlers of layouts and dialogs run in the application's script state, and help tips name the keys bound now.
bool startUserInterface() {
    // The script state, the formatter and the query are in place before the style sheet and the
    // screens start, because loading those may already call on them.
    UI::setScriptState(&AppObj::i()->getScriptory());
    UI::setHelpTextFormatter(AppObj::formatWithKeyName);
    UIScreenManager::setScriptedFrontEndQuery(ScriptedFE::exists);
    // The menus' own screens are known before any front end starts: a scripted one loads the dialogs too.
    UI::registerMenuScreenTypes();
    MenuSupport::registerGameScreenTypes();
    UI::registerNetworkScreenTypes();
    // Styles come first, and if they fail the screens are not started at all.
    return StyleSheet::startup() && UIScreenManager::startup();
}

bool stopUserInterface() {
    // Both results are stored before they are combined. Writing the two calls into one &&
    // expression would skip the style sheet's shutdown whenever the screens failed to stop.
    const bool screensStopped = UIScreenManager::shutdown();
    const bool stylesStopped = StyleSheet::shutdown();
    // The hooks are cleared last, since handlers may still run while the screens close.
    UI::setHelpTextFormatter(nullptr);
    UI::setScriptState(nullptr);
    UIScreenManager::setScriptedFrontEndQuery(nullptr);
    return screensStopped && stylesStopped;
}

void stopRecorder() {
    // AppObj::playRecordingFromItsSave() also calls this when the saved game of a recording cannot
    // be loaded, so by now it may be the second call in one run.
    Recorder::shutdown();
    OrderLog::shutdown();
}

bool startEffects() {
    if (!FXManager::startUp())
        return false;
    // Read from ITweak, so the "ITweak" entry must stay ahead of "FX" in the table.
    const ITweak::FXInfo& tuning = ITweak::i()->fxInfo;
    if (FXManager* effects = FXManager::instance()) {
        effects->setFieldOfView(kEffectsFieldOfView);
        effects->setFadePointDistance(tuning.fadePointDistance);
        effects->setMaxPointDistance(tuning.maxPointDistance);
    }
    // The wind belongs to the dynamics class and not to the manager, so it is set even when
    // instance() gives null.
    FXDynamicsNewton::setWind(tuning.windStrength);
    return true;
}

/// The lobby client learns the profile's chat name and how a lost lobby ends the running game.
bool startLobby() {
    // The client is part of AppObj::Data and outlives a restart; its hooks are set anew on each
    // start.
    LobbyClient& lobby = AppObj::i()->getLobbyClient();
    lobby.setShellHooks({[]() -> std::optional<std::u16string> {
                             // Looked up at each call, so a change of profile is noticed without
                             // setting the hook again. No profile gives no name.
                             PlayerProfile* profile = PlayerProfileManager::i()->getCurrentProfile();
                             return profile ? profile->loadChatName() : std::nullopt;
                         },
                         [](const std::u16string& reason) {
                             // The result tells the client whether a game took the news: false
                             // when none is running, true once the game has been ended with the
                             // reason.
                             if (!GameObj::exists())
                                 return false;
                             GameObj::i()->endAsLost(reason);
                             return true;
                         }});
    return lobby.start();
}

}  // namespace

// Called while AppObj's data is being constructed, when AppObj::i() does not yet return the new
// object. Entries must therefore reach the application inside their functions, as the lambdas here
// do, and not while the table is built.
std::vector<Module> appModules() {
    // An entry may lack a stop, have a null start when there is only something to clean up, or be
    // a bare name that just holds a place in the order. Names are labels and not keys: "Game
    // Renderer" occurs twice with different functions. The first frame runs only after the whole
    // table has started, so a game asked for by the "front end" entry still finds the later ones,
    // such as "ITweak" and "FX", ready.
    return {
        {"Start AppSystems", AppObj::startAppSystems, AppObj::stopAppSystems},
        {"Steam", startSteam, SteamServices::shutdown},
        {"LogFile", [] { dbOutputHandlerAdd(consoleWriteFile); }, stopLogFile},
        {"Command line", applyCommandLine},
        {"App Instance", [] { return WindowInterface::i()->registerApplication(kWindowClassName); },
         [] { WindowInterface::i()->unregisterApplication(); }},
        {"ArchiveManager", ArchiveManager::Startup, stopArchives},
        {"Data path", startDataPath, FilePath::RemoveAllAliases},
        {"AppMem"},
        {"TestMem"},
        {"LuaPrintFunction", routeScriptOutput, restoreScriptOutput},
        {"Localizer", Localizer::Initialize, Localizer::Shutdown},
        {"LocalizerData", LocalizerData::startup, LocalizerData::shutdown},
        {"RandomStream", GameRandomStreams::startup, GameRandomStreams::shutdown},
        {"PlayerProfile", PlayerProfileManager::startup, PlayerProfileManager::shutdown},
        {"KeyBindings", loadKeyBindings},
        {"LevelManager", nullptr, LevelManager::shutdown},
        {"CampaignMan", Campaign::create, Campaign::destroy},
        {"GameOptions", nullptr, GameOptions::shutdown},
        {"GameSettings", nullptr, GameSettings::shutdown},
        {"GameRules", GameRulesLibrary::startup, GameRulesLibrary::shutdown},
        {"SobFactory"},
        {"SaveGameIO",
         [] {
             // The save code gets the game's own load and save functions handed in, so it need not
             // know GameObj.
             return SaveGameIO::startup({GameObj::loadFromSave, GameObj::saveModules});
         },
         SaveGameIO::shutdown},
        {"ScreenShot", [] { return screenshotStartup(s_screenshotServices); }},
        {"Start App", AppObj::startApp, AppObj::stopApp},
        {"TimerMap", TimerMap::startup, TimerMap::shutdown},
        {"Task Manager", [] { return Task::startup(Recorder::isPlayingBack); }, Task::shutdown},
        {"osMainCallback", bindWindowActivation, unbindWindowActivation},
        // The definitions that scripts load hand what only the presentation uses to its readers.
        {"Scripting", [] { return SimVis::registerDefinitionReaders() && connectInterface() && scriptingStartup(); },
         scriptingShutdown},
        {"Renderer", [] { return loadRenderer(AppObj::i()->getRenderDevice()); }, unloadRenderer},
        {"Profiling"},
        {"Screen res", applyProfileResolution},
        {"Open Window", openWindow, closeWindow},
        {"Sound Engine", startSound, stopSound},
        {"DebugRender", startDebugRender, stopDebugRender},
        {"Input", [] { return InputInterface::i()->startup(); }, [] { InputInterface::i()->shutdown(); }},
        {"System Input", [] { return SystemInput::i()->start(); }},
        {"Region", regStartup, regShutdown},
        {"BuildInfo", traceBuildInfo},
        {"Lobby", startLobby, [] { return AppObj::i()->getLobbyClient().stop(); }},
        {"Game Renderer", startRenderObjects, stopRenderObjects},
        {"imageInterface", hasImageInterface},
        {"LoadFont", fontsStartup, fontsShutdown},
        {"Cursor", Cursor::startup, Cursor::shutdown},
        {"CommandIcons", CommandIcons::startup, CommandIcons::shutdown},
        {"TacticsIcons", TacticsIcons::startup, TacticsIcons::shutdown},
        {"Console Input", consoleInputStartup, consoleInputShutdown},
        {"Basic Tasks", regStartTasks, regStopTasks},
        {"MeshAnimation"},
        {"MadState", madStateStartup, madStateShutdown},
        {"ModelDrawing", modelDrawingStartup, modelDrawingShutdown},
        {"movieRecorder",
         [] {
             // The recorder is given the functions that add and remove an after-draw callback, the
             // same pair that AppObj uses for window pictures.
             return MovieRecorder::startup({addAfterDrawFunction, removeAfterDrawFunction});
         },
         MovieRecorder::shutdown},
        {"StatLogging", StatLogging::startup, StatLogging::shutdown},
        {"video interface", WebMVideoInterface::startup, WebMVideoInterface::shutdown},
        {"Game Renderer",
         [] {
             // The monitor is set before appStartup(), so it is there from the first call on.
             // AppObj owns it; GameRender just points to it.
             GameRender::setRenderStatMonitor(&AppObj::i()->getRenderStatMonitor());
             return GameRender::appStartup();
         },
         [] {
             // Takes the pointer back before the renderer shuts down, so that none stays behind
             // once the module has stopped.
             GameRender::setRenderStatMonitor(nullptr);
             return GameRender::appShutdown();
         }},
        {"Subtitle", SubtitleManager::startup, SubtitleManager::shutdown},
        {"user interface", startUserInterface, stopUserInterface},
        {"front end", AppObj::startFrontEnd, AppObj::stopFrontEnd},
        {"Recorder", nullptr, stopRecorder},
        {"ChatMsg", nullptr, ChatMsg::shutdown},
        {"VkrIdentify", VkrIdentify::startup, VkrIdentify::shutdown},
        {"SpecialAttackStore", SpecialAttackStore::startup, SpecialAttackStore::shutdown},
        {"ITweak", ITweak::startup, ITweak::shutdown},
        {"FamilyListMrg", FamilyList::startup, FamilyList::shutdown},
        {"FX", startEffects, FXManager::shutDown},
        {"DecalRefMeshRegistry", DecalRefMeshRegistry::startup, DecalRefMeshRegistry::shutdown},
        {"formationPatternManager", FormationPatternManager::startup, FormationPatternManager::shutdown},
        {"strikeGroupFormationManager", StrikeGroupFormationManager::startup, StrikeGroupFormationManager::shutdown},
        {"flightManeuvers", FlightManeuverManager::startup, FlightManeuverManager::shutdown},
        {"LodFX", FxLodManager::startUp, FxLodManager::shutDown},
        {"NavLight", NavLightManager::startup, NavLightManager::shutdown},
        {"DotManager", PointSpriteBatch::startup, PointSpriteBatch::shutdown},
        {"ParadeManager", ParadeManager::startup, ParadeManager::shutdown},
        {"TacticalOverlay", TacticalOverlay::startup, TacticalOverlay::shutdown},
        {"Sob Statics", nullptr, SobStatic::shutdownRegistry},
        {"dockQueue", dockQueueStartup, dockQueueShutdown},
        {"StaticModelReg", StaticModelReg::startup, StaticModelReg::shutdown},
        {"ApplyProfileGameOptions", [] { PlayerProfileManager::i()->applyCurrentOptions(); }},
        {"mem memory tracking", memtracker::GameMemoryUsage::Startup, memtracker::GameMemoryUsage::Shutdown},
    };
}
