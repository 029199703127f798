/*
 * Gives scripts their hold on the game as a whole: its time, waits, volumes and nebulae,
 * alliances, random numbers, fleet worth and hyperspace. Two functions add their bindings to a
 * library that the caller passes in, while the hyperspace functions get a library of their own.
 * Nothing is stored here: the work goes to shared objects such as Universe, GameSettings and
 * AllianceManager, and a wait lives in the script as the number that Wait_Start returned and
 * Wait_End reads. Since several machines may run the same game, waits count its steps and random
 * numbers come from one of its own streams.
 */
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
    // The one test for multiplayer; Universe_Pause obeys it too because it goes through here.
    if (!GameSettings::i()->isMultiplayer())
        universe().setPauseWithSpeed(ratio, seconds);
}

void Universe_Pause(bool pause, float seconds) {
    // Resuming goes to normal speed and not to the speed before the pause: a game slowed to 0.5,
    // then paused and resumed, runs at 1.
    Universe_SlowDown(pause ? 0.0f : 1.0f, seconds);
}

void Universe_EnableSkip(bool on) {
    universe().setCanSkip(on);
    // Cleared whether skipping is being allowed or forbidden, so that a skip under way ends here
    // and does not run on into what follows.
    universe().setSkipping(false);
    // The view may have no such function set, so it is tested before the call. The answer is
    // dropped, as the call is made for its effect.
    if (Vorn::view().isFadeClear)
        Vorn::view().isFadeClear();  // asking starts the fade back
}

// A wait runs on the game's steps, so that every machine of a game ends it in the same step and a saved game keeps
// it: the timer is the step at which it ends, plus one, so that no timer is 0, which stands for no wait and has ended.
// Skipping a scene is the local player's alone and reaches neither the other machines nor a replay, so it ends no wait.
constexpr float kLongestWait = 1.0e6f;  // seconds

std::uint32_t Wait_Start(float seconds) {
    // Rounding up keeps a wait from being shorter than asked: at 10 steps a second, 0.25 seconds
    // is 2.5 steps and becomes 3. A negative time becomes 0, and one above the limit is cut to it.
    // NaN passes through the clamp and the rounding unchanged.
    const float steps = std::ceil(std::clamp(seconds, 0.0f, kLongestWait) * Universe::getUpdateRate());
    // NaN has to be replaced before the cast, since turning it into an integer is undefined. The
    // sum is made in 64 bits so that it cannot wrap: at step 100 with 3 steps to wait, the end is
    // 103.
    const std::int64_t end = std::int64_t(universe().getFrameCount()) + std::int64_t(std::isnan(steps) ? 0.0f : steps);
    // The cap leaves room for the added one, so the largest timer is 0xFFFFFFFF and the sum cannot
    // wrap round to 0. An end of 103 gives the timer 104.
    return std::uint32_t(std::min<std::int64_t>(end, 0xFFFFFFFE) + 1);
}

bool Wait_End(std::uint32_t timer) {
    // Takes off the one that Wait_Start added: timer 104 has ended from step 103 on. The test is
    // >= and not ==, because a script may not ask in the very step in which the wait ends. A wait
    // of 0 seconds has ended at once.
    return timer == 0 || std::int64_t(universe().getFrameCount()) >= std::int64_t(timer) - 1;
}

// The world

vector3 Universe_ClipToWorldBounds(vector3 point) {
    // Moves the local copy, which is then returned; the script's own point changes just if it
    // stores the result.
    universe().clipToWorldBounds(point);
    return point;
}

void Universe_SetAvoidance(bool on) {
    universe().setAvoidanceEnabled(on);
}

void Volume_AddSphere(const char* name, const vector3& centre, float radius) {
    // The factory takes over ownership, so no pointer is kept here; scripts reach the volume again
    // by its name.
    SobFactory::add(std::make_unique<Sphere>(name, centre, radius));
}

void Volume_AddCube(const char* name, const vector3& centre, float size) {
    // The box is given by its lowest and highest value on each axis: a size of 200 centred at x =
    // 50 reaches from -50 to 150.
    const float half = size * 0.5f;
    SobFactory::add(std::make_unique<AxisAlignBox>(name, centre.x - half, centre.x + half, centre.y - half,
                                                   centre.y + half, centre.z - half, centre.z + half));
}

bool Volume_Delete(const char* name) {
    Volume* volume = Vorn::findVolumeByName(name);
    if (volume)
        volume->kill(KillReason::Unspecified);
    // After the kill the pointer is merely compared with null and not followed.
    return volume != nullptr;
}

