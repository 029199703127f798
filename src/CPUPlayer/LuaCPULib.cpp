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

VKRCpuPlayer* findCpu(int playerIndex) {
    return GameHost::i() ? static_cast<VKRCpuPlayer*>(GameHost::i()->findCpuPlayer(playerIndex)) : nullptr;
}

/// Turns a function of a computer player into one of a player's index, which answers 0 when there is none.
template <class Result, class... Arguments>
auto forCpu(Result (*function)(VKRCpuPlayer&, Arguments...)) {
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
    return volume ? targetsOf(cpu).addDefendPoint(volume->getPosition(), priority, TargetKind::Other) : 0;
}

int addDefendSobGroup(VKRCpuPlayer& cpu, std::string groupName, int priority) {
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
    targetsOf(cpu).capture = targetsOf(cpu).defend.find(id) ? id : 0;
}

float radiusOf(const Volume& volume) {
    if (const auto* sphere = dynamic_cast<const Sphere*>(&volume))
        return sphere->getRadius();
    if (const auto* box = dynamic_cast<const AxisAlignBox*>(&volume))
        return distance(box->getMin(), box->getMax()) / 2.0f;
    return kPointVolumeRadius;
}

void removeResourceBlob(VKRCpuPlayer& cpu, std::string_view volumeName) {
    if (const Volume* volume = Vorn::findVolumeByName(volumeName))
        cpu.common().resourceManager->removeBlobNear(volume->getPosition(), radiusOf(*volume));
}

void setDebugMode(VKRCpuPlayer& cpu, VKRCpuPlayer::Debug::Mode mode) {
    if (mode < VKRCpuPlayer::Debug::ModeCount)
        cpu.debug().mode = mode;
    if (mode == VKRCpuPlayer::Debug::Off)
        DebugRender::Clear(CpuDebugText::kDisplay);
}

}  // namespace

LuaLibrary makeLuaCPULib() {
    LuaLibrary lib("luacpu");
    lib.constant("TT_MotherShip", TargetKind::MotherShip);
    lib.constant("TT_Builder", TargetKind::Builder);
    lib.constant("TT_Refinery", TargetKind::Refinery);
    lib.constant("kNumModes", VKRCpuPlayer::Debug::ModeCount);

    lib.bind("CPU_Exist", [](int playerIndex) { return findCpu(playerIndex) != nullptr; });
    lib.bind("CPU_Enable", forCpu(+[](VKRCpuPlayer& cpu, bool enabled) { cpu.setEnabled(enabled); }));
    lib.bind("CPU_EnableAll", enableAll);
    lib.bind("CPU_DoString",
             forCpu(+[](VKRCpuPlayer& cpu, std::string_view text) { cpu.common().lua.RunString(text); }));
    lib.bind("CPU_DoFile", forCpu(doFile));
    lib.bind("CPU_GetVar", getVar);
    lib.bind("CPU_GetVarString", getVarString);

    lib.bind("CPU_AddSobGroup", [](int playerIndex, std::string group) {
        passSquadrons(findGroup("CPU_AddSobGroup", group), playerIndex, &VKRCpuPlayer::announce);
    });
    lib.bind("CPU_RemoveSobGroup", [](int playerIndex, std::string group) {
        passSquadrons(findGroup("CPU_RemoveSobGroup", group), playerIndex, &VKRCpuPlayer::withdraw);
    });
    lib.bind("CPU_RemoveResourceBlob", forCpu(removeResourceBlob));

    lib.bind("CPU_AddDefendTarget", forCpu(addDefendTarget));
    lib.bind("CPU_AddDefendSobGroup", forCpu(addDefendSobGroup));
    lib.bind("CPU_RemoveDefendTarget", forCpu(+[](VKRCpuPlayer& cpu, int id) { targetsOf(cpu).defend.remove(id); }));
    lib.bind("CPU_SetAttackTargetPriority", forCpu(+[](VKRCpuPlayer& cpu, TargetKind kind, int priority) {
                 targetsOf(cpu).attack.setPriority(kind, priority);
             }));
    lib.bind("CPU_SetDefendTargetPriority", forCpu(+[](VKRCpuPlayer& cpu, TargetKind kind, int priority) {
                 targetsOf(cpu).defend.setPriority(kind, priority);
             }));
    lib.bind("CPU_SetDefendTargetRadius", forCpu(setDefendTargetRadius));
    lib.bind("CPU_SetDefendTargetCapturePriority", forCpu(setCaptureTarget));

    lib.bind("CPU_SetDebug", forCpu(+[](VKRCpuPlayer& cpu, bool on) { cpu.debug().on = on; }));
    lib.bind("CPU_SetDebugPlayer",
             forCpu(+[](VKRCpuPlayer& cpu, int playerIndex) { cpu.debug().player = playerIndex; }));
    lib.bind("CPU_SetDebugMode", forCpu(setDebugMode));
    lib.bind("CPU_GetDebugFlag", forCpu(+[](VKRCpuPlayer& cpu) { return cpu.debug().flags; }));
    lib.bind("CPU_SetDebugFlag", forCpu(+[](VKRCpuPlayer& cpu, std::uint32_t flags) { cpu.debug().flags = flags; }));
    lib.bind("CPU_IsDebugFlagSet",
             forCpu(+[](VKRCpuPlayer& cpu, std::uint32_t mask) { return (cpu.debug().flags & mask) == mask; }));
    return lib;
}
