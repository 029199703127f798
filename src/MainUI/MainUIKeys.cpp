// The key commands that are not interface commands: menus, quick saves, pause, tactics and debugging.
#include "Debug/Debug.h"
#include "MainUI/KeyAction.h"
#include "MainUI/MainUI.h"
#include "MainUI/MainUIImpl.h"
#include "MainUI/MainUIShell.h"
#include "MainUI/Region.h"
#include "MainUI/TacticalOverlay.h"
#include "Menus/MenuScreens.h"
#include "Net/Orders/OrderBuilders.h"
#include "Net/Recorder.h"
#include "Rules/Campaign.h"
#include "Rules/Players/Player.h"
#include "Script/ObjectDefinitions/DefinitionLoader.h"
#include "Script/ScriptState.h"
#include "Ship/Ship.h"
#include "Sim/Save/SaveGameIO.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/Task/Task.h"
#include "Sim/Universe.h"
#include "SimVis/Camera/CameraCommand.h"
#include "Squadron/Squadron.h"
#include "Squadron/SquadronList.h"
#include "UI/NewUIScreen.h"
#include "UI/StringTable.h"
#include "UI/UIDialog.h"
#include "UI/UIScreenManager.h"
#include "UI/UISoundMap.h"

#include <optional>

namespace {

// Runs the key commands that have a handler of their own. A command's number and argument come in
// through runDirectKeyHandler, which looks the number up in one table and calls the free function
// beside it. The handlers hold almost no state; they reach the game through singletons that may
// not exist yet and through the callbacks of s_shell, and do nothing when what they need is
// absent. Many first look at the kind of game and at playback, since a change made on one machine
// must not part it from the others in a multiplayer game.
constexpr std::string_view kInGameMenu = "InGameMenu";
constexpr std::string_view kExitDialog = "YesNoDialog";
constexpr std::string_view kExitMessage = "ExitMsg";
constexpr std::string_view kResearchMenu = "NewResearchMenu";
constexpr std::string_view kLaunchMenu = "NewLaunchMenu";
constexpr std::string_view kChatScreen = "ChatScreen";
constexpr std::string_view kFiltersMenu = "SMFiltersMenu";
constexpr std::string_view kQuickSave = "player:quick.sav";
constexpr std::string_view kCampaignQuickSave = "quick.sav";
// Goes with the bare name above: the quick save hands that one to Campaign::SaveGame, while the
// quick load hands this prefixed one to the shell. Change the two together, or the load asks for a
// file that the save did not write.
constexpr std::string_view kCampaignQuickLoad = "campaign:quick.sav";
constexpr std::string_view kDeterministicQuickSave = "player:quickdet.sav";
/// The argument of the menu keys that also plays the menu's sound.
constexpr int kWithSound = 2;
constexpr int kTurboSteps = 4;
constexpr int kScuttleCommand = 40;
constexpr float kTurboStep = 0.5f;

// Handed out by reference through mainUIShell(), so the callbacks are set from outside. Handlers
// test a callback before calling it, and an unset one skips that step.
MainUIShell s_shell;

/// The pause that the in-game menu and the exit question put back.
bool s_savedPause = false;
/// Whether the exit question stands, unanswered: asking it again would take its own pause for the game's.
bool s_exitAsked = false;

// None stands for the time before settings exist. It is not Multiplayer, so handlers that only
// refuse multiplayer still run then, while the quick save and quick load match no branch and do
// nothing.
GameRubric rubric() {
    return GameSettings::exists() ? GameSettings::i()->getGameRubric() : GameRubric::None;
}

bool isPlayback() {
    return Recorder::isPlayingBack();
}

/// A multiplayer game that is played, not played back: the keys that would change one machine alone do nothing.
bool isLiveMultiplayer() {
    return rubric() == GameRubric::Multiplayer && !isPlayback();
}

int localPlayerIndex() {
    return GameSettings::exists() ? GameSettings::i()->getLocalPlayerIndex() : 0;
}

UIScreenManager* screens() {
    return UIScreenManager::instance();
}

// Null also covers a missing screen manager, so a caller that got a screen may use screens()
// without testing it again.
UI::NewUIScreen* findScreen(std::string_view name) {
    return screens() ? screens()->findScreen(name, false) : nullptr;
}

void playSound(std::string_view name) {
    if (UISoundMap* sounds = UISoundMap::instance())
        sounds->play(name);
}

// Empty without an interface as well as without a selection; callers test for that so that no
// order goes out for nobody.
SquadronList squadronsOfSelection() {
    SquadronList squadrons;
    if (const MainUI* ui = MainUI::instance())
        squadrons.addSquadronsOfShips(ui->selection().getSelected());
    return squadrons;
}

void subtitleOk(int) {
    if (s_shell.finishSubtitles)
        s_shell.finishSubtitles();
}

void tacticalOverlay(int) {
    TacticalOverlay::nextStage();
    playSound("SFX_ATIToggle");
}

void hud(int) {
    if (UI::NewTaskbar* taskbar = UI::NewTaskbar::instance())
        taskbar->cycleDisplayMode();
}

void sensorPing(int) {
    const SquadronList squadrons = squadronsOfSelection();
    if (!squadrons.empty())
        sendSensorPingOrder(squadrons, localPlayerIndex());
}

// One key opens and closes the menu, and whether the screen is shown decides which. What the
// opening branch saves, the closing branch puts back.
void inGameMenu(int) {
    UI::NewUIScreen* menu = findScreen(kInGameMenu);
    MainUI* ui = MainUI::instance();
    if (!menu || !ui)
        return;
    Universe& universe = Universe::instance();
    if (menu->isShown()) {
        ui->setInputEnabled(true);
        if (s_shell.profileEdgePan)
            ui->setEdgePanEnabled(s_shell.profileEdgePan());
        ui->setPanningAllowed(ui->savedPanning());
        ui->setMouseOverEnabled(true);
        // In a live multiplayer game the menu leaves the pause alone in both branches, because
        // pausing there has to go out as an order.
        if (!isLiveMultiplayer())
            universe.setPaused(s_savedPause);
        screens()->hideScreen(menu);
    } else {
        // Must be read before the pause is set below, or it would hold true every time. If the
        // player had already paused, true is kept here and closing the menu leaves the game
        // paused.
        s_savedPause = universe.isPaused();
        if (!isLiveMultiplayer())
            universe.setPaused(true);
        screens()->showScreen(menu, 0);
        // What setPanningAllowed(false) returns is stored, and the closing branch passes it back
        // to setPanningAllowed.
        ui->setSavedPanning(ui->setPanningAllowed(false));
        ui->setMouseOverEnabled(false);
    }
}

void exitQuestion(int) {
    auto* dialog = dynamic_cast<UI::YesNoDialog*>(findScreen(kExitDialog));
    if (!dialog)
        return;  // without the dialog there is nothing to ask with
    // Both tests are needed. The flag alone would block the key for good if the dialog went away
    // unanswered, and the dialog alone may be showing some other question.
    if (s_exitAsked && dialog->isShown())
        return;  // already asked
    std::u16string text;
    if (const StringTable* strings = StringTable::instance())
        strings->lookup(kExitMessage, text);
    if (!isLiveMultiplayer()) {
        s_savedPause = Universe::instance().isPaused();
        Universe::instance().setPaused(true);
    }
    // The answers go with the question: a later question asked with the same dialog does not quit on its Yes.
    s_exitAsked = true;
    // The answers run after this function has returned and capture nothing, so what they need
    // lives in file-level variables. Only No puts the pause back; Yes goes on to quit.
    UI::YesNoDialog::open(
        text,
        [] {
            s_exitAsked = false;
            if (s_shell.quit)
                s_shell.quit();
        },
        [] {
            s_exitAsked = false;
            if (!isLiveMultiplayer())
                Universe::instance().setPaused(s_savedPause);
        });
    if (MainUI* ui = MainUI::instance())
        ui->resetCommandMode();
}

/// Reloading definitions changes what this machine alone simulates: never in multiplayer.
void shipScriptReload(int) {
    // Tests the rubric itself and not isLiveMultiplayer(), so the playback of a multiplayer game
    // is refused too.
    if (rubric() == GameRubric::Multiplayer)
        return;
    solReloadChangedDefinitions();
}

void scriptReload(int argument) {
    // Repeated although shipScriptReload tests the same: its return would leave only that
    // function, and the globals would still be set up again below.
    if (rubric() == GameRubric::Multiplayer)
        return;
    shipScriptReload(argument);
    sctInitGlobals();
}

// Campaign missions are saved through Campaign, skirmishes directly through SaveGameIO. Under
// other rubrics the key does nothing.
void quickSave(int) {
    if (isPlayback())
        return;
    if (rubric() == GameRubric::Campaign) {
        // As the in-game menu does not, the key keeps no mission that is over in place of the quick save from before.
        if (s_shell.isGameOver && s_shell.isGameOver())
            return;
        if (Campaign* campaign = Campaign::instance())
            campaign->SaveGame(kCampaignQuickSave);
    } else if (rubric() == GameRubric::Skirmish) {
        if (SaveGameIO* saves = SaveGameIO::instance())
            (void)saves->saveGame(kQuickSave, SaveMode::Full);
    }
}

// Only asks the shell for the load; nothing is read here.
void quickLoad(int) {
    if (isPlayback() || !s_shell.requestLoad)
        return;
    if (rubric() == GameRubric::Campaign)
        s_shell.requestLoad(kCampaignQuickLoad);
    else if (rubric() == GameRubric::Skirmish)
        s_shell.requestLoad(kQuickSave);
}

void quickSaveDeterministic(int) {
    if (isPlayback() || rubric() == GameRubric::Multiplayer)
        return;
    SaveGameIO* saves = SaveGameIO::instance();
    // Also false when there is no SaveGameIO, so the trace reports a failure in that case too.
    const bool saved = saves && saves->saveGame(kDeterministicQuickSave, SaveMode::DeterministicOnly);
    dbTracefAux(saved ? "\nsaveGame: Success!!" : "\nsaveGame: ** FAILED **");
}

void quickLoadDeterministic(int) {
    if (!isPlayback() && rubric() != GameRubric::Multiplayer && s_shell.requestLoad)
        s_shell.requestLoad(kDeterministicQuickSave);
}

void restartLevel(int) {
    if (!isPlayback() && rubric() != GameRubric::Multiplayer && s_shell.requestRestart)
        s_shell.requestRestart();
}

void chat(int) {
    if (rubric() != GameRubric::Multiplayer || isPlayback())
        return;
    UI::NewUIScreen* screen = findScreen(kChatScreen);
    if (!screen)
        return;
    const Player* local = Universe::instance().getLocalPlayer();
    // A living player opens the screen with the first press, and further presses go to the open
    // screen. Without a living local player the key can only hide it.
    if (local && local->isAlive()) {
        if (screen->isShown())
            UI::ChatScreen::keyAction();
        else
            screens()->showScreen(screen, 0);
    } else {
        screens()->hideScreen(screen);
    }
}

void pause(int) {
    Universe& universe = Universe::instance();
    const bool paused = universe.isPaused();
    // Here the universe is not touched: the order carries the wanted state, the opposite of the
    // present one, and neither the pause nor its screen changes in this function.
    if (isLiveMultiplayer()) {
        sendPauseOrder(!paused, localPlayerIndex());
        return;
    }
    universe.setPaused(!paused);
    UI::showPauseScreen(!paused);
}

void scuttle(int) {
    if (MainUI* ui = MainUI::instance())
        ui->runKeyCommand(kScuttleCommand, 0, 0);
}

void buildManager(int argument) {
    if (argument == kWithSound)
        playSound("SFX_BuildMenuONOFF");
    // 1 toggles the menu silently, 2 toggles it with the sound, and any other value, such as 0,
    // steps to the next ship.
    if (argument == 1 || argument == kWithSound)
        FinalBuildMenu::Toggle();
    else
        FinalBuildMenu::NextShip();
}

// The argument decides only about the sound; the window toggles whatever its value.
void researchManager(int argument) {
    if (argument == kWithSound)
        playSound("SFX_ResearchMenuONOFF");
    UI::NewTaskbar::toggleWindow(kResearchMenu);
}

void launchManager(int argument) {
    if (argument == kWithSound)
        playSound("SFX_LaunchMenuONOFF");
    if (argument == 1 || argument == kWithSound) {
        UI::NewTaskbar::toggleWindow(kLaunchMenu);
        return;
    }
    UI::NewUIScreen* menu = findScreen(kLaunchMenu);
    if (!menu)
        return;
    // Reached with arguments other than 1 and 2: such a press never closes the menu, but opens it
    // or steps on within it.
    if (menu->isShown())
        UI::LaunchMenu::next();
    else
        UI::NewTaskbar::showWindow(kLaunchMenu);
}

/// The tactics of the squadron of the first selected ship.
std::optional<int> currentTactics() {
    const MainUI* ui = MainUI::instance();
    if (!ui)
        return std::nullopt;
    // Null entries, objects that are not ships and ships without a squadron are passed over. The
    // first squadron found decides, even when the others have different tactics.
    for (Sob* sob : ui->selection().getSelected())
        if (const Ship* ship = sob ? sob->asShip() : nullptr)
            if (const Squadron* squadron = ship->getSquadron())
                return static_cast<int>(squadron->getTactics());
    return std::nullopt;
}

void setTactics(int tactics) {
    const SquadronList squadrons = squadronsOfSelection();
    // The range is tested before the cast because the tactics key passes its argument on
    // unchecked. The order covers all the selected squadrons, so a mixed selection ends up with
    // one common value.
    if (!squadrons.empty() && tactics >= 0 && tactics < static_cast<int>(kTacticsTypeCount))
        sendSetTacticsOrder(squadrons, static_cast<TacticsType>(tactics), localPlayerIndex());
}

void previousTactic(int) {
    // Counts up and wraps: 0, 1, 2, then 0. The bound 2 is written out here and in nextTactic, so
    // both need changing if the number of tactics does.
    if (const std::optional<int> current = currentTactics())
        setTactics(*current >= 2 ? 0 : *current + 1);
}

void nextTactic(int) {
    // The reverse round: 2, 1, 0, then 2.
    if (const std::optional<int> current = currentTactics())
        setTactics(*current <= 0 ? 2 : *current - 1);
}

void tactics(int argument) {
    setTactics(argument);
}

void switchPlayer(int) {
    if (!isLiveMultiplayer())
        Universe::instance().cycleLocalPlayer();
}

void turboEnable(int argument) {
    Universe& universe = Universe::instance();
    if (rubric() == GameRubric::Multiplayer || !universe.isSpeedTurboEnabled())
        return;
    // Arguments 1 to 4 give speeds of 0.5, 1.0, 1.5 and 2.0; others leave the speed as it is.
    if (argument >= 1 && argument <= kTurboSteps)
        universe.changeSpeed(static_cast<float>(argument) * kTurboStep);
}

void renderToggle(int) {
    // The first call is there for its return value, taken as the state before it; the second then
    // writes the opposite. Rendering that was off is thus on after both calls, and rendering that
    // was on ends up off.
    const bool rendering = regSetRendering(true);
    regSetRendering(!rendering);
}

// 0 flips the setting, 1 turns it off whatever it was, and other values change nothing.
void superTurbo(int argument) {
    if (argument == 0)
        Task::setSuperTurbo(!Task::isSuperTurbo());
    else if (argument == 1)
        Task::setSuperTurbo(false);
}

void filtersToggle(int) {
    if (screens())
        screens()->findScreen(kFiltersMenu, true);
}

void cameraDump(int) {
    CameraCommand* command = CameraCommand::instance();
    if (!command)
        return;
    const GameCamera& camera = command->getCamera();
    const vector3 eye = camera.getEyePosition();
    const vector3 target = camera.getTarget();
    const CameraState& state = camera.getState();
    dbTracefAux("Camera info: pos    = ( %f, %f, %f )", eye.x, eye.y, eye.z);
    dbTracefAux("             target = ( %f, %f, %f )", target.x, target.y, target.z);
    dbTracefAux("             rot    = ( %f, %f, %f )", state.rotation, state.declination, state.roll);
}

using KeyHandler = void (*)(int argument);

// A new handler needs an entry here to be reached. Handlers share one signature, so those without
// use for the argument leave it unnamed. The search goes from the top and stops at the first
// match, so a second entry for the same action would never run.
constexpr std::pair<KeyAction, KeyHandler> kKeyHandlers[] = {
    {KeyAction::SubtitleOk, subtitleOk},
    {KeyAction::TacticalOverlay, tacticalOverlay},
    {KeyAction::HUD, hud},
    {KeyAction::SensorPing, sensorPing},
    {KeyAction::Menu, inGameMenu},
    {KeyAction::Exit, exitQuestion},
    {KeyAction::ScriptReload, scriptReload},
    {KeyAction::ShipScriptReload, shipScriptReload},
    {KeyAction::QuickSave, quickSave},
    {KeyAction::QuickLoad, quickLoad},
    {KeyAction::QuickSaveDeterministic, quickSaveDeterministic},
    {KeyAction::QuickLoadDeterministic, quickLoadDeterministic},
    {KeyAction::RestartLevel, restartLevel},
    {KeyAction::Chat, chat},
    {KeyAction::Pause, pause},
    {KeyAction::Scuttle, scuttle},
    {KeyAction::BuildManager, buildManager},
    {KeyAction::ResearchManager, researchManager},
    {KeyAction::LaunchManager, launchManager},
    {KeyAction::PreviousTactic, previousTactic},
    {KeyAction::NextTactic, nextTactic},
    {KeyAction::Tactics, tactics},
    {KeyAction::SwitchPlayer, switchPlayer},
    {KeyAction::TurboEnable, turboEnable},
    {KeyAction::RenderToggle, renderToggle},
    {KeyAction::SuperTurbo, superTurbo},
    {KeyAction::FiltersToggle, filtersToggle},
    {KeyAction::CameraDump, cameraDump},
};

}  // namespace

MainUIShell& mainUIShell() {
    return s_shell;
}

// True means that the command has a handler, not that it did anything: a quick save refused during
// playback still returns true. False leaves the command to the caller.
bool runDirectKeyHandler(int keyCommand, int argument) {
    for (const auto& [action, handler] : kKeyHandlers) {
        if (static_cast<int>(action) == keyCommand) {
            handler(argument);
            return true;
        }
    }
    return false;
}