void Universe_NebulaDelete(const char* name, float seconds) {
    if (NebulaGroup* nebula = NebulaGroupManager::instance().findGroup(name))
        nebula->startFade(seconds);
    else
        ScriptTrace("Universe_FadeNebula: could not find nebula (%s)", name);
}

void FOW_ForceUpdate() {
    // The request must come first, so that the update on the next line takes in everyone.
    SensorVisibility::requestUpdateAll();
    SensorVisibility::update(true);
}

void Preload_Ship(const char* shipType) {
    // The result is dropped: the look-up is made for its effect of loading the type.
    ShipStatic::find(shipType);
}

void SetStartFleetSuffix(const char* suffix) {
    GameSettings::i()->setStartFleetSuffix(suffix);
}

// Alliances

bool checkPlayers(int a, int b, const char* function) {
    // Both indices must be good. The log line shows the two together, under the name that the
    // caller passes from __func__, which is also the name scripts use.
    if (isPlayerIndex(a) && isPlayerIndex(b))
        return true;
    ScriptTrace("\n%s: Invalid player id, player0:%d, player1:%d", function, a, b);
    return false;
}

bool AreAllied(int a, int b) {
    // A bad index stops before the manager is asked, so false means either that the players are
    // not allied or that one of them does not exist.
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
    // A draw moves the shared stream on, so a script must draw equally often on each machine;
    // drawing just for the local player would shift the numbers that follow.
    return gameRandom().m_randyLua.getFloat(min, max);
}

std::uint32_t RandomIntMax(std::uint32_t limit) {
    // Drawn before the limit is looked at, so a limit of 0 uses up one number as well and the
    // stream moves on alike for any limit. A draw of 17 with a limit of 5 gives 2; the test below
    // avoids dividing by 0.
    const std::uint32_t value = gameRandom().m_randyLua.next();
    return limit > 0 ? value % limit : 0;
}

// Hyperspace

void Hyperspace_SetStateForPlayer(int index, bool on) {
    // A missing player is passed over without a line in the log.
    if (Player* player = universe().getPlayer(index))
        player->setCanHyperspace(on);
}

void Hyperspace_SetStateForVolume(const char* name, bool on) {
    // Here `on` has the opposite sense to the function for players: true makes the volume hinder
    // jumps, whereas true for a player allows them.
    if (Volume* volume = findSolidVolume(name))
        volume->setHyperspaceState(on);
}

}  // namespace

void bindUniverseTime(LuaLibrary& lib) {
    lib.bind("Universe_GameTime", [] { return universe().getTotalTime(); })
        .does("The seconds of game time since the game began.");
    // This differs from machine to machine, so a script should use it for what is shown locally
    // and not to decide anything that changes the shared game.
    lib.bind("Universe_CurrentPlayer", [] { return GameSettings::i()->getLocalPlayerIndex(); })
        .does("The number of the player at this machine.");
    lib.bind("Universe_PlayerCount", [] { return universe().getPlayerCount(); }).does("How many players the game has.");
    lib.bind(SCRIPT_FUNCTION(Universe_Pause, "pause, seconds"))
        .does("Stops the game's time, or lets it run again, easing over that many seconds; nothing in a multiplayer "
              "game.");
    lib.bind(SCRIPT_FUNCTION(Universe_SlowDown, "ratio, seconds"))
        .does("Runs the game's time at that ratio of normal speed, easing over that many seconds; nothing in a "
              "multiplayer game.");
    lib.bind(SCRIPT_FUNCTION(Universe_EnableSkip, "on"))
        .does("Lets the player skip the scene that is playing, or stops it.");
    lib.bind(SCRIPT_FUNCTION(Wait_Start, "seconds"))
        .does("Starts a timer of that many seconds of game time, and returns it for Wait_End. It counts the game's "
              "steps, not the clock, so that it ends in the same step on every machine of a game and in a replay: it "
              "lasts longer while the game's time is slowed, and stands still while it is stopped or paused; skipping "
              "a scene "
              "does not end it.");
    lib.bind(SCRIPT_FUNCTION(Wait_End, "timer"))
        .does("Whether the timer from Wait_Start has run out, in the game's steps; 0, which Wait_Start never returns, "
              "stands for no wait and has always run out.");
}

