#include "ScriptView/Libraries/MissionOnlyCalls.h"

#include "Net/Recorder.h"
#include "ScriptAPI/Vorn.h"
#include "Scriptory/LuaLibrary.h"

#include <set>
#include <string>

namespace {

/// What the libraries that the console shares with the mission's script do to the game itself, at once: the players'
/// resources, research, build options and ships, the game's time, the world's volumes, nebulae, steering and sensors,
/// the alliances, the scripts' own stream of random numbers, who may jump, the groups that the mission's rules ask
/// about, the speed of squadrons and the game's end. The orders to groups are guarded with their own library.
const std::set<std::string_view, std::less<>> kChangesOutsideTheOrders{
    // "luaplayer"
    "Player_SetRU", "Player_InstantlyGatherAllResources", "Player_SetBounty", "Player_Research",
    "Player_CancelResearch", "Player_GrantResearchOption", "Player_RestrictResearchOption",
    "Player_UnrestrictResearchOption", "Player_GrantAllResearch", "Player_RestrictBuildOption",
    "Player_UnrestrictBuildOption", "Player_Kill", "Player_ShareVision", "Player_SetDefaultShipTactic",
    "Player_AllowDockFromUIOverride", "Player_FillShipsByType", "Player_GetShipsByType", "Player_FillSobGroupInVolume",
    "Player_FillProximitySobGroup", "Player_InstantDockAndParade",
    // "luauniverse"; the mission's script runs outside the step while the game's time is slowed
    "Universe_Pause", "Universe_SlowDown", "Universe_SetAvoidance", "Volume_AddSphere", "Volume_AddCube",
    "Volume_Delete", "Universe_NebulaDelete", "FOW_ForceUpdate", "SetAlliance", "BreakAlliance", "RandomRange",
    "RandomIntMax",
    // "luahyperspace"
    "Hyperspace_SetStateForPlayer", "Hyperspace_SetStateForVolume",
    // "luacampaign"
    "setMissionComplete", "setGameOver",
    // "luateamquery"
    "SobGroup_SetSpeed", "SobGroup_SetMaxSpeedMultiplier", "FOW_RevealGroup", "SobGroup_FillSobGroupInVolume",
    "SobGroup_FillProximitySobGroup", "SobGroup_GetSquadronsInsideNebula", "SobGroup_GetSquadronsInsideDustCloud",
    "SobGroup_GetAttackers", "SobGroup_GetSobGroupDockedWithGroup", "SobGroup_GetSobGroupSalvagingGroup",
    "SobGroup_GetSobGroupCapturingGroup", "SobGroup_GetSobGroupRepairingGroup",
    "SobGroup_GetSobGroupBeingCapturedGroup"};

}  // namespace

bool mayChangeTheGame(std::string_view function, lua_State* caller) {
    if (Vorn::i() && caller == Vorn::i()->getState().GetState())
        return true;
    const std::string refusal =
        std::string(function) + " cannot be used outside the mission's script while a game is recorded or played back.";
    return Recorder::allowsChangesOutsideTheOrders(refusal.c_str());
}

void guardChangesToTheGame(LuaLibrary& lib) {
    lib.guard([](std::string_view function) { return kChangesOutsideTheOrders.contains(function); }, mayChangeTheGame);
}
