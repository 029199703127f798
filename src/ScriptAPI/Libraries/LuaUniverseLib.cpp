#include "ScriptAPI/Libraries/LuaUniverseLib.h"

#include "MainUI/EventPointerManager.h"
#include "MainUI/MainUI.h"
#include "MainUI/MainUICommand.h"
#include "MainUI/PiePlate.h"
#include "Rules/AllianceManager.h"
#include "Rules/Player.h"
#include "Rules/ReactiveFleet.h"
#include "Rules/Subsystems/SubSystem.h"
#include "ScriptAPI/ScriptLookup.h"
#include "ScriptAPI/ScriptTrace.h"
#include "ScriptAPI/Vorn.h"
#include "Scriptory/LuaLibrary.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/GameRandomStreams.h"
#include "Sim/SOBGroup.h"
#include "Sim/SensorVisibility.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/SobFactory.h"
#include "Sim/Task/TimerMap.h"
#include "Sim/Universe.h"
#include "Sim/VkrIdentify.h"
#include "Sob/Environment/NebulaGroupManager.h"
#include "Sob/Volume.h"
#include "Squadron/Squadron.h"

namespace {

Universe& universe() {
    return Universe::instance();
}

// Time and speed

void Universe_SlowDown(float ratio, float seconds) {
    if (!GameSettings::i()->isMultiplayer())
        universe().setPauseWithSpeed(ratio, seconds);
}

void Universe_Pause(bool pause, float seconds) {
    Universe_SlowDown(pause ? 0.0f : 1.0f, seconds);
}

void Universe_EnableSkip(bool on) {
    universe().setCanSkip(on);
    universe().setSkipping(false);
    if (MainUI* ui = MainUI::instance())
        ui->isFadeClear();  // asking starts the fade back
}

std::uint32_t Wait_Start(float seconds) {
    return TimerMap::instance()->startTimer(seconds);
}

bool Wait_End(std::uint32_t timer) {
    return TimerMap::instance()->isExpired(timer);
}

// What the player is allowed to do

void Universe_Fade(float level, float seconds) {
    if (MainUI* ui = MainUI::instance())
        ui->fade(level, seconds);
}

void Universe_AllowPlayerOrders(bool on) {
    if (MainUI* ui = MainUI::instance()) {
        ui->setPanningAllowed(on);
        ui->setSelectAllowed(on);
        ui->setMouseOverEnabled(on);
        ui->blockOrders(!on);
        ui->setAllCommandsEnabled(on);
    }
}

void Universe_AllowClicks(bool on) {
    if (MainUI* ui = MainUI::instance()) {
        ui->setClicksAllowed(on);
        ui->setAllCommandModesEnabled(on);
    }
}

void Universe_AllowSelect(bool on) {
    if (MainUI* ui = MainUI::instance()) {
        ui->setSelectAllowed(on);
        for (const MainUICommand command :
             {MainUICommand::SelectGroup, MainUICommand::SetSelection, MainUICommand::SelectAllVisible})
            ui->setCommandEnabled(command, on);
    }
}

void Universe_EnableCmd(bool on, int number) {
    if (number < 0 || number >= MainUICommandCount)
        return Caller().trace("no such command (%d)", number);
    const auto command = static_cast<MainUICommand>(number);
    if (command == MainUICommand::Cancel)
        return Caller().trace("Cannot disable CancelCommand");
    if (MainUI* ui = MainUI::instance())
        ui->setCommandEnabled(command, on);
}

bool Universe_IsPiePlateActive() {
    return PiePlate::instance() && PiePlate::instance()->isActive();
}

float Universe_GetCurrentMoveHeight() {
    return PiePlate::instance() ? PiePlate::instance()->getMoveHeight() : 0.0f;
}

bool Universe_MoveRestrictToVolume(bool on, const char* volumeName) {
    const Volume* volume = findSolidVolume(volumeName, "Universe_LockXZ");
    if (!volume || !PiePlate::instance())
        return false;
    PiePlate::instance()->lockXZ(on, volume->getPosition());
    return true;
}

// The world

vector3 Universe_ClipToWorldBounds(vector3 point) {
    universe().clipToWorldBounds(point);
    return point;
}

void Universe_SetAvoidance(bool on) {
    universe().setAvoidanceEnabled(on);
}

void Volume_AddSphere(const char* name, const vector3& centre, float radius) {
    SobFactory::add(std::make_unique<Sphere>(name, centre, radius));
}

void Volume_AddCube(const char* name, const vector3& centre, float size) {
    const float half = size * 0.5f;
    SobFactory::add(std::make_unique<AxisAlignBox>(name, centre.x - half, centre.x + half, centre.y - half,
                                                   centre.y + half, centre.z - half, centre.z + half));
}

bool Volume_Delete(const char* name) {
    Volume* volume = Vorn::findVolumeByName(name);
    if (volume)
        volume->kill(KillReason::Unspecified);
    return volume != nullptr;
}

void Universe_NebulaDelete(const char* name, float seconds) {
    if (NebulaGroup* nebula = NebulaGroupManager::instance().findGroup(name))
        nebula->startFade(seconds);
    else
        ScriptTrace("Universe_FadeNebula: could not find nebula (%s)", name);
}

void FOW_ForceUpdate() {
    SensorVisibility::requestUpdateAll();
    SensorVisibility::update(true);
}

void Preload_Ship(const char* shipType) {
    ShipStatic::find(shipType);
}

void SetStartFleetSuffix(const char* suffix) {
    GameSettings::i()->setStartFleetSuffix(suffix);
}

// Alliances

bool checkPlayers(int a, int b, const char* function) {
    if (isPlayerIndex(a) && isPlayerIndex(b))
        return true;
    ScriptTrace("\n%s: Invalid player id, player0:%d, player1:%d", function, a, b);
    return false;
}

bool AreAllied(int a, int b) {
    return checkPlayers(a, b, __func__) && AllianceManager::areAllied(a, b);
}

// An offer, until the other player has made one too.
void SetAlliance(int a, int b) {
    if (checkPlayers(a, b, __func__))
        AllianceManager::instance().formAlliance(a, b);
}

void BreakAlliance(int a, int b) {
    AllianceManager::instance().breakAlliance(a, b);
}

// Random numbers, the same on every machine

float RandomRange(float min, float max) {
    return gameRandom().m_randyLua.getFloat(min, max);
}

std::uint32_t RandomIntMax(std::uint32_t limit) {
    const std::uint32_t value = gameRandom().m_randyLua.next();
    return limit > 0 ? value % limit : 0;
}

// Event pointers

constexpr std::uint32_t kNoPointer = 0;

std::uint32_t addPointer(const Sob* sob, std::uint32_t rgb, float radius, Caller caller = {}) {
    if (radius < 0.0f) {
        caller.trace("invalid radius (%d)", toInt<int>(radius));
        radius = 0.0f;
    }
    const auto channel = [rgb](int shift) { return static_cast<std::uint8_t>(rgb >> shift) / 255.0f; };
    EventPointerManager* pointers = universe().getEventPointerManager();
    return sob && pointers ? pointers->add(sob->getSobID(), {channel(16), channel(8), channel(0), 1.0f}, radius)
                           : kNoPointer;
}

std::uint32_t EventPointer_AddVolume(const char* name, std::uint32_t colour, float radius) {
    const Volume* volume = findVolume(name);
    return volume ? addPointer(volume, colour, radius) : kNoPointer;
}

std::uint32_t EventPointer_AddSobGroup(const char* name, std::uint32_t colour, float radius) {
    const SOBGroup* group = findGroup(name);
    if (!group)
        return kNoPointer;
    if (const Squadron* first = group->getSquadron(0))
        return addPointer(first->getLeadShip(), colour, radius);
    Caller().trace("sobgroup is empty (%s)", name);
    return kNoPointer;
}

std::uint32_t EventPointer_AddSubSystemFromSobGroup(const char* type, const char* name, std::uint32_t colour,
                                                    float radius) {
    const SOBGroup* group = findGroup(name);
    if (!group)
        return kNoPointer;
    const VkrIdentify::Id id = VkrIdentify::getSobId(type);
    for (const Ship* ship : shipsOf(*group))
        for (const SubSystem* subSystem : ship->getSubSystems())
            if (subSystem->getStaticInfoId() == id || subSystem->getSubSystemStatic().typeString == type)
                return addPointer(subSystem, colour, radius);
    Caller().trace("could not find subsystem (%s) on sobgroup (%s)", type, name);
    return kNoPointer;
}

void EventPointer_Remove(std::uint32_t pointer) {
    if (EventPointerManager* pointers = universe().getEventPointerManager())
        pointers->remove(pointer);
}

// Hyperspace

void Hyperspace_SetStateForPlayer(int index, bool on) {
    if (Player* player = universe().getPlayer(index))
        player->setCanHyperspace(on);
}

void Hyperspace_SetStateForVolume(const char* name, bool on) {
    if (Volume* volume = findSolidVolume(name))
        volume->setHyperspaceState(on);
}

}  // namespace