void bindUniverseWorld(LuaLibrary& lib) {
    lib.bind("Universe_GetWorldBounds", [] { return universe().getWorldBoundsInner(); })
        .does("The size of the world's inner bounds.");
    lib.bind(SCRIPT_FUNCTION(Universe_ClipToWorldBounds, "point"))
        .does("The point, moved inside the world's bounds if it was outside.");
    lib.bind(SCRIPT_FUNCTION(Universe_SetAvoidance, "on")).does("Turns on or off ships steering round each other.");
    lib.bind(SCRIPT_FUNCTION(Volume_AddSphere, "name, centre, radius"))
        .does("Adds a sphere volume of that name, centre and radius.");
    lib.bind(SCRIPT_FUNCTION(Volume_AddCube, "name, centre, size"))
        .does("Adds a cube volume of that name, centred there, with sides of that size.");
    lib.bind(SCRIPT_FUNCTION(Volume_Delete, "name")).does("Removes the volume of that name; whether there was one.");
    lib.bind(SCRIPT_FUNCTION(Universe_NebulaDelete, "nebula, seconds"))
        .does("Fades the nebula of that name away over that many seconds.");
    lib.bind(SCRIPT_FUNCTION(FOW_ForceUpdate, ""))
        .does("Works out at once what every player's sensors see, without waiting for the next update.");
    lib.bind(SCRIPT_FUNCTION(Preload_Ship, "shipType"))
        .does("Loads the ship type now, so that making the first ship of it later does not stall the game.");
    lib.bind(SCRIPT_FUNCTION(SetStartFleetSuffix, "suffix"))
        .does("Sets the suffix of the start fleet that the game's players are given.");

    lib.bind(SCRIPT_FUNCTION(AreAllied, "player, otherPlayer")).does("Whether the two players are allies.");
    lib.bind(SCRIPT_FUNCTION(SetAlliance, "player, otherPlayer"))
        .does("Offers the other player an alliance; it holds once both have offered.");
    lib.bind(SCRIPT_FUNCTION(BreakAlliance, "player, otherPlayer")).does("Ends the alliance of the two players.");

    lib.bind(SCRIPT_FUNCTION(RandomRange, "min, max"))
        .does("A random number from min to max, the same on every machine of a game.");
    lib.bind(SCRIPT_FUNCTION(RandomIntMax, "limit"))
        .does("A random whole number from 0 to below the limit, the same on every machine of a game; 0 for a limit of "
              "0.");

    lib.bind("GetResearchId", &VkrIdentify::getResearchId).does("The id of the research item of that name.");
    lib.bind("GetShipId", &VkrIdentify::getSobId).does("The id of the ship type of that name.");
    // Ships and modules share one look-up, so this and GetShipId are the same function under two
    // names.
    lib.bind("GetSubSystemId", &VkrIdentify::getSobId).does("The id of the module type of that name.");

    // The lambda fetches the instance when a script calls, not while binding, so the figures are
    // those of that moment. The same holds for the five below.
    lib.bind("GetReactiveFleetSizeInRU", [] { return ReactiveFleet::instance().getReferenceWorth(); })
        .does("The worth of the fleet that the mission was made for, in resource units.");
    lib.bind("GetReactiveFleetExtraRU", [] { return ReactiveFleet::instance().getReferenceRUs(); })
        .does("The resource units beside its fleet that the mission was made for.");
    lib.bind("GetActualPlayerFleetSizeInRU", [] { return ReactiveFleet::instance().getPlayerWorth(); })
        .does("The worth of the player's fleet when the mission began, in resource units.");
    lib.bind("GetActualPlayerFleetExtraRU", [] { return ReactiveFleet::instance().getPlayerRUs(); })
        .does("The resource units that the player had when the mission began.");
    lib.bind("GetMultiplierForExtraShips", [] { return ReactiveFleet::instance().getMultiplierForExtraShips(); })
        .does("How much the enemy grows for the fleet the player has beyond what the mission was made for.");
    lib.bind("GetMultiplierForExtraRU", [] { return ReactiveFleet::instance().getMultiplierForExtraRU(); })
        .does("How much the enemy grows for the resource units the player has beyond what the mission was made for.");
}

LuaLibrary makeLuaHyperspaceLib() {
    LuaLibrary lib("luahyperspace");
    lib.bind(SCRIPT_FUNCTION(Hyperspace_SetStateForPlayer, "player, on"))
        .does("Lets the player's ships jump through hyperspace, or stops them.");
    lib.bind(SCRIPT_FUNCTION(Hyperspace_SetStateForVolume, "volume, inhibits"))
        .does("Sets whether the volume stops ships jumping through hyperspace in it.");
    return lib;
}
