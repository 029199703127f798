/*
 * Builds the "luagamemisc" table, which holds rules, cheats, orders, interface commands, detail
 * settings and diagnostics. One function for each subject adds its bindings to a shared
 * LuaLibrary, and the bound functions mostly pass the call to a manager that exists only at times.
 * The gate in front of a function matters most when changing it. Cheats refuse multiplayer games,
 * several direct changes to the game first ask the Recorder, and what goes out as an order through
 * the send functions needs neither, apart from the check on whom a machine may speak for.
 */
#include "ScriptView/Libraries/LuaGameMiscLib.h"

#include "App/DeveloperTools.h"
#include "Command/Command.h"
#include "Localizer/Localizer.h"
#include "MainUI/MainUI.h"
#include "MainUI/MainUICommand.h"
#include "MainUI/TacticalOverlay.h"
#include "MainUI/UISelection.h"
#include "Menus/MenuShortcuts.h"
#include "Net/Orders/OrderBuilders.h"
#include "Net/Recorder.h"
#include "Objects/Core/Light/LightManager.h"
#include "Objects/Mesh/ObjectDetail.h"
#include "Rules/Players/AllianceManager.h"
#include "Rules/Players/Player.h"
#include "Rules/Production/DependencyData.h"
#include "Script/ScriptPath.h"
#include "ScriptAPI/RuleProfiler.h"
#include "ScriptAPI/ScriptLookup.h"
#include "ScriptAPI/ScriptTrace.h"
#include "ScriptAPI/Vorn.h"
#include "Scriptory/LuaLibrary.h"
#include "Ship/FlightManeuverManager.h"
#include "Ship/GodFlag.h"
#include "Ship/Ship.h"
#include "Sim/GameHost.h"
#include "Sim/SOBGroup.h"
#include "Sim/SOBGroupManager.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/StepProfile.h"
#include "Sim/SyncChecker.h"
#include "Sim/Universe.h"
#include "SimVis/Camera/CameraCommand.h"
#include "SimVis/Camera/CameraSettings.h"
#include "SimVis/DetailScaler.h"
#include "SimVis/Engines/EngineData.h"
#include "SimVis/FxLodManager.h"
#include "SimVis/NavLightManager.h"
#include "SimVis/Screenshot.h"
#include "SimVis/View/SobWithMeshDrawing.h"
#include "Sob/Environment/Pebble.h"
#include "Sob/Static/SobStatic.h"
#include "Sob/Volume.h"
#include "Sound/SoundManager.h"
#include "Squadron/Squadron.h"

#include <algorithm>
#include <cmath>

