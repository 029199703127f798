/*
 * Runs a computer opponent from two sides: a Lua script with timed rules, and a set of components
 * held in one CpuCommon. init() builds both and reports the squadrons that already exist; after
 * that onEvent() keeps the same lists up to date. tick() drives the thinking from two timers, a
 * slow one for analysis, rules and orders and a fast one for fleet updates and debug text. init()
 * must have succeeded before ticking, saving or loading, since these go through m_common.
 */
#include "CPUPlayer/VKRCpuPlayer.h"

#include "CPUPlayer/AllianceAnalysis.h"
#include "CPUPlayer/CpuClassifier.h"
#include "CPUPlayer/CpuDebugText.h"
#include "CPUPlayer/Economy/CpuBuildManager.h"
#include "CPUPlayer/Economy/CpuResearchManager.h"
#include "CPUPlayer/Economy/CpuResourceManager.h"
#include "CPUPlayer/Fleet/CpuFleetCommand.h"
#include "NIS/NISManager.h"
#include "Orvask/FilePath.h"
#include "Rules/GameStats.h"
#include "Rules/Players/Player.h"
#include "Rules/Players/Race.h"
#include "Sim/GameEvents.h"
#include "Sim/GameHost.h"
#include "Sim/RandomStream.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Universe.h"
#include "Squadron/Squadron.h"

namespace {

constexpr const char* kDefaultScript = "Data:AI/default.lua";
// Both periods sit just under a round number and are tested with >. Twenty steps of 0.1 add up to
// about 2.0, so the slow tick comes on the twentieth step even if float rounding leaves the sum
// slightly short.
constexpr float kSlowPeriod = 1.9999f;
constexpr float kFastPeriod = 0.4999f;

}  // namespace

std::unique_ptr<CpuPlayer> CpuPlayer::create() {
    return std::make_unique<VKRCpuPlayer>();
}

void CpuPlayer::tickAll(std::span<const std::unique_ptr<CpuPlayer>> players, float dt) {
    // One CpuTurn serves all players of this pass and is gone after it, so what one player leaves
    // in it can be seen only by those ticked later in the same pass.
    CpuTurn turn;
    for (const auto& cpu : players)
        cpu->tick(dt, turn);
}

const SaveTable VKRCpuPlayer::s_fields{
    "VKRCpuPlayer",
    {saveCustom<&VKRCpuPlayer::saveScriptState, &VKRCpuPlayer::loadScriptState>("m_state"),
     saveField<&VKRCpuPlayer::m_enabled>("m_enabled"), saveField<&VKRCpuPlayer::m_slowTimer>("m_slowTimer"),
     saveField<&VKRCpuPlayer::m_fastTimer>("m_fastTimer"),
     saveCustom<&VKRCpuPlayer::saveRuleClocks, &VKRCpuPlayer::loadRuleClocks>("m_ruleClocks"),
     saveCustom<&VKRCpuPlayer::saveCommon, &VKRCpuPlayer::loadCommon>("m_common")}};

bool VKRCpuPlayer::init(int playerIndex, std::string_view scriptPath) {
    Player* player = playerIndex >= 0 ? Universe::instance().getPlayer(playerIndex) : nullptr;
    if (!player)
        return false;
    m_common = std::make_unique<CpuCommon>(*player);
    m_common->start();
    // These are the three kinds that onEvent() handles; a new branch there needs its kind added
    // here as well.
    GameEventSys::instance()->addListener(
        this, GameEventSys::Interest::of({GameEventKind::AddSquadronToPlayer, GameEventKind::RemoveSquadronFromPlayer,
                                          GameEventKind::HyperspaceStatus}));

    Scriptory& lua = m_common->lua;
    lua.RegisterDefaultLibs(Scriptory::BaseLib | Scriptory::MathLib);
    lua.RegisterLibrary("statlogging");
    // Registered before the script runs, because oninit() needs these functions to add its rules.
    m_rules.registerFunctions(lua);

    // An empty or missing path falls back to the default script. A script that exists but fails to
    // load does not: that is fatal.
    if (!lua.LoadFile(!scriptPath.empty() && FilePath::FileExists(scriptPath) ? scriptPath : kDefaultScript))
        dbFatalf("CPUPLAYER -- Error in loading AI lua script");
    if (!lua.CallGlobal("oninit"))
        dbFatalf("CPUPLAYER -- error in CPUPlayer: oninit() function was not found in CPU script");
    m_common->refreshTuning();

    // Squadrons that joined their players before the listener was added sent it no event, so they
    // are reported by hand.
    announceExistingSquadrons();
    return true;
}

