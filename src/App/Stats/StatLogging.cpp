/*
 * Holds the one StatLogging object and ties its counts to the life of a game. startRecording()
 * creates the recorder that listens to events and writes into m_stats; stopRecording() destroys it
 * but leaves the counts to be read afterwards. Saving and loading cover m_stats alone.
 */
#include "App/Stats/StatLogging.h"

#include "App/Session/GameObj.h"
#include "App/Stats/StatLoggingInternal.h"
#include "Math/Scalar.h"
#include "Rules/LevelManager.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/Universe.h"

namespace {

std::unique_ptr<StatLogging> g_logging;

GameStats newGameStats() {
    const GameSettings& settings = *GameSettings::i();
    const LevelDescription* level = settings.getLevelData();
    return {GameStats::State::Running, level ? level->displayName : u"", settings.getLocalPlayerIndex()};
}

bool takesPart(const Player& player) {
    const PlayerType type = GameSettings::i()->getPlayerType(player.getIndex());
    return player.isAlive() && type != PlayerType::Missing && type != PlayerType::Closed;
}

}  // namespace

const SaveTable StatLogging::s_fields{"StatLogging", {saveField<&StatLogging::m_stats>("m_internal", Deterministic)}};

// Defined here, where StatLoggingInternal is a complete type, as the unique_ptr to it requires.
StatLogging::StatLogging() = default;
StatLogging::~StatLogging() = default;

bool StatLogging::startup() {
    g_logging = std::make_unique<StatLogging>();
    return true;
}

bool StatLogging::shutdown() {
    g_logging.reset();
    return true;
}

StatLogging* StatLogging::i() {
    return g_logging.get();
}

void StatLogging::startRecording() {
    StatLogging& logging = *g_logging;
    logging.m_internal = std::make_unique<StatLoggingInternal>(logging.m_stats);
    // A clock past zero means a loaded game, whose counts are kept. The recorder is needed then
    // too, so it is made first.
    if (Universe::instance().getTotalTime() != 0.0f)
        return;
    logging.m_stats = newGameStats();
    for (const auto& player : Universe::instance().getPlayers())
        if (takesPart(*player))
            logging.m_internal->addPlayer(*player);
}

// The recorder goes first, so that nothing more is counted. Players already marked as killed keep
// that state.
void StatLogging::stopRecording() {
    g_logging->m_internal.reset();
    const bool over = GameObj::i()->wasDecided();
    g_logging->m_stats.state = over ? GameStats::State::Over : GameStats::State::Left;
    for (PlayerStats& player : g_logging->m_stats.players)
        if (player.state == PlayerStats::State::Playing)
            player.state = over ? PlayerStats::State::AliveAtGameOver : PlayerStats::State::AliveWhenLeft;
}

bool StatLogging::saveModule(SaveGameData& data, SaveMode mode) {
    return g_logging->save(data, mode);
}

bool StatLogging::loadModule(SaveGameData& data) {
    // Cleared so that no counts of an earlier game survive the load.
    g_logging->m_stats = {};
    return g_logging->load(data);
}

void StatLogging::updateTime() {
    m_stats.totalTime = toInt(Universe::instance().getTotalTime());
}
