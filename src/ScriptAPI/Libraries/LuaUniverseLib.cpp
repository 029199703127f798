#include "ScriptAPI/Libraries/LuaUniverseLib.h"

#include "Rules/Players/AllianceManager.h"
#include "Rules/Players/Player.h"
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
#include "Sim/Setup/GameSettings.h"
#include "Sim/SobFactory.h"
#include "Sim/Universe.h"
#include "Sim/VkrIdentify.h"
#include "Sim/World/SensorVisibility.h"
#include "Sob/Environment/NebulaGroupManager.h"

#include "Sob/Volume.h"
#include "Squadron/Squadron.h"
#include <algorithm>
#include <cmath>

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
    if (Vorn::view().isFadeClear)
        Vorn::view().isFadeClear();  // asking starts the fade back
}

// A wait runs on the game's steps, so that every machine of a game ends it in the same step and a saved game keeps
// it: the timer is the step at which it ends, plus one, so that no timer is 0.
constexpr float kLongestWait = 1.0e6f;  // seconds

std::uint32_t Wait_Start(float seconds) {
    const float steps = std::ceil(std::clamp(seconds, 0.0f, kLongestWait) * Universe::getUpdateRate());
    const std::int64_t end = std::int64_t(universe().getFrameCount()) + std::int64_t(std::isnan(steps) ? 0.0f : steps);
    return std::uint32_t(std::min<std::int64_t>(end, 0xFFFFFFFE) + 1);
}

bool Wait_End(std::uint32_t timer) {
    return timer != 0 && std::int64_t(universe().getFrameCount()) >= std::int64_t(timer) - 1;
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

void bindUniverseTime(LuaLibrary& lib) {
    lib.bind("Universe_GameTime", [] { return universe().getTotalTime(); });
    lib.bind("Universe_CurrentPlayer", [] { return GameSettings::i()->getLocalPlayerIndex(); });
    lib.bind("Universe_PlayerCount", [] { return universe().getPlayerCount(); });
    lib.bind(SCRIPT_FUNCTION(Universe_Pause, "pause, seconds"));
    lib.bind(SCRIPT_FUNCTION(Universe_SlowDown, "ratio, seconds"));
    lib.bind(SCRIPT_FUNCTION(Universe_EnableSkip, "on"));
    lib.bind(SCRIPT_FUNCTION(Wait_Start, "seconds"));
    lib.bind(SCRIPT_FUNCTION(Wait_End, "timer"));
}

void bindUniverseWorld(LuaLibrary& lib) {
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
}

LuaLibrary makeLuaHyperspaceLib() {
    LuaLibrary lib("luahyperspace");
    lib.bind(SCRIPT_FUNCTION(Hyperspace_SetStateForPlayer, "player, on"));
    lib.bind(SCRIPT_FUNCTION(Hyperspace_SetStateForVolume, "volume, inhibits"));
    return lib;
}
