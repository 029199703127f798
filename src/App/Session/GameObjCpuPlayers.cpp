// The computer players that this machine runs.

#include "App/Session/GameObj.h"

#include "CPUPlayer/CpuPlayer.h"
#include "Debug/Debug.h"
#include "MainUI/MainUI.h"
#include "Net/Recorder.h"
#include "Rules/Campaign.h"
#include "Sim/GameRandomStreams.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/Universe.h"

#include <algorithm>

namespace {

// The slot number picks the file: in a campaign, slot 2 runs ai2.lua from the level's folder.
std::string scriptOf(int playerIndex) {
    return GameSettings::i()->isCampaign()
               ? strFormat("%s\\ai%d.lua", Campaign::instance()->getLevelFolder().c_str(), playerIndex)
               : "";
}

/// The machine of the local player's slot. A game that nobody plays runs on machine 0.
int localMachine() {
    const GameSettings& settings = *GameSettings::i();
    const GamePlayerInfo* local = settings.getPlayerInfo(settings.getLocalPlayerIndex());
    return local ? local->machineId : 0;
}

}  // namespace

// A linear search by player index. The pointer still belongs to m_cpuPlayers and dangles once that
// entry is erased.
CpuPlayer* GameObj::findCpuPlayer(int playerIndex) const {
    const auto found = std::ranges::find(m_cpuPlayers, playerIndex, &CpuPlayer::getPlayerIndex);
    return found == m_cpuPlayers.end() ? nullptr : found->get();
}

void GameObj::addCpuPlayer(int playerIndex, std::string_view script) {
    // This makes a repeated call harmless: createCpuPlayers() can run again in the middle of a
    // game and adds only the players that are lacking.
    if (findCpuPlayer(playerIndex))
        return;
    std::unique_ptr<CpuPlayer> cpu = CpuPlayer::create();
    // A player that fails to initialise is dropped without a word, so callers look it up again
    // instead of assuming that it is there.
    if (cpu && cpu->init(playerIndex, script))
        m_cpuPlayers.push_back(std::move(cpu));
}

void GameObj::createCpuPlayers() {
    const GameSettings& settings = *GameSettings::i();
    for (int slot = 0; slot < settings.getPlayerCount(); ++slot) {
        const GamePlayerInfo& info = *settings.getPlayerInfo(slot);
        if (info.type == PlayerType::Computer && info.machineId == localMachine())
            i()->addCpuPlayer(slot, scriptOf(slot));
    }
}

void GameObj::shutdownCpuPlayers() {
    for (const auto& cpu : i()->m_cpuPlayers)
        cpu->shutdown();
    i()->m_cpuPlayers.clear();
}

// In slot order, and only those that a load creates again: not one that stands in for the local player.
bool GameObj::saveCpuPlayers(SaveGameData& data, SaveMode mode) {
    const GameSettings& settings = *GameSettings::i();
    // The list itself may be out of order, since a swap appends at its end: with computers in
    // slots 1, 2 and 3, switching from 0 to 1 leaves 2, 3, 0. Walking the slots writes 0, 2, 3,
    // the order in which createCpuPlayers() builds them for a load to read back.
    for (int slot = 0; slot < settings.getPlayerCount(); ++slot) {
        const CpuPlayer* cpu = i()->findCpuPlayer(slot);
        if (cpu && settings.getPlayerType(slot) == PlayerType::Computer && !cpu->save(data, mode))
            return false;
    }
    return true;
}

// Starting them again seeds their stream and runs their scripts, which draw from it: the saved stream goes on instead.
bool GameObj::loadCpuPlayers(SaveGameData& data) {
    const RandomStream saved = gameRandom().m_randyAIPlayer;
    createCpuPlayers();
    gameRandom().m_randyAIPlayer = saved;
    for (const auto& cpu : i()->m_cpuPlayers)
        saveCheck(cpu->restore(data), "computer player");
    return true;
}

void GameObj::switchLocalPlayer(int playerIndex) {
    if (playerIndex == GameSettings::i()->getLocalPlayerIndex())
        return;
    // A playback only changes whose eyes are used; no computer player is started or stopped.
    if (Recorder::isPlayingBack())
        Recorder::instance()->setLocalPlayerIndex(playerIndex);
    else if (!swapWithCpuPlayer(playerIndex))
        return;
    if (MainUI* ui = MainUI::instance()) {
        ui->setLocalPlayer(Universe::instance().getLocalPlayer());
        ui->selection().clearSelected();
    }
}

bool GameObj::swapWithCpuPlayer(int playerIndex) {
    GameSettings& settings = *GameSettings::i();
    CpuPlayer* replaced = findCpuPlayer(playerIndex);
    if (!replaced || settings.getPlayerType(playerIndex) != PlayerType::Computer)
        return false;
    // Read now, because the erase below destroys the object and the successor takes over this
    // setting.
    const bool wasEnabled = replaced->isEnabled();
    replaced->shutdown();
    std::erase_if(m_cpuPlayers, [&](const auto& cpu) { return cpu.get() == replaced; });

    const int former = settings.getLocalPlayerIndex();
    if (GamePlayerInfo* info = settings.getPlayerInfo(former)) {
        info->type = PlayerType::Computer;
        addCpuPlayer(former, scriptOf(former));
        // In a campaign, slot 0 gets its computer player but it stays disabled, even if the
        // replaced one was enabled.
        if (CpuPlayer* cpu = findCpuPlayer(former))
            cpu->setEnabled(wasEnabled && !(GameSettings::i()->isCampaign() && former == 0));
    }
    // Outside a playback the slot types alone carry the switch: the former slot became Computer
    // above, and this one becomes Human.
    settings.getPlayerInfo(playerIndex)->type = PlayerType::Human;
    return true;
}

void GameObj::giveLocalPlayerToCpu() {
    const int local = GameSettings::i()->getLocalPlayerIndex();
    if (local == GameSettings::kNoPlayer)
        return;
    if (MainUI* ui = MainUI::instance())
        ui->selection().clearSelected();
    addCpuPlayer(local, "");
    if (CpuPlayer* cpu = findCpuPlayer(local))
        cpu->setEnabled(true);
}

void GameObj::adoptComputerPlayers() {
    GameSettings& settings = *GameSettings::i();
    for (int slot = 0; slot < settings.getPlayerCount(); ++slot) {
        GamePlayerInfo& info = *settings.getPlayerInfo(slot);
        // The slots must change machine before createCpuPlayers() runs, as it starts only those of
        // the local player's machine. With local id 3, a computer slot of machine 2 moves to 3;
        // one on machine 0 stays.
        if (info.type == PlayerType::Computer && info.machineId != 0)
            info.machineId = settings.getLocalMachineId();
    }
    createCpuPlayers();
}