LuaLibrary makeLuaUniverseLib() {
    LuaLibrary lib("luauniverse");
    for (int command = 0; command < MainUICommandCount; ++command)
        lib.constant(MainUICommandNames[command], command);

    lib.bind("Universe_GameTime", [] { return universe().getTotalTime(); });
    lib.bind("Universe_CurrentPlayer", [] { return GameSettings::i()->getLocalPlayerIndex(); });
    lib.bind("Universe_PlayerCount", [] { return universe().getPlayerCount(); });
    lib.bind(SCRIPT_FUNCTION(Universe_Pause, "pause, seconds"));
    lib.bind(SCRIPT_FUNCTION(Universe_SlowDown, "ratio, seconds"));
    lib.bind(SCRIPT_FUNCTION(Universe_EnableSkip, "on"));
    lib.bind(SCRIPT_FUNCTION(Wait_Start, "seconds"));
    lib.bind(SCRIPT_FUNCTION(Wait_End, "timer"));

    lib.bind(SCRIPT_FUNCTION(Universe_Fade, "level, seconds"));
    lib.bind(SCRIPT_FUNCTION(Universe_AllowPlayerOrders, "on"));
    lib.bind(SCRIPT_FUNCTION(Universe_AllowClicks, "on"));
    lib.bind(SCRIPT_FUNCTION(Universe_AllowSelect, "on"));
    lib.bind(SCRIPT_FUNCTION(Universe_EnableCmd, "on, command"));
    lib.bind(SCRIPT_FUNCTION(Universe_IsPiePlateActive, ""));
    lib.bind(SCRIPT_FUNCTION(Universe_GetCurrentMoveHeight, ""));
    lib.bind(SCRIPT_FUNCTION(Universe_MoveRestrictToVolume, "on, volume"));

    lib.bind("Universe_GetWorldBounds", [] { return universe().getWorldBoundsInner(); });
    lib.bind(SCRIPT_FUNCTION(Universe_ClipToWorldBounds, "point"));
    lib.bind(SCRIPT_FUNCTION(Universe_SetAvoidance, "on"));
    lib.bind(SCRIPT_FUNCTION(Volume_AddSphere, "name, centre, radius"));
    lib.bind(SCRIPT_FUNCTION(Volume_AddCube, "name, centre, size"));
    lib.bind(SCRIPT_FUNCTION(Volume_Delete, "name"));
    lib.bind(SCRIPT_FUNCTION(Universe_NebulaDelete, "nebula, seconds"));
    lib.bind(SCRIPT_FUNCTION(FOW_ForceUpdate, ""));
    lib.bind(SCRIPT_FUNCTION(Preload_Ship, "shipType"));
    lib.bind(SCRIPT_FUNCTION(SetStartFleetSuffix, "suffix"));

    lib.bind(SCRIPT_FUNCTION(AreAllied, "player, otherPlayer"));
    lib.bind(SCRIPT_FUNCTION(SetAlliance, "player, otherPlayer"));
    lib.bind(SCRIPT_FUNCTION(BreakAlliance, "player, otherPlayer"));

    lib.bind(SCRIPT_FUNCTION(RandomRange, "min, max"));
    lib.bind(SCRIPT_FUNCTION(RandomIntMax, "limit"));

    lib.bind("GetResearchId", &VkrIdentify::getResearchId);
    lib.bind("GetShipId", &VkrIdentify::getSobId);
    lib.bind("GetSubSystemId", &VkrIdentify::getSobId);

    lib.bind("GetReactiveFleetSizeInRU", [] { return ReactiveFleet::instance().getReferenceWorth(); });
    lib.bind("GetReactiveFleetExtraRU", [] { return ReactiveFleet::instance().getReferenceRUs(); });
    lib.bind("GetActualPlayerFleetSizeInRU", [] { return ReactiveFleet::instance().getPlayerWorth(); });
    lib.bind("GetActualPlayerFleetExtraRU", [] { return ReactiveFleet::instance().getPlayerRUs(); });
    lib.bind("GetMultiplierForExtraShips", [] { return ReactiveFleet::instance().getMultiplierForExtraShips(); });
    lib.bind("GetMultiplierForExtraRU", [] { return ReactiveFleet::instance().getMultiplierForExtraRU(); });

    lib.bind(SCRIPT_FUNCTION(EventPointer_AddVolume, "volume, colour, radius"));
    lib.bind(SCRIPT_FUNCTION(EventPointer_AddSobGroup, "group, colour, radius"));
    lib.bind(SCRIPT_FUNCTION(EventPointer_AddSubSystemFromSobGroup, "subSystem, group, colour, radius"));
    lib.bind(SCRIPT_FUNCTION(EventPointer_Remove, "pointer"));
    return lib;
}

LuaLibrary makeLuaHyperspaceLib() {
    LuaLibrary lib("luahyperspace");
    lib.bind(SCRIPT_FUNCTION(Hyperspace_SetStateForPlayer, "player, on"));
    lib.bind(SCRIPT_FUNCTION(Hyperspace_SetStateForVolume, "volume, inhibits"));
    return lib;
}