bool VKRCpuPlayer::shutdown() {
    // The listener goes first, so that no event can reach onEvent() once m_common is null. The
    // destructor calls this again after an explicit shutdown, when m_common is already empty.
    if (GameEventSys* events = GameEventSys::instance())
        events->removeListener(this);
    m_rules.clear();
    m_common.reset();
    return true;
}

// Squadrons

void VKRCpuPlayer::announceExistingSquadrons() {
    const Player& own = m_common->player;
    for (const SquadronList* list : {&own.getOwnedSquadrons(), &own.getSleepingSquadrons()}) {
        for (Squadron* squadron : *list)
            announce(*squadron);
    }
    for (const auto& player : Universe::instance().getPlayers()) {
        if (m_common->isAlly(player->getIndex()))
            continue;
        for (Squadron* squadron : player->getOwnedSquadrons())
            noticeEnemy(*squadron);
    }
}

void VKRCpuPlayer::noticeEnemy(Squadron& squadron) {
    // One in hyperspace is left out for now; the HyperspaceStatus event adds it when it comes out.
    if (!squadron.isInHyperspace())
        m_common->fleetCommand->addEnemySquadron(squadron);
}

void VKRCpuPlayer::announce(Squadron& squadron) {
    m_common->resourceManager->addSquadron(squadron);
    m_common->fleetCommand->addOwnSquadron(squadron);
}

void VKRCpuPlayer::withdraw(Squadron& squadron) {
    m_common->resourceManager->removeSquadron(squadron);
    m_common->fleetCommand->removeOwnSquadron(squadron);
}

void VKRCpuPlayer::onEvent(const GameEventSys::Event& event) {
    const bool own = event.player == &m_common->player;
    if (!event.player || (!own && m_common->isAlly(event.player->getIndex())))
        return;

    CpuFleetCommand& fleet = *m_common->fleetCommand;
    if (const auto* added = event.as<GameEvent_AddSquadronToPlayer>()) {
        own ? announce(*added->squadron) : noticeEnemy(*added->squadron);
    } else if (const auto* removed = event.as<GameEvent_RemoveSquadronFromPlayer>()) {
        own ? withdraw(*removed->squadron) : fleet.removeEnemySquadron(*removed->squadron);
    } else if (const auto* jump = event.as<GameEvent_HyperspaceStatus>()) {
        // Own squadrons stay listed during a jump and only have their status passed on. An enemy
        // is removed on Entering, left as it is on EnteringGate, and added again on any other
        // status.
        const bool entering = jump->status == GameEvent_HyperspaceStatus::Entering;
        if (own)
            fleet.ownHyperspaceStatus(*jump->squadron, entering);
        else if (entering)
            fleet.removeEnemySquadron(*jump->squadron);
        else if (jump->status != GameEvent_HyperspaceStatus::EnteringGate)
            fleet.addEnemySquadron(*jump->squadron);  // although it may not be quite out yet
    }
}

// Thinking

void VKRCpuPlayer::tick(float dt, CpuTurn& turn) {
    // The timers stand still meanwhile, so thinking resumes where it stopped, without a burst of
    // overdue work.
    if (!m_enabled || (NISManager::instance() && NISManager::instance()->hasPlaying()))
        return;

    m_slowTimer += dt;
    m_fastTimer += dt;
    // The timer is zeroed and its full value handed on, so the rules see the time that really
    // passed. From a timer at 0, a dt of 5 gives one slow tick with 5 elapsed, not two of 2.
    if (m_slowTimer > kSlowPeriod)
        slowTick(std::exchange(m_slowTimer, 0.0f), turn);
    if (m_fastTimer > kFastPeriod) {
        m_fastTimer = 0.0f;
        m_common->fleetCommand->fastUpdate();
        drawDebug();
    }
}

