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

constexpr float kFastForwardMultiple = 4.0f;

bool cheatsAllowed() {
    return !GameSettings::i()->isMultiplayer();
}

int localPlayer() {
    return GameSettings::i()->getLocalPlayerIndex();
}

/// A script function that calls a member of a manager, and does nothing while there is none.
template <class Manager, class Result, class... Args>
auto forwardTo(Result (Manager::*member)(Args...)) {
    return [member](Args... arguments) {
        if (Manager* manager = Manager::instance())
            (manager->*member)(arguments...);
    };
}

Selection selectedSobs() {
    return UISelection::instance() ? UISelection::instance()->getSelected() : Selection();
}

// The mission script

void reloadMissionScript() {
    if (Vorn::i() && cheatsAllowed())
        Vorn::i()->reload();
}

void runInMissionScript(std::string_view path) {
    if (Vorn::i() && cheatsAllowed() && mayOpenDataScriptPath("Vorn_ReloadFile", path))
        Vorn::i()->reloadFile(path);
}

void dumpRules() {
    if (!Vorn::i())
        return;
    dbTracef("Dumping all running lua rules");
    for (const std::string& name : Vorn::i()->getRules().getNames())
        dbTracef("%s", name.c_str());
}

// Cheats

void setSelectionHealth(float fraction) {
    if (cheatsAllowed())
        for (Sob* sob : selectedSobs().snapshot())
            sob->setHealth(sob->getMaxHealth() * fraction);
}

void unlockEverything(bool on) {
    if (cheatsAllowed())
        DependencyData::setEverythingUnlocked(on);
}

void toggleGodMode() {
    if (cheatsAllowed())
        gGodFlag = !gGodFlag;
}

void destroyComputerShipsInView() {
    if (!cheatsAllowed())
        return;
    for (const auto& [name, group] : Universe::instance().getSOBGroupManager().getGroups())
        for (Ship* ship : shipsOf(*group))
            if (!ship->isCulled() && GameSettings::i()->getPlayerType(ship->getOwnerIndex()) != PlayerType::Human)
                ship->applyDamage(ship->getHealth());
}

void giveLocalPlayerToCpu(bool clearInterface) {
    if (!cheatsAllowed())
        return;
    if (MainUI* ui = MainUI::instance(); ui && clearInterface) {
        ui->setAllCommandModesEnabled(false);
        ui->setOverlaysVisible(false);
    }
    GameHost::i()->giveLocalPlayerToCpu();
}

// Orders

void proposeAlliance(std::string_view playerName) {
    const std::u16string name = Localizer::ConvertLocIDToLocalized(playerName);
    for (int slot = 0; slot < GameSettings::i()->getPlayerCount(); ++slot)
        if (GameSettings::i()->getPlayerInfo(slot)->name == name)
            return AllianceManager::requestAlliance(slot);
}

/// In multiplayer a machine speaks for its own player alone.
void sendInNameOf(int player, AllianceOrderKind kind, int otherPlayer) {
    if (isPlayerIndex(player) && isPlayerIndex(otherPlayer) && (cheatsAllowed() || player == localPlayer()))
        sendAllianceOrder(kind, player, otherPlayer);
}

void setAlliance(int a, int b) {
    sendInNameOf(a, AllianceOrderKind::Form, b);
    sendInNameOf(b, AllianceOrderKind::Form, a);
}

void breakAlliance(int a, int b) {
    sendInNameOf(a, AllianceOrderKind::Break, b);
}

void sharedVision(int a, int b, bool on) {
    sendInNameOf(a, on ? AllianceOrderKind::ShareVision : AllianceOrderKind::StopSharingVision, b);
}

SquadronList selectedSquadrons() {
    SquadronList squadrons;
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
    const Ship* ship = sob->asShip();
    const Squadron* squadron = ship ? ship->getSquadron() : nullptr;
    return squadron && ship->canDoAbility(AB_Harvest) &&
           (squadron->isDoing(CommandType::Idle) || squadron->isDoing(CommandType::Parade));
}

