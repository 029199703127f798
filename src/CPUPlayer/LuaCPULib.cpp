/*
 * Builds the library through which Lua scripts steer computer players. makeLuaCPULib() binds each
 * name to a small function; most of these take a VKRCpuPlayer, and forCpu() wraps them so that a
 * script passes a player's index instead. The rest look the player up themselves, to log a missing
 * one, pass on a group's squadrons or visit every player. Nothing is kept here between calls:
 * changes go to the player's targets, resources, Lua state or debug settings, and the ids that the
 * add functions return are how later calls name a defended target.
 */
#include "CPUPlayer/LuaCPULib.h"

#include "CPUPlayer/CpuDebugText.h"
#include "CPUPlayer/Economy/CpuResourceManager.h"
#include "CPUPlayer/Fleet/CpuFleetCommand.h"
#include "CPUPlayer/VKRCpuPlayer.h"
#include "Orvask/FilePath.h"
#include "Script/ScriptPath.h"
#include "ScriptAPI/Vorn.h"
#include "Sim/GameHost.h"
#include "Sim/SOBGroup.h"
#include "Sim/SOBGroupManager.h"
#include "Sim/Universe.h"
#include "Sob/Volume.h"
#include "Squadron/Squadron.h"

namespace {

constexpr float kPointVolumeRadius = 1000.0f;

void doFile(VKRCpuPlayer& cpu, std::string_view path) {
    if (mayOpenDataScriptPath("CPU_DoFile", path))
        cpu.common().lua.LoadFile(path);
}

// Null when there is no game host or the host finds no such player. static_cast checks nothing at
// run time, so the host's computer players must be VKRCpuPlayer objects.
VKRCpuPlayer* findCpu(int playerIndex) {
    return GameHost::i() ? static_cast<VKRCpuPlayer*>(GameHost::i()->findCpuPlayer(playerIndex)) : nullptr;
}

/// Turns a function of a computer player into one of a player's index, which answers 0 when there is none.
template <class Result, class... Arguments>
auto forCpu(Result (*function)(VKRCpuPlayer&, Arguments...)) {
    // The lookup happens when the script calls, not when the library is built, so no pointer to a
    // player is held. Result() is false for a bool, 0 for a number and nothing for void.
    return [function](int playerIndex, Arguments... arguments) {
        VKRCpuPlayer* cpu = findCpu(playerIndex);
        return cpu ? function(*cpu, arguments...) : Result();
    };
}

FleetTargetTracker& targetsOf(VKRCpuPlayer& cpu) {
    return cpu.common().fleetCommand->targets();
}

const SOBGroup* findGroup(const char* function, const std::string& name) {
    const SOBGroup* group = Universe::exists() ? Universe::instance().getSOBGroupManager().find(name) : nullptr;
    if (!group)
        dbTracef("%s: could not find sobgroup (%s)", function, name.c_str());
    return group;
}

// Passes on only what the player owns: of a group with squadrons of players 0 and 1, a call for
// player 1 hands over just the latter. The group may be null, as findGroup() has then already
// logged it.
void passSquadrons(const SOBGroup* group, int playerIndex, void (VKRCpuPlayer::*pass)(Squadron&)) {
    VKRCpuPlayer* cpu = findCpu(playerIndex);
    if (!group || !cpu)
        return;
    for (Squadron* squadron : group->getSquadrons()) {
        if (squadron->getPlayerIndex() == playerIndex)
            (cpu->*pass)(*squadron);
    }
}

void enableAll(bool enabled) {
    for (int index = 0; Universe::exists() && index < Universe::instance().getPlayerCount(); ++index) {
        if (VKRCpuPlayer* cpu = findCpu(index))
            cpu->setEnabled(enabled);
    }
}

float getVar(int playerIndex, std::string_view name) {
    if (VKRCpuPlayer* cpu = findCpu(playerIndex))
        return cpu->common().lua.GetOr(name, 0.0f);
    dbTracef("aigetvar: error AI has no state");
    return 0.0f;
}

// The type is tested before the value is read, so a global that holds the number 5 gives nil and
// not its digits, while an empty text still comes back as text.
std::optional<std::string> getVarString(int playerIndex, std::string_view name) {
    VKRCpuPlayer* cpu = findCpu(playerIndex);
    if (!cpu)
        dbTracef("aigetvarstring: error AI has no state");
    else if (cpu->common().lua.GetType(name) == LuaType::String)
        return cpu->common().lua.GetOr(name, "");
    return std::nullopt;
}

int addDefendTarget(VKRCpuPlayer& cpu, std::string_view volumeName, int priority) {
    const Volume* volume = Vorn::findVolumeByName(volumeName);
    // Only the volume's position goes into the target, not its size; a script sets the guarded
    // radius separately, by the id returned here.
    return volume ? targetsOf(cpu).addDefendPoint(volume->getPosition(), priority, TargetKind::Other) : 0;
}

int addDefendSobGroup(VKRCpuPlayer& cpu, std::string groupName, int priority) {
    // Each failure is logged once: findGroup() reports a missing group, and the branch below an
    // empty one, which has no first squadron to take.
    const SOBGroup* group = findGroup("CPU_AddDefendSobGroup", groupName);
    if (group && group->getSquadrons().empty())
        dbTracef("CPU_AddDefendSobGroup: sobgroup (%s) is empty", groupName.c_str());
    else if (group)
        return targetsOf(cpu).defend.addSquadron(*group->getSquadrons()[0], priority, TargetKind::Other);
    return 0;
}

void setDefendTargetRadius(VKRCpuPlayer& cpu, int id, float radius) {
    if (FleetTarget* target = targetsOf(cpu).defend.find(id))
        target->area.radius = radius;
}

void setCaptureTarget(VKRCpuPlayer& cpu, int id) {
    // One id is held at a time, so a new call replaces the last; 0 stands for none.
    targetsOf(cpu).capture = targetsOf(cpu).defend.find(id) ? id : 0;
}

float radiusOf(const Volume& volume) {
    if (const auto* sphere = dynamic_cast<const Sphere*>(&volume))
        return sphere->getRadius();
    // Half the diagonal, which is the distance from the box's middle to a corner: a cube 200 wide
    // has a diagonal of about 346 and gives 173, more than the 100 to its faces.
    if (const auto* box = dynamic_cast<const AxisAlignBox*>(&volume))
        return distance(box->getMin(), box->getMax()) / 2.0f;
    return kPointVolumeRadius;
}

void removeResourceBlob(VKRCpuPlayer& cpu, std::string_view volumeName) {
    if (const Volume* volume = Vorn::findVolumeByName(volumeName))
        cpu.common().resourceManager->removeBlobNear(volume->getPosition(), radiusOf(*volume));
}

void setDebugMode(VKRCpuPlayer& cpu, VKRCpuPlayer::Debug::Mode mode) {
    // A mode at or past the count leaves the old one in place.
    if (mode < VKRCpuPlayer::Debug::ModeCount)
        cpu.debug().mode = mode;
    if (mode == VKRCpuPlayer::Debug::Off)
        DebugRender::Clear(CpuDebugText::kDisplay);
}

}  // namespace

