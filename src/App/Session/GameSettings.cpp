#include "App/Session/GameSettings.h"

#include "Sim/Recording/Recorder.h"

namespace {

std::unique_ptr<GameSettings> g_settings;

}  // namespace

GameSettings* GameSettings::i() {
    return g_settings.get();
}

bool GameSettings::shutdown() {
    g_settings.reset();
    return true;
}

void GameSettings::restore(std::unique_ptr<GameSettings> settings) {
    g_settings = std::move(settings);
    g_settings->postLoad();
}

int GameSettings::getLocalPlayerIndex() const {
    if (Recorder::isPlayingBack())
        return Recorder::instance()->getLocalPlayerIndex();
    const std::int32_t localMachine = 0;  // PENDING(App/Session): the network session's local id, when there is one
    for (int slot = 0; slot < m_gamePlayerSize; ++slot) {
        const GamePlayerInfo& info = m_gamePlayerInfoVec[static_cast<std::size_t>(slot)];
        if (info.type == PlayerType::Human && info.machineId == localMachine)
            return slot;
    }
    return kNoPlayer;
}

void GameSettings::postLoad() {
    // PENDING(App/Session): reload the game options for m_gameRules, unless it is empty
    if (m_gameRubric == GameRubric::Multiplayer)
        m_gameRubric = GameRubric::Skirmish;
}