/// `last` is the id of the one that was picked before, or 0.
void selectNextIdleHarvester(std::uint32_t& last) {
    Selection idle(Selection::Untracked);
    Universe::instance().getLocalPlayer()->getOwnedShips().copyIf(isIdleHarvester, idle);
    if (idle.empty())
        return;
    const auto previous = std::ranges::find(idle, last, [](const Sob* sob) { return sob->getSobID().getId(); });
    Sob* pick = idle.front();
    if (last != 0 && previous == idle.end())
        pick = idle.back();
    else if (last != 0 && previous + 1 != idle.end())
        pick = previous[1];
    last = pick->getSobID().getId();

    Selection picked;
    picked.add(pick);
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
    switch (GameSettings::i()->getGameRubric()) {
    case GameRubric::Skirmish: return SkirmishKind;
    case GameRubric::Campaign: return CampaignKind;
    case GameRubric::Multiplayer: return MultiplayerKind;
    default: return 0;
    }
}

void toggleScreenInGameKinds(std::string_view blocker, std::string_view screen, int /*ignored*/, int kinds) {
    if ((kinds & currentGameKind()) != 0)
        MenuShortcuts::toggleScreenUnless(blocker, screen);
}

void setPanKey(int down, int key) {
    if (CameraSettings* settings = CameraSettings::instance())
        settings->setPanKey(key, down != 0);
}

void setPersistentFeedback(bool on) {
    if (MainUI* ui = MainUI::instance())
        ui->runKeyCommand(MainUICommand::OrderFeedback, on);
}

// Playback

void pausePlayback(bool on) {
    if (Recorder::isPlayingBack()) {
        Universe::instance().setPaused(on);
        MenuShortcuts::showPauseScreen(on);
    }
}

void toggleFastForward() {
    Universe& universe = Universe::instance();
    if (Recorder::isPlayingBack())
        universe.setSpeedMultiple(universe.getSpeedMultiple() == kFastForwardMultiple ? 1.0f : kFastForwardMultiple);
}

// Sound

void toggleMusic() {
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
    lib.constant("gr_all", SkirmishKind | CampaignKind | MultiplayerKind);
    for (std::size_t bit = 0; bit < std::size(kOverlaySettings); ++bit)
        lib.constant(kOverlaySettings[bit], 1u << bit);
    for (std::size_t key = 0; key < std::size(kPanKeys); ++key)
        lib.constant(kPanKeys[key], key);
}

void bindRulesAndCheats(LuaLibrary& lib) {
    lib.bind("Vorn_Reload", &reloadMissionScript);
    lib.bind("Vorn_ReloadFile", &runInMissionScript);
    lib.bind("gamemisc_dumprules", &dumpRules);
    lib.bind("rulesProfiler", &RuleProfiler::setEnabled);
    lib.bind("rulesProfilerToggle", &toggleRuleProfiler);
    lib.bind("stateBlockMeasure", &measureStateChangesOfNextFrame);

    lib.bind("win", [] { GameHost::i()->setGameOverResult(true); });
    lib.bind("lose", [] { GameHost::i()->setGameOverResult(false); });
    lib.bind("winLose", [](bool off) { GameHost::i()->setWinLoseEnabled(!off); });
    lib.bind("heal", [] { setSelectionHealth(1.0f); });
    lib.bind("setHealth", &setSelectionHealth);
    lib.bind("unlock", &unlockEverything);
    lib.bind("ToggleGodMode", &toggleGodMode);
    lib.bind("DestroySelectedAI", &destroyComputerShipsInView);
    lib.bind("LocalPlayerToCpu", &giveLocalPlayerToCpu);

    lib.bind("Enable_Pebble_Distribution", &Pebble::enableDistribution);
    lib.bind("Pebble_Distribute", &Pebble::distribute);
}

void bindOrders(LuaLibrary& lib) {
    lib.bind(SCRIPT_FUNCTION(proposeAlliance, "playerName"));
    lib.bind(SCRIPT_FUNCTION(setAlliance, "player, otherPlayer"));
    lib.bind(SCRIPT_FUNCTION(breakAlliance, "player, otherPlayer"));
    lib.bind(SCRIPT_FUNCTION(sharedVision, "player, otherPlayer, on"));
    lib.bind("pause", [](bool on) { sendPauseOrder(on, localPlayer()); });
    lib.bind(SCRIPT_FUNCTION(formStrikeGroup, "formation"));
    lib.bind(SCRIPT_FUNCTION(leaveStrikeGroup, ""));
}