LuaLibrary makeLuaCPULib() {
    LuaLibrary lib("luacpu");
    // TargetKind::Other, which both add functions give their targets, has no name here; such a
    // target gets its priority in the call that adds it.
    lib.constant("TT_MotherShip", TargetKind::MotherShip);
    lib.constant("TT_Builder", TargetKind::Builder);
    lib.constant("TT_Refinery", TargetKind::Refinery);
    lib.constant("kNumModes", VKRCpuPlayer::Debug::ModeCount);

    lib.bind("CPU_Exist", [](int playerIndex) { return findCpu(playerIndex) != nullptr; })
        .does("Whether the player is played by the computer.");
    // The plus turns the lambda into a plain function pointer. forCpu() deduces its types from a
    // pointer and would not match the lambda itself.
    lib.bind("CPU_Enable", forCpu(+[](VKRCpuPlayer& cpu, bool enabled) { cpu.setEnabled(enabled); }))
        .does("Lets the player's computer player act, or stops it.");
    lib.bind("CPU_EnableAll", enableAll).does("Lets every computer player act, or stops them all.");
    // The text runs in the same Lua state that CPU_GetVar and CPU_GetVarString read, so a script
    // can set a global here and fetch it there.
    lib.bind("CPU_DoString",
             forCpu(+[](VKRCpuPlayer& cpu, std::string_view text) { cpu.common().lua.RunString(text); }))
        .does("Runs the Lua text in the player's computer player.");
    lib.bind("CPU_DoFile", forCpu(doFile))
        .does("Runs the script file of the game's data in the player's computer player; a path outside the data is "
              "refused.");
    lib.bind("CPU_GetVar", getVar)
        .does("The number in the global of that name of the player's computer player; 0 if there is none.");
    lib.bind("CPU_GetVarString", getVarString)
        .does("The text in the global of that name of the player's computer player; nil if it holds no text.");

    lib.bind("CPU_AddSobGroup",
             [](int playerIndex, std::string group) {
                 passSquadrons(findGroup("CPU_AddSobGroup", group), playerIndex, &VKRCpuPlayer::announce);
             })
        .does("Hands the group's squadrons of the player to the player's computer player to command.");
    lib.bind("CPU_RemoveSobGroup",
             [](int playerIndex, std::string group) {
                 passSquadrons(findGroup("CPU_RemoveSobGroup", group), playerIndex, &VKRCpuPlayer::withdraw);
             })
        .does("Takes the group's squadrons of the player away from the player's computer player.");
    lib.bind("CPU_RemoveResourceBlob", forCpu(removeResourceBlob))
        .does("The player's computer player forgets the patches of resources within the volume.");

    lib.bind("CPU_AddDefendTarget", forCpu(addDefendTarget))
        .does("The player's computer player defends the volume's position, with that priority; returns the target's "
              "id, or 0.");
    lib.bind("CPU_AddDefendSobGroup", forCpu(addDefendSobGroup))
        .does("The player's computer player defends the group's first squadron, with that priority; returns the "
              "target's id, or 0.");
    lib.bind("CPU_RemoveDefendTarget", forCpu(+[](VKRCpuPlayer& cpu, int id) { targetsOf(cpu).defend.remove(id); }))
        .does("The player's computer player stops defending the target of that id.");
    lib.bind("CPU_SetAttackTargetPriority", forCpu(+[](VKRCpuPlayer& cpu, TargetKind kind, int priority) {
                 targetsOf(cpu).attack.setPriority(kind, priority);
             }))
        .does("Sets the priority with which the player's computer player attacks targets of that kind: one of the TT_ "
              "constants.");
    lib.bind("CPU_SetDefendTargetPriority", forCpu(+[](VKRCpuPlayer& cpu, TargetKind kind, int priority) {
                 targetsOf(cpu).defend.setPriority(kind, priority);
             }))
        .does("Sets the priority with which the player's computer player defends targets of that kind: one of the TT_ "
              "constants.");
    lib.bind("CPU_SetDefendTargetRadius", forCpu(setDefendTargetRadius))
        .does("Sets the radius around the defended target of that id that the player's computer player guards.");
    lib.bind("CPU_SetDefendTargetCapturePriority", forCpu(setCaptureTarget))
        .does("The player's computer player tries to capture back the defended target of that id; a bad id clears it.");

    lib.bind("CPU_SetDebug", forCpu(+[](VKRCpuPlayer& cpu, bool on) { cpu.debug().on = on; }))
        .does("Shows or hides the debug display of the player's computer player.");
    // Two indices are passed: forCpu() uses the first to find the computer player, and the second,
    // stored unchecked, is the player to show.
    lib.bind("CPU_SetDebugPlayer",
             forCpu(+[](VKRCpuPlayer& cpu, int playerIndex) { cpu.debug().player = playerIndex; }))
        .does("Sets which player the debug display of the player's computer player shows.");
    lib.bind("CPU_SetDebugMode", forCpu(setDebugMode))
        .does("Sets what the debug display of the player's computer player shows, below kNumModes.");
    lib.bind("CPU_GetDebugFlag", forCpu(+[](VKRCpuPlayer& cpu) { return cpu.debug().flags; }))
        .does("The debug flags of the player's computer player.");
    // Replaces all the flags at once; to add one, a script must read CPU_GetDebugFlag first and
    // pass the old flags along with the new.
    lib.bind("CPU_SetDebugFlag", forCpu(+[](VKRCpuPlayer& cpu, std::uint32_t flags) { cpu.debug().flags = flags; }))
        .does("Sets the debug flags of the player's computer player.");
    // All bits of the mask must be set: with flags 6, mask 2 gives true but mask 3 gives false,
    // since only bit 2 is shared. A mask of 0 is true for any computer player.
    lib.bind("CPU_IsDebugFlagSet",
             forCpu(+[](VKRCpuPlayer& cpu, std::uint32_t mask) { return (cpu.debug().flags & mask) == mask; }))
        .does("Whether every flag of the mask is set for the player's computer player.");
    return lib;
}