void VKRCpuPlayer::slowTick(float elapsed, CpuTurn& turn) {
    CpuCommon& common = *m_common;
    common.refreshTuning();  // a mission script may have changed them
    // Analysis and both updates come before the rules, so that the script decides on fresh data;
    // the processing steps come after, so that they act on what it decided.
    common.allianceAnalysis->update(turn);
    common.fleetCommand->slowUpdate(turn);
    common.resourceManager->update();

    m_rules.update(elapsed);
    // The rules just run may have changed the script's values, and the three switches below must
    // follow them in this same tick.
    common.refreshTuning();

    if (common.tuning.processResource)
        common.resourceManager->process();
    if (common.tuning.processMilitary)
        common.fleetCommand->processMilitary();
    if (common.tuning.processPassiveAbilities)
        common.fleetCommand->processPassiveAbilities();
}

void VKRCpuPlayer::drawDebug() const {
    if (m_debug.mode == Debug::Off)
        return;
    DebugRender::Clear(CpuDebugText::kDisplay);
    DebugRender::SetAutoClear(CpuDebugText::kDisplay, false);

    const CpuCommon& common = *m_common;
    const SimProxy& proxy = common.simProxy;
    GameStats* gameStats = GameHost::i() ? GameHost::i()->getStats() : nullptr;
    const PlayerStats* stats = gameStats ? gameStats->findPlayer(getPlayerIndex()) : nullptr;
    CpuDebugText header{.position = {0.1f, 0.9f}, .colour = {1.0f, 0.5f, 0.9f, 1.0f}};
    header.line(strFormat("CPUPlayer(%d) Mode(%d) AnalyzingPlayer(%d) LOD(%d)", getPlayerIndex(), m_debug.mode,
                          m_debug.player, common.levelOfDifficulty));
    header.line(strFormat("RUs(%d) GatheredRUs(%d)", proxy.getRU(), stats ? toWholeRU(stats->gatheredRUs) : 0));
    header.line(strFormat("RUInResearch(%d) RULeftInResearch(%d) RUInBQ(%d) RULeftInBQ(%d)", proxy.getRUInResearch(),
                          proxy.getRULeftInResearch(), proxy.getRUInBuildQueues(), proxy.getRULeftInBuildQueues()));

    CpuDebugText text;
    if (m_debug.mode == Debug::Overview) {
        text.line("OverviewMode");
        common.buildManager->drawOverview(text);
        common.researchManager->drawOverview(text);
    } else if (m_debug.mode == Debug::Classifier && m_debug.player >= 0 &&
               m_debug.player < Universe::instance().getPlayerCount()) {
        // The index is checked against the player count first, since scripts can set it; with the
        // default of -1 only the header is shown.
        common.classifier->drawDebug(text, m_debug.player);
    } else if (m_debug.mode == Debug::Build) {
        common.buildManager->drawDebug(text);
    } else if (m_debug.mode == Debug::Research) {
        common.researchManager->drawDebug(text);
    }
}

// Saving

void VKRCpuPlayer::saveScriptState(SaveGameData& data) const {
    const std::string globals = m_common->lua.SaveGlobals();
    data.writeCounted(globals);
}

void VKRCpuPlayer::loadScriptState(SaveGameData& data) {
    std::vector<char> globals;
    data.readCounted(globals);
    data.checkField(m_common->lua.RestoreGlobals({globals.data(), globals.size()}));
    m_common->refreshTuning();
}

// The script has added its rules again by now; they go on waiting from where they were.
void VKRCpuPlayer::saveRuleClocks(SaveGameData& data) const {
    data.write(m_rules.getClocks());
}

void VKRCpuPlayer::loadRuleClocks(SaveGameData& data) {
    std::vector<std::pair<std::string, float>> clocks;
    data.read(clocks);
    m_rules.setClocks(clocks);
}

void VKRCpuPlayer::saveCommon(SaveGameData& data) const {
    data.saveObject(*m_common);
}

void VKRCpuPlayer::loadCommon(SaveGameData& data) {
    // Fills the CpuCommon that init() built instead of making a new one, so references to it stay
    // valid.
    data.restoreObject(*m_common);
}