namespace {

// Each kind has a bit of its own, so scripts can add kinds together: 1 + 4 = 5 means skirmish or
// multiplayer. A further kind would need the value 8.
enum GameKind { SkirmishKind = 1, CampaignKind = 2, MultiplayerKind = 4 };

/// In the order of their bits in the tactical overlay's settings.
constexpr std::string_view kOverlaySettings[] = {"TO_SphereModifiers",
                                                 "TO_SelectionIcons",
                                                 "TO_DistantTOs",
                                                 "TO_Friendly",
                                                 "TO_Enemy",
                                                 "TO_Resources",
                                                 "TO_NoATIAtAll",
                                                 "TO_OrderFeedbackMouseOver",
                                                 "TO_OrderFeedbackSelection",
                                                 "TO_OrderFeedbackAlwaysOn",
                                                 "TO_RallyPointsSelected",
                                                 "TO_RallyPointsAll"};
/// In the order of CameraSettings::PanKey.
constexpr std::string_view kPanKeys[] = {"PS_Up", "PS_Down", "PS_Left", "PS_Right", "PS_ModUp", "PS_ModDown"};

// toggleFastForward() compares the speed with this exact value to tell whether fast forward is on.
constexpr float kFastForwardMultiple = 4.0f;

// Like localPlayer() below, this reads GameSettings without a null test, so the settings must
// exist by the time a script calls.
bool cheatsAllowed() {
    return !GameSettings::i()->isMultiplayer();
}

int localPlayer() {
    return GameSettings::i()->getLocalPlayerIndex();
}

/// A script function that calls a member of a manager, and does nothing while there is none.
template <class Manager, class Result, class... Args>
auto forwardTo(Result (Manager::*member)(Args...)) {
    // The manager is looked up at each call, not when the function is bound, so the library can be
    // built before the manager exists and keeps working when it is replaced. Whatever the member
    // returns is dropped; a function whose result scripts need must be bound another way.
    return [member](Args... arguments) {
        if (Manager* manager = Manager::instance())
            (manager->*member)(arguments...);
    };
}

// Without an interface this is an empty selection, so callers simply find nothing to work on.
Selection selectedSobs() {
    return UISelection::instance() ? UISelection::instance()->getSelected() : Selection();
}

// The mission script

void reloadMissionScript() {
    // The Recorder comes last in the chain and is not asked at all when there is no mission script
    // or the game is multiplayer.
    if (Vorn::i() && cheatsAllowed() &&
        Recorder::allowsChangesOutsideTheOrders(
            "The mission's script cannot be loaded again while a game is recorded or played back."))
        Vorn::i()->reload();
}

void runInMissionScript(std::string_view path) {
    // The first argument to the path check is the name that scripts know this function by; keep it
    // the same as in the binding below.
    if (Vorn::i() && cheatsAllowed() && mayOpenDataScriptPath("Vorn_ReloadFile", path) &&
        Recorder::allowsChangesOutsideTheOrders(
            "No file can be run in the mission's script while a game is recorded or played back."))
        Vorn::i()->reloadFile(path);
}

void setGameResult(bool won) {
    // Sets the result only and does not end the game here.
    if (Recorder::allowsChangesOutsideTheOrders(
            "A game cannot be won or lost by command while it is recorded or played back."))
        GameHost::i()->setGameOverResult(won);
}

void setWinLoseOff(bool off) {
    // The flag is turned round: winLose(true) switches winning and losing off, so it passes false
    // on.
    if (Recorder::allowsChangesOutsideTheOrders(
            "Winning and losing cannot be switched on or off while a game is recorded or played back."))
        GameHost::i()->setWinLoseEnabled(!off);
}

void distributePebbles() {
    if (Recorder::allowsChangesOutsideTheOrders("The pebbles cannot be moved while a game is recorded or played back."))
        Pebble::distribute();
}

void dumpRules() {
    if (!Vorn::i())
        return;
    dbTracef("Dumping all running lua rules");
    // Names go through "%s" and are not used as the format, so a percent sign in a rule's name is
    // printed as it is.
    for (const std::string& name : Vorn::i()->getRules().getNames())
        dbTracef("%s", name.c_str());
}

// Cheats

bool cheatChangesTheGame(const char* refusal) {
    // The common gate of the cheats that alter the simulation directly instead of sending an
    // order. A multiplayer game is turned down first, without asking the Recorder; otherwise the
    // Recorder gets the text that explains the refusal.
    return cheatsAllowed() && Recorder::allowsChangesOutsideTheOrders(refusal);
}

void setSelectionHealth(float fraction) {
    // The fraction is taken of the full health, not of what is left: 0.25 on an object with a
    // maximum of 8000 sets 2000, however damaged it was. The value is not clamped here.
    if (cheatChangesTheGame("Health cannot be given while a game is recorded or played back."))
        for (Sob* sob : selectedSobs().snapshot())
            sob->setHealth(sob->getMaxHealth() * fraction);
}

void unlockEverything(bool on) {
    if (cheatChangesTheGame("Everything cannot be unlocked while a game is recorded or played back."))
        DependencyData::setEverythingUnlocked(on);
}

void toggleGodMode() {
    // Flips one global flag, so two calls cancel each other out.
    if (cheatChangesTheGame("God mode cannot be switched while a game is recorded or played back."))
        gGodFlag = !gGodFlag;
}

void destroyComputerShipsInView() {
    if (!cheatChangesTheGame("Computer players' ships cannot be destroyed while a game is recorded or played back."))
        return;
    // Ships are reached through the groups, so one that belongs to two groups is met twice. The
    // selection plays no part, whatever the bound name "DestroySelectedAI" suggests: what counts
    // is that the ship is not culled and that its owner is of any type but Human. The damage
    // equals the health that the ship has at that moment.
    for (const auto& [name, group] : Universe::instance().getSOBGroupManager().getGroups())
        for (Ship* ship : shipsOf(*group))
            if (!ship->isCulled() && GameSettings::i()->getPlayerType(ship->getOwnerIndex()) != PlayerType::Human)
                ship->applyDamage(ship->getHealth());
}

void giveLocalPlayerToCpu(bool clearInterface) {
    // Only multiplayer is refused here; the Recorder is not asked.
    if (!cheatsAllowed())
        return;
    // The interface is cleared before the player is handed over. Without an interface, or when
    // clearing was not asked for, the handover below takes place all the same.
    if (MainUI* ui = MainUI::instance(); ui && clearInterface) {
        ui->setAllCommandModesEnabled(false);
        ui->setOverlaysVisible(false);
    }
    GameHost::i()->giveLocalPlayerToCpu();
}

// Orders

void proposeAlliance(std::string_view playerName) {
    // The argument goes through the localizer first, because the comparison below is with the
    // players' names as UTF-16 text.
    const std::u16string name = Localizer::ConvertLocIDToLocalized(playerName);
    // Slots are searched from 0 and the return stops at the first match, so of two players with
    // the same name the one in the lower slot is asked. If nobody has the name, nothing is sent.
    for (int slot = 0; slot < GameSettings::i()->getPlayerCount(); ++slot)
        if (GameSettings::i()->getPlayerInfo(slot)->name == name)
            return AllianceManager::requestAlliance(slot);
}

/// In multiplayer a machine speaks for its own player alone.
void sendInNameOf(int player, AllianceOrderKind kind, int otherPlayer) {
    // Both indices are checked before an order is built from them, so a wrong number from a script
    // sends nothing. Outside multiplayer the script may speak for any player.
    if (isPlayerIndex(player) && isPlayerIndex(otherPlayer) && (cheatsAllowed() || player == localPlayer()))
        sendAllianceOrder(kind, player, otherPlayer);
}

void setAlliance(int a, int b) {
    // An alliance takes one order from each side. On player 1's machine in a multiplayer game,
    // setAlliance(1, 2) sends only the first of these; the second speaks for player 2 and is
    // dropped by sendInNameOf().
    sendInNameOf(a, AllianceOrderKind::Form, b);
    sendInNameOf(b, AllianceOrderKind::Form, a);
}

void breakAlliance(int a, int b) {
    // Only the first player's order is sent. The other side gives none of its own, unlike when an
    // alliance is formed.
    sendInNameOf(a, AllianceOrderKind::Break, b);
}

void sharedVision(int a, int b, bool on) {
    // Works one way: sharedVision(1, 2, true) lets player 2 see what player 1 sees, and the
    // reverse needs a second call with the players swapped.
    sendInNameOf(a, on ? AllianceOrderKind::ShareVision : AllianceOrderKind::StopSharingVision, b);
}

SquadronList selectedSquadrons() {
    SquadronList squadrons;
    // Strike group orders are given to squadrons while the selection holds single objects, hence
    // this step. Both callers send no order when the list comes out empty.
    squadrons.addSquadronsOfShips(selectedSobs());
    return squadrons;
}

void formStrikeGroup(int formation) {
    if (const SquadronList squadrons = selectedSquadrons(); !squadrons.empty())
        sendFormStrikeGroupOrder(squadrons, formation, localPlayer());
}

void leaveStrikeGroup() {
    if (const SquadronList squadrons = selectedSquadrons(); !squadrons.empty())
        sendLeaveStrikeGroupOrder(squadrons, localPlayer());
}

// The interface

bool isIdleHarvester(const Sob* sob) {
    // The selection of owned objects may hold things that are not ships or have no squadron, so
    // each step allows for null.
    const Ship* ship = sob->asShip();
    const Squadron* squadron = ship ? ship->getSquadron() : nullptr;
    // A squadron that is not null implies a ship that is not null, which is why the ship is used
    // here without a test of its own. Taking part in a parade counts as having nothing to do.
    return squadron && ship->canDoAbility(AB_Harvest) &&
           (squadron->isDoing(CommandType::Idle) || squadron->isDoing(CommandType::Parade));
}

/// `last` is the id of the one that was picked before, or 0.
void selectNextIdleHarvester(std::uint32_t& last) {
    // The list is gathered afresh at each call, since collectors find work or are lost between
    // calls. This is why the previous pick is remembered by id and not by position or pointer.
    Selection idle(Selection::Untracked);
    Universe::instance().getLocalPlayer()->getOwnedShips().copyIf(isIdleHarvester, idle);
    // The remembered id is kept when nobody is idle, so a later call can carry on from it.
    if (idle.empty())
        return;
    // With idle ids 11, 14 and 20: after 14 comes 20, and after 20 the walk wraps round to 11. If
    // the last pick was 17, which is no longer idle, the choice is 20, the last in the list. With
    // 0, at the first call, it is 11.
    const auto previous = std::ranges::find(idle, last, [](const Sob* sob) { return sob->getSobID().getId(); });
    Sob* pick = idle.front();
    // The case of an id that was not found must come before the test of previous + 1, because
    // stepping past the end of the list is not allowed. With last at 0 neither branch applies and
    // the front stays picked.
    if (last != 0 && previous == idle.end())
        pick = idle.back();
    else if (last != 0 && previous + 1 != idle.end())
        pick = previous[1];
    last = pick->getSobID().getId();

    Selection picked;
    picked.add(pick);
    // Camera and selection are handled separately, so either may be missing without holding up the
    // other.
    if (CameraCommand* camera = CameraCommand::instance())
        camera->focusOnSob(pick, false, false);
    if (UISelection* selection = UISelection::instance())
        selection->select(picked);
}

void leaveControlGroups(const Selection& sobs) {
    if (UISelection* selection = UISelection::instance())
        selection->removeFromAllControlGroups(sobs);
}

int currentGameKind() {
    // Any other kind of game gives 0, which shares no bit with any mask, so not even gr_all
    // matches it.
    switch (GameSettings::i()->getGameRubric()) {
    case GameRubric::Skirmish: return SkirmishKind;
    case GameRubric::Campaign: return CampaignKind;
    case GameRubric::Multiplayer: return MultiplayerKind;
    default: return 0;
    }
}

void toggleScreenInGameKinds(std::string_view blocker, std::string_view screen, int /*ignored*/, int kinds) {
    // With kinds at 5, for skirmish and multiplayer, a campaign game gives 5 & 2 = 0 and the
    // screen stays as it is. The unused third parameter must keep its place, because scripts pass
    // the kinds as the fourth argument.
    if ((kinds & currentGameKind()) != 0)
        MenuShortcuts::toggleScreenUnless(blocker, screen);
}

void setPanKey(int down, int key) {
    // Scripts give the state first and the key second, while setPanKey() takes them the other way
    // round. Any number other than 0 means that the key is down.
    if (CameraSettings* settings = CameraSettings::instance())
        settings->setPanKey(key, down != 0);
}

void setPersistentFeedback(bool on) {
    if (MainUI* ui = MainUI::instance())
        ui->runKeyCommand(MainUICommand::OrderFeedback, on);
}

// Playback

void pausePlayback(bool on) {
    // Acts on the Universe directly, where the script function "pause" sends an order. Outside
    // playback nothing happens.
    if (Recorder::isPlayingBack()) {
        Universe::instance().setPaused(on);
        MenuShortcuts::showPauseScreen(on);
    }
}

void toggleFastForward() {
    Universe& universe = Universe::instance();
    // Any speed other than 4 goes to 4, and 4 goes to 1. From 2, the first call gives 4 and the
    // second gives 1, so the earlier speed is not restored. Comparing floats with == works because
    // 4 is exact and is the very value set here.
    if (Recorder::isPlayingBack())
        universe.setSpeedMultiple(universe.getSpeedMultiple() == kFastForwardMultiple ? 1.0f : kFastForwardMultiple);
}

// Sound

void toggleMusic() {
    // Needs no state of its own, since the present setting is read back from the manager. The same
    // holds for speech below.
    if (SoundManager* sound = SoundManager::instance())
        sound->setMusicEnabled(!sound->isMusicEnabled());
}

void toggleSpeech() {
    if (SoundManager* sound = SoundManager::instance())
        sound->setSpeechEnabled(!sound->isSpeechEnabled());
}

// The tables

void addConstants(LuaLibrary& lib) {
    lib.constant("gr_skirmish", SkirmishKind);
    lib.constant("gr_campaign", CampaignKind);
    lib.constant("gr_multiplayer", MultiplayerKind);
    // All three bits together, 1 | 2 | 4 = 7.
    lib.constant("gr_all", SkirmishKind | CampaignKind | MultiplayerKind);
    // The position in the list decides the value: TO_SphereModifiers is 1, TO_DistantTOs is 4, and
    // TO_RallyPointsAll, the twelfth, is 2048. A name inserted in the middle would shift the bits
    // of all those after it.
    for (std::size_t bit = 0; bit < std::size(kOverlaySettings); ++bit)
        lib.constant(kOverlaySettings[bit], 1u << bit);
    // These are plain indices, from 0 for PS_Up to 5 for PS_ModDown, not bits, so scripts must not
    // add them together.
    for (std::size_t key = 0; key < std::size(kPanKeys); ++key)
        lib.constant(kPanKeys[key], key);
}

// The string given to bind is the name scripts use, so the C++ functions here can be renamed
// freely but the strings cannot. The refusals described in the help texts are carried out inside
// the bound functions, and the two must be changed together.
void bindRulesAndCheats(LuaLibrary& lib) {
    lib.bind("Vorn_Reload", &reloadMissionScript)
        .does("Loads the mission's script again from its file; not in a multiplayer game, nor while a game is recorded "
              "or played back.");
    lib.bind("Vorn_ReloadFile", &runInMissionScript)
        .does("Runs the script file of the game's data in the mission's script; a path outside the data is refused, "
              "and nothing happens in a multiplayer game, nor while a game is recorded or played back.");
    lib.bind("gamemisc_dumprules", &dumpRules).does("Writes the names of the running rules to the log.");
    lib.bind("rulesProfiler", &RuleProfiler::setEnabled).does("Measures how long each rule takes, or stops.");
    lib.bind("rulesProfilerToggle", &toggleRuleProfiler)
        .does("Starts measuring how long each rule takes if it is stopped, else stops.");
    lib.bind("stateBlockMeasure", &measureStateChangesOfNextFrame)
        .does("Counts the drawing state changes of the next whole frame and writes them to a file among the logs.");

    lib.bind("win", [] { setGameResult(true); })
        .does("Sets the game as won, for when it ends; not while a game is recorded or played back.");
    lib.bind("lose", [] { setGameResult(false); })
        .does("Sets the game as lost, for when it ends; not while a game is recorded or played back.");
    lib.bind("winLose", &setWinLoseOff)
        .does("With true, a game that has been decided plays on; with false, it ends again; not while a game is "
              "recorded or played back.");
    // The same as setHealth(1), gate and refusal included.
    lib.bind("heal", [] { setSelectionHealth(1.0f); })
        .does(
            "Gives the selected objects their full health; not in a multiplayer game, nor while a game is recorded or "
            "played back.");
    lib.bind("setHealth", &setSelectionHealth)
        .does("Sets the selected objects' health to that fraction of their full health; not in a multiplayer game, nor "
              "while a game is recorded or played back.");
    lib.bind("unlock", &unlockEverything)
        .does("Makes every ship and research item available, or not; not in a multiplayer game, nor while a game is "
              "recorded or played back.");
    lib.bind("ToggleGodMode", &toggleGodMode)
        .does("Switches the cheat that keeps the player's ships from harm; not in a multiplayer game, nor while a game "
              "is recorded or played back.");
    lib.bind("DestroySelectedAI", &destroyComputerShipsInView)
        .does("Destroys every ship on the screen that a computer player owns; not in a multiplayer game, nor while a "
              "game is recorded or played back.");
    lib.bind("LocalPlayerToCpu", &giveLocalPlayerToCpu)
        .does("Hands this machine's player to a computer player, clearing the interface if asked; not in a multiplayer "
              "game.");

    // Bound directly and not through forwardTo(), so that the script receives the answer. The key
    // is checked by Pebble, not here.
    lib.bind("Enable_Pebble_Distribution", &Pebble::enableDistribution)
        .does("Lets Pebble_Distribute work, if the key is the right one; whether it is on.");
    lib.bind("Pebble_Distribute", &distributePebbles)
        .does("Spells a word with the level's first pebbles, if it has enough; not while a game is recorded or played "
              "back.");
}

// None of these functions asks the Recorder, since what they do is sent as orders or requests and
// not applied on the spot. SCRIPT_FUNCTION takes the script's name from the C++ identifier,
// whereas "pause" has a name of its own because it is a lambda.
void bindOrders(LuaLibrary& lib) {
    lib.bind(SCRIPT_FUNCTION(proposeAlliance, "playerName")).does("Asks the player of that name for an alliance.");
    lib.bind(SCRIPT_FUNCTION(setAlliance, "player, otherPlayer"))
        .does("Orders an alliance between the two players; a machine in a multiplayer game speaks for its own player "
              "only.");
    lib.bind(SCRIPT_FUNCTION(breakAlliance, "player, otherPlayer"))
        .does("Orders the first player to leave the alliance with the other; a machine in a multiplayer game speaks "
              "for its own player only.");
    lib.bind(SCRIPT_FUNCTION(sharedVision, "player, otherPlayer, on"))
        .does("Orders the first player to share its sensors' view with the other, or stop; a machine in a multiplayer "
              "game speaks for its own player only.");
    // The order carries the local player's index, so a script cannot pause in another player's
    // name.
    lib.bind("pause", [](bool on) { sendPauseOrder(on, localPlayer()); })
        .does("Orders the game paused or running again.");
    lib.bind(SCRIPT_FUNCTION(formStrikeGroup, "formation"))
        .does("Orders the selected squadrons into a strike group of that formation.");
    lib.bind(SCRIPT_FUNCTION(leaveStrikeGroup, "")).does("Orders the selected squadrons out of their strike groups.");
}

void bindInterface(LuaLibrary& lib) {
    lib.bind("SelectBuildFacility", &MenuShortcuts::selectBuildFacility)
        .does("Shows the family, or \"All\", in the research menu if it is open, or else in the build menu, which it "
              "opens.");
    lib.bind("SendBuildOrder", &MenuShortcuts::orderListedItem)
        .does("Orders the item at that place, from 0, of the family shown in the build or research menu.");
    lib.bind("SendCancelShipOrder", &MenuShortcuts::cancelShip)
        .does("Cancels the ship being built by the selected builder.");
    lib.bind("SendCancelSubSystemOrder", &MenuShortcuts::cancelSubSystem)
        .does("Cancels the module being built by the selected builder.");
    lib.bind("SendPauseShipOrder", &MenuShortcuts::pauseShips)
        .does("Pauses the ships being built by the selected builder, or lets them go on.");
    lib.bind("SendPauseSubSystemOrder", &MenuShortcuts::pauseSubSystems)
        .does("Pauses the modules being built by the selected builder, or lets them go on.");
    // The id of the last pick lives in a shared_ptr held by the lambda. It therefore lasts from
    // one call to the next, and copies of the function share it instead of each starting from 0.
    lib.bind("SelectNextIdleHarvester", [last = std::make_shared<std::uint32_t>(0)] { selectNextIdleHarvester(*last); })
        .does(
            "Selects the next collector of this machine's player that has nothing to do, and turns the camera to it.");
    lib.bind("ClearSelectedFromControlGroups", [] { leaveControlGroups(selectedSobs()); })
        .does("Takes the selected ships out of every control group.");
    // Differs from the function above only in its objects, but these come from the Universe, so a
    // game must exist when it is called.
    lib.bind("ClearAllControlGroups",
             [] { leaveControlGroups(Universe::instance().getLocalPlayer()->getOwnedShips()); })
        .does("Takes every ship of this machine's player out of every control group.");
    lib.bind("UI_ToggleScreenGameRubrick", &toggleScreenInGameKinds)
        .does("Shows or hides the screen, unless the blocking screen is shown, in the kinds of game given by the gr_ "
              "constants.");
    lib.bind("Camera_PanCmd", &setPanKey)
        .does("Starts or stops the camera panning the way of the PS_ constant, as its key does.");
    // Replaces the whole set: passing TO_Friendly alone, which is 8, turns everything else off.
    lib.bind("SetTOSettings", &TacticalOverlay::setSettings)
        .does("Sets what the tactical overlay shows, by the TO_ constants added together.");
    // Clears only the given bits: from 13, which is 1 + 4 + 8, clearing 4 leaves 9. Bits that are
    // off already stay off.
    lib.bind("ClearTOSettings",
             [](std::uint32_t bits) { TacticalOverlay::setSettings(TacticalOverlay::getSettings() & ~bits); })
        .does("Turns off what the TO_ constants added together stand for in the tactical overlay.");
    lib.bind("persistentFeedback", &setPersistentFeedback)
        .does("Shows the feedback of the ships' orders all the time, or only on the mouse.");

    // Going through forwardTo(), this does nothing while there is no Recorder, whereas the two
    // playback functions below test for themselves that a recording is playing.
    lib.bind("RecorderSwitchPlayer", forwardTo(&Recorder::requestPlayerSwitch))
        .does("Watches a recording through the eyes of the next player.");
    lib.bind("RecorderPauseUniverse", &pausePlayback).does("Pauses a recording that is playing, or lets it go on.");
    lib.bind("RecorderFastForwardToggle", &toggleFastForward)
        .does("Plays a recording four times as fast, or at its speed again.");

    lib.bind("Sound_Reload", forwardTo(&SoundManager::reload)).does("Loads the sounds again from the data.");
    lib.bind("Sound_ToggleMusic", &toggleMusic).does("Turns the music off or on.");
    lib.bind("Sound_ToggleSpeech", &toggleSpeech).does("Turns the speech off or on.");
}

// Settings that belong to a manager go through forwardTo() and are lost without a word if it does
// not exist yet. Those bound to plain functions take no such detour.
void bindDetail(LuaLibrary& lib) {
    lib.bind("LOD_SetEnabled", forwardTo(&DetailScaler::setEnabled))
        .does("Lets the game draw less detail to keep its frame rate, or stops it.");
    lib.bind("LOD_SetDesiredFPS", forwardTo(&DetailScaler::setDesiredFPS))
        .does("Sets the frame rate that the detail is lowered to keep; at 5 or less nothing is lowered.");
    lib.bind("LOD_SetAllowGoblins", forwardTo(&DetailScaler::setAllowGoblins))
        .does("Lets the detail scaler turn the small detail meshes off, or stops it.");
    lib.bind("LODFX_ForceFull", forwardTo(&FxLodManager::setForceFull))
        .does("Draws every effect at full detail, or lets their detail fall with distance again.");
    lib.bind("toggleGoblins", [](bool on) { objectToggleGoblins(on); })
        .does("Draws the ships' small detail meshes, or leaves them out.");
    lib.bind("setGoblinTol", &objectGoblinTol)
        .does("Sets how near a ship must be for its small detail meshes to be drawn.");
    lib.bind("setDetailLevel", &objectDetailLevel).does("Sets the level of detail that objects are drawn at.");
    lib.bind("setMinLOD", &objectMinLOD).does("Sets the lowest level of detail that objects are drawn at.");
    lib.bind("goblinAlphaInterp", &SobStatic::setGoblinFading)
        .does("Fades the small detail meshes in and out with distance, or shows them whole.");
    lib.bind("toggleNavLights", &NavLightManager::setEnabled)
        .does("Draws the ships' navigation lights, or leaves them out.");
    lib.bind("maxActiveLights", forwardTo(&LightManager::setMaxActiveLights))
        .does("Sets how many lights may shine on an object at once.");
    // Bound directly because the script gets the former state back, which forwardTo() would drop.
    lib.bind("toggleEngineBurns", &setEngineBurnsDrawn)
        .does("Draws the engines' burns, or leaves them out; returns what it was before.");
    lib.bind("cameraCollision", forwardTo(&CameraCommand::setCollision))
        .does("Keeps the camera from passing through objects, or lets it.");
}

void bindDiagnostics(LuaLibrary& lib) {
    lib.bind("showNISDebug", forwardTo(&MainUI::setNISDebugShown))
        .does("Shows the cinematics' debug display, or hides it.");
    lib.bind("ShowShipAvoidance", &showShipAvoidance).does("Draws how ships steer round each other, or stops.");
    lib.bind("ShowFormationAvoidance", &showFormationAvoidance)
        .does("Draws how formations steer round each other, or stops.");
    lib.bind("ShowAsteroidAvoidance", &showAsteroidAvoidance).does("Draws how ships steer round asteroids, or stops.");
    lib.bind("statMon", forwardTo(&MainUI::setStatMonitorShown)).does("Shows the statistics monitor, or hides it.");
    lib.bind("statMonLog", &StepProfile::setLogging)
        .does("Writes a line to the log ProfileTimings.csv at every step, or stops and closes it.");
    lib.bind("StatMonProfiling", &StepProfile::setProfiling)
        .does("Measures how long each part of a step takes, or stops.");
    lib.bind("Create360Screenshots", &startScreen360)
        .does("Takes a series of screenshots while the camera turns once round its target.");
    // Accepts its argument and ignores it, so a script that calls this name carries on instead of
    // failing on a missing function.
    lib.bind("debugRegionMode", [](bool) {}).does("Does nothing.");
    lib.bind("setOutOfSync", forwardTo(&SyncChecker::setOutOfSyncFrame))
        .does("For testing: this machine goes its own way at that frame.");
    // Returns a value, so it cannot use forwardTo(). It has no null test either, and so a
    // SyncChecker must exist when it is called.
    lib.bind("getSyncCheckingLevel", [] { return SyncChecker::instance()->getLevel(); })
        .does("How closely the machines of a game check that they agree.");
    lib.bind("reloadFlightManeuvers", [] { FlightManeuverManager::instance().reload(); })
        .does("Loads the flight manoeuvres again from the data.");
    lib.bind("ReloadEffectEvents", &SobStatic::reloadAllEvents)
        .does("Loads the effect events of every object type again from the data.");
}

}  // namespace

// Every step adds to the same library object and reads nothing back from it. A new binding belongs
// in the function for its subject, and a new subject needs a call here or its functions never
// reach the scripts.
LuaLibrary makeLuaGameMiscLib() {
    LuaLibrary lib("luagamemisc");
    addConstants(lib);
    bindRulesAndCheats(lib);
    bindOrders(lib);
    bindInterface(lib);
    bindDetail(lib);
    bindDiagnostics(lib);
    return lib;
}