void bindInterface(LuaLibrary& lib) {
    lib.bind("SelectBuildFacility", &MenuShortcuts::selectBuildFacility);
    lib.bind("SendBuildOrder", &MenuShortcuts::orderListedItem);
    lib.bind("SendCancelShipOrder", &MenuShortcuts::cancelShip);
    lib.bind("SendCancelSubSystemOrder", &MenuShortcuts::cancelSubSystem);
    lib.bind("SendPauseShipOrder", &MenuShortcuts::pauseShips);
    lib.bind("SendPauseSubSystemOrder", &MenuShortcuts::pauseSubSystems);
    lib.bind("SelectNextIdleHarvester",
             [last = std::make_shared<std::uint32_t>(0)] { selectNextIdleHarvester(*last); });
    lib.bind("ClearSelectedFromControlGroups", [] { leaveControlGroups(selectedSobs()); });
    lib.bind("ClearAllControlGroups",
             [] { leaveControlGroups(Universe::instance().getLocalPlayer()->getOwnedShips()); });
    lib.bind("UI_ToggleScreenGameRubrick", &toggleScreenInGameKinds);
    lib.bind("Camera_PanCmd", &setPanKey);
    lib.bind("SetTOSettings", &TacticalOverlay::setSettings);
    lib.bind("ClearTOSettings",
             [](std::uint32_t bits) { TacticalOverlay::setSettings(TacticalOverlay::getSettings() & ~bits); });
    lib.bind("persistentFeedback", &setPersistentFeedback);

    lib.bind("RecorderSwitchPlayer", forwardTo(&Recorder::requestPlayerSwitch));
    lib.bind("RecorderPauseUniverse", &pausePlayback);
    lib.bind("RecorderFastForwardToggle", &toggleFastForward);

    lib.bind("Sound_Reload", forwardTo(&SoundManager::reload));
    lib.bind("Sound_ToggleMusic", &toggleMusic);
    lib.bind("Sound_ToggleSpeech", &toggleSpeech);
}

void bindDetail(LuaLibrary& lib) {
    lib.bind("LOD_SetEnabled", forwardTo(&DetailScaler::setEnabled));
    lib.bind("LOD_SetDesiredFPS", forwardTo(&DetailScaler::setDesiredFPS));
    lib.bind("LOD_SetAllowGoblins", forwardTo(&DetailScaler::setAllowGoblins));
    lib.bind("LODFX_ForceFull", forwardTo(&FxLodManager::setForceFull));
    lib.bind("toggleGoblins", [](bool on) { objectToggleGoblins(on); });
    lib.bind("setGoblinTol", &objectGoblinTol);
    lib.bind("setDetailLevel", &objectDetailLevel);
    lib.bind("setMinLOD", &objectMinLOD);
    lib.bind("goblinAlphaInterp", &SobStatic::setGoblinFading);
    lib.bind("toggleNavLights", &NavLightManager::setEnabled);
    lib.bind("maxActiveLights", forwardTo(&LightManager::setMaxActiveLights));
    lib.bind("toggleEngineBurns", &setEngineBurnsDrawn);
    lib.bind("cameraCollision", forwardTo(&CameraCommand::setCollision));
}

void bindDiagnostics(LuaLibrary& lib) {
    lib.bind("showNISDebug", forwardTo(&MainUI::setNISDebugShown));
    lib.bind("ShowShipAvoidance", &showShipAvoidance);
    lib.bind("ShowFormationAvoidance", &showFormationAvoidance);
    lib.bind("ShowAsteroidAvoidance", &showAsteroidAvoidance);
    lib.bind("statMon", forwardTo(&MainUI::setStatMonitorShown));
    lib.bind("statMonLog", &StepProfile::setLogging);
    lib.bind("StatMonProfiling", &StepProfile::setProfiling);
    lib.bind("Create360Screenshots", &startScreen360);
    lib.bind("debugRegionMode", [](bool) {});
    lib.bind("setOutOfSync", forwardTo(&SyncChecker::setOutOfSyncFrame));
    lib.bind("getSyncCheckingLevel", [] { return SyncChecker::instance()->getLevel(); });
    lib.bind("reloadFlightManeuvers", [] { FlightManeuverManager::instance().reload(); });
    lib.bind("ReloadEffectEvents", &SobStatic::reloadAllEvents);
}

}  // namespace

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
