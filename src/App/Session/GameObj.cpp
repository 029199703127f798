#include "App/Session/GameObj.h"
#include "App/StartTimes.h"
#include "Menus/PlayerLaggingScreen.h"
#include "UI/UIScreenManager.h"

#include "App/AppObj.h"
#include "App/FrontEndReason.h"
#include "App/SYWatcher.h"
#include "App/Session/ScriptedFE.h"
#include "App/Stats/StatLogging.h"
#include "App/Subtitle/SubtitleManager.h"
#include "CPUPlayer/CpuPlayer.h"
#include "Debug/Debug.h"
#include "Localizer/Localizer.h"
#include "MainUI/KeyAction.h"
#include "MainUI/MainUI.h"
#include "Math/FloatingPoint.h"
#include "Menus/ChatMsg.h"
#include "Menus/ErrorMessage.h"
#include "Menus/GameOverScreen.h"
#include "Menus/ScreenElements.h"
#include "Menus/YesNoDialog.h"
#include "Net/FrameOrders.h"
#include "Net/INetwork.h"
#include "Net/Orders/OrderBuilders.h"
#include "Net/Orders/OrderFeedbackDispatcher.h"
#include "Net/Orders/OrderValidator.h"
#include "Net/Orders/PlayerOrders.h"
#include "Net/Recorder.h"
#include "Orvask/FilePath.h"
#include "Platform/LargePages.h"
#include "Platform/Timer.h"
#include "Rules/Campaign.h"
#include "Rules/Players/Player.h"
#include "ScriptAPI/SimProxy.h"
#include "ScriptAPI/Vorn.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/StepProfile.h"
#include "Sim/Universe.h"
#include "Sound/SoundManager.h"
#include "UI/UIDialog.h"
#include "UI/UIScreenManager.h"
#include "UI/Widgets/NewTextLabel.h"
#include "Util/WideText.h"

#include <algorithm>
#include <utility>

namespace {

// The texts of the notices that a game gives: whether to watch on after a defeat, and the end of a network game.
constexpr Localizer::LocID kDefeatTitle = 3618;
constexpr Localizer::LocID kWatchOnText = 3619;
constexpr Localizer::LocID kDroppedText = 1211;

/// The notice of a machine that the other players dropped: shown as it happens, and again in the front end that the
/// game leaves for, so that it outlasts the game's own screens.
std::u16string droppedText() {
    return Menus::localizedText(kDroppedText, u"You were dropped from the game.");
}

constexpr int kNoticeButtons = UI::ErrorMessage::kOkButton | UI::ErrorMessage::kCancelButton;

GameRubric rubric() {
    return GameSettings::i()->getGameRubric();
}

/// Null when nobody plays at this machine.
const Player* humanPlayer() {
    const Player* local = Universe::instance().getLocalPlayer();
    return local->isNeutral() ? nullptr : local;
}

bool isLocalOrder(const Order& order) {
    return !Recorder::isPlayingBack() && order.getPlayer() == GameSettings::i()->getLocalPlayerIndex();
}

}  // namespace

void GameObj::setProfiling(bool on) {
    StepProfile::setProfiling(on);
}

int GameObj::execute(float) {
    if (Recorder::isPlayingBack())
        Recorder::instance()->applyPendingSwitch();

    if (m_state == State::Ended)
        return kContinue;
    if (m_state == State::GameOverMenu && m_abort) {
        leave();
        return kContinue;
    }
    if (m_state == State::EndRequested) {
        if (rubric() != GameRubric::Campaign || AppObj::i()->getFrontEndReason().won || ScriptedFE::exists()) {
            leave();
            return kContinue;
        }
        m_state = State::GameOverMenu;
        if (MainUI::exists())  // its key command opens "InGameMenu", and pauses a game of one machine
            MainUI::instance()->dispatchKeyCommand(static_cast<int>(KeyAction::Menu), 0, 0);
    }
    // A fleet lost in the very step that decided the game, as to the last fleet standing against it, still brings the
    // question whether to watch on first: the result waits on the answer while the game plays on. Leaving the game
    // does not wait on it.
    if (m_state == State::Decided && !m_abort)
        noticeLocalDefeat();
    m_abort || (isEnding() && !isAskingWatchOn()) ? handleDecision() : play();
    return kContinue;
}

bool GameObj::isAskingWatchOn() const {
    const UI::YesNoDialog* dialog = m_askingWatchOn ? UI::YesNoDialog::instance() : nullptr;
    return dialog && dialog->isShown();
}

bool GameObj::isEnding() const {
    return m_abort || (m_state == State::Decided && m_winLoseEnabled) || m_state == State::EndRequested ||
           m_state >= State::Ended;
}

// Playing

void GameObj::play() {
    Universe& universe = Universe::instance();
    noticeLocalDefeat();
    noticeLaggingMachines();
    if (!universe.isPaused()) {
        resetFloatingPoint();
        for (int steps = universe.getStepsThisTick(); steps > 0 && !m_abort && !universe.isPaused(); --steps) {
            if (!Recorder::isPlayingBack())
                CpuPlayer::tickAll(m_cpuPlayers, getPeriod());
            for (int frames = m_network->readyFrameCount(); frames > 0; --frames) {
                runFrame();
                StartTimes::noteStep();
                AppObj::i()->noteChecksum();
            }
        }
    }
    universe.applyStartPaused();
    // At full speed every step runs the mission's script itself. While slowed the script runs once a tick, but not
    // while the player pauses the game, which no recording tells.
    if (universe.getPauseWithSpeedRatio() != 1.0f && !universe.isPaused()) {
        if (universe.getPauseWithSpeedRatio() == 0.0f)
            answerWaitingKeys();
        Vorn::i()->update(getPeriod());
    }
    universe.tickPauseWithSpeed();
}

void GameObj::answerWaitingKeys() {
    for (const std::unique_ptr<Order>& order : m_network->takeWaitingOrders(OrderType::MissionKey))
        OrderValidator::execute(*order);
}

void GameObj::noticeLaggingMachines() {
    m_laggingMachines.clear();
    if (!hasSession())
        return;
    const GameSettings& settings = *GameSettings::i();
    std::vector<int> asked{settings.getLocalMachineId()};  // each machine once a tick, whatever its slots
    std::vector<UI::PlayerLaggingScreen::Lagging> shown;
    for (int slot = 0; slot < settings.getPlayerCount(); ++slot) {
        const GamePlayerInfo& info = *settings.getPlayerInfo(slot);
        if (info.type != PlayerType::Human || std::ranges::find(asked, info.machineId) != asked.end())
            continue;
        asked.push_back(info.machineId);
        if (m_network->isLagging(info.machineId)) {
            m_laggingMachines.push_back(info.machineId);
            shown.push_back({info.name, info.machineId});
        }
    }
    UI::PlayerLaggingScreen* screen =
        UIScreenManager::instance() ? UI::PlayerLaggingScreen::find(!shown.empty()) : nullptr;
    if (screen && (!shown.empty() || screen->isShown()))
        screen->setLagging(std::move(shown), [](int machineId) {
            if (GameObj* game = GameObj::i())
                game->dropPlayer(machineId);
        });
}

void GameObj::noticeLocalDefeat() {
    const Player* local = humanPlayer();
    if (m_localDefeatHandled || (local && local->isAlive()))
        return;
    m_localDefeatHandled = true;
    // A machine at which nobody plays, as when computer players fight alone, has nobody to ask; nor has a game whose
    // result is on the screen already. A game of several machines is not held on this one's answer.
    const bool heldDecision = m_state == State::Decided && !m_won && !hasSession();
    if (!local || GameSettings::i()->isCampaign() || (m_state != State::Playing && !heldDecision))
        return;
    m_askingWatchOn = !hasSession();
    UI::YesNoDialog::open(
        Menus::localizedText(kWatchOnText, u"Your fleet is gone. Watch on?"), [this] { m_askingWatchOn = false; },
        [this] {
            m_askingWatchOn = false;
            decide(false);
        },
        Menus::localizedText(kDefeatTitle, u"Defeat"));
}

void GameObj::runFrame() {
    announceLocalOrders();
    if (!m_network->runFrame())
        m_abort = m_networkFailed = true;
    if (m_dropped)
        endAsLost(droppedText());
    Universe::instance().update();
    Plat::LargePages::useForHeapGrowth();
    if (SYWatcher* watcher = SYWatcher::instance())
        watcher->update();
    measureUpdateRate();
}

void GameObj::announceLocalOrders() {
    const FrameOrders* frame = m_network->localFrame();
    if (!frame)
        return;
    for (const auto& order : frame->getOrders()) {
        if (isLocalOrder(*order))
            OrderFeedbackDispatcher::onExecute(*order);
        if (CpuPlayer* cpu = findCpuPlayer(order->getPlayer()))
            cpu->getSimProxy().orderExecuted(*order);
    }
}

void GameObj::measureUpdateRate() {
    const std::uint32_t now = Plat::Clock::milliseconds();
    const auto frame = static_cast<std::size_t>(Universe::instance().getFrameCount());
    const std::uint32_t elapsed = now - std::exchange(m_tickSamples[frame % m_tickSamples.size()], now) + 1;
    m_updatesPerSecond = 1000.0f * static_cast<float>(m_tickSamples.size()) / static_cast<float>(elapsed);
}

void GameObj::submitOrder(std::unique_ptr<Order> order, bool force) {
    if (!m_network || (!force && Recorder::isPlayingBack()))
        return;
    if (order->getType() == OrderType::Unpause && !hasSession()) {
        // A game of one machine goes on at once; a pause given before, still on its way to the next step, is taken
        // back with it, so that the last of the two words is the one that holds.
        m_network->takeWaitingOrders(OrderType::Pause);
        return OrderValidator::execute(*order);
    }
    if (isLocalOrder(*order))
        OrderFeedbackDispatcher::onSubmit(*order);
    const Player* player = Universe::instance().getPlayer(order->getPlayer());
    if (hasSession() && (!player || !player->isAlive()))
        return;
    m_network->sendOrder(std::move(order));
}

void GameObj::sendAllianceOrder(AllianceOrderKind kind, int player, int otherPlayer) {
    ::sendAllianceOrder(kind, player, otherPlayer);
}

void GameObj::sendAllianceTransferOrder(int player, int otherPlayer, int amount, const SquadronList* squadrons) {
    ::sendAllianceTransferOrder(player, otherPlayer, amount, squadrons);
}

void GameObj::dropPlayer(int machineId) {
    submitOrder(std::make_unique<DropPlayerOrder>(GameSettings::i()->getLocalPlayerIndex(), machineId));
}

void GameObj::onLocalMachineDropped() {
    if (!std::exchange(m_dropped, true))
        UI::ErrorMessage::showMessage(droppedText(), kNoticeButtons);
}

GameStats* GameObj::getStats() {
    StatLogging* logging = StatLogging::i();
    return logging ? &logging->getStats() : nullptr;
}

void GameObj::showChatMessage(const ChatMessage& message) {
    ChatMsg::add(message);
}

// The end

void GameObj::setGameOverResult(bool won) {
    m_decidedInStep = true;
    decide(won);
}

void GameObj::decide(bool won) {
    if (m_decided && m_state == State::GameOverMenu)
        return;  // decided already: the rules of a game that plays on behind its result do not decide it again
    m_state = State::Decided;
    m_decided = true;
    m_won = won;
}

void GameObj::declareGameOver() {
    setGameOverResult(humanPlayer() && humanPlayer()->isAlive());
}

void GameObj::requestEnd() {
    m_state = State::EndRequested;
    if (MainUI::exists())
        MainUI::instance()->setDrawingEnabled(false);
    // The mission's lines go with its view. A game that is left would drop them with its interface a frame later; but
    // over a lost campaign mission the menu opens, which pauses the game and with it the time they are counted in, so a
    // line still showing would never run out.
    if (SubtitleManager* subtitles = SubtitleManager::i())
        subtitles->resetRegions();
}

void GameObj::quit() {
    m_won = false;
    m_abort = true;
}

void GameObj::endAsLost(const std::u16string& reason) {
    FrontEndReason& result = AppObj::i()->getFrontEndReason();
    result.reason = FrontEndReason::Kind::Message;
    result.message = reason;
    quit();
}

void GameObj::handleDecision() {
    if (Universe::instance().getFrameCount() == 1 && rubric() != GameRubric::Multiplayer)
        dbWarningf("GameObj: Error: Level has ended on the first frame. Game rules (lua) has determined game is over. "
                   "Level may have no ships.");
    if (m_state == State::Decided) {
        FrontEndReason& result = AppObj::i()->getFrontEndReason();
        result.reason = FrontEndReason::Kind::GameOver;
        result.won = m_won;
        if (rubric() != GameRubric::Campaign)
            announceResult();
    }

    if (m_abort) {
        GameOverScreen::show(GameOverScreen::Result::EndedEarly);
        leave();
    } else if (rubric() == GameRubric::Campaign) {
        m_state = State::AwaitingCampaign;
        Campaign::instance()->missionComplete(m_won);
    } else if (personWaitsOnResult()) {
        m_state = State::GameOverMenu;  // the game plays on behind the screen until the player goes on
    } else {
        m_state = State::EndRequested;
    }
}

void GameObj::resumeSavedEnd(State saved) {
    const bool campaign = rubric() == GameRubric::Campaign;
    // A win that the campaign was told of has moved it on to a later mission; a save can catch that even in the turn
    // in which the game is left.
    const bool campaignMovedOn = campaign && saved != State::Playing && Campaign::instance()->hasMovedPastLevelPlayed();
    if (saved == State::Playing || (saved >= State::Ended && !campaignMovedOn))
        return;
    // The save keeps the state of the game's end but not its result, so the result is worked out again. Outside
    // campaigns it is as the rules of the last fleet standing give it. A mission's script decides by its objectives,
    // whatever is left of the fleet: a mission saved before the campaign heard of its end counts as lost, so that no
    // loss is ever marked complete.
    const Player* local = humanPlayer();
    m_decided = m_decidedInStep = m_localDefeatHandled = true;
    if (campaign)
        m_won = saved != State::Decided && saved != State::GameOverMenu && campaignMovedOn;
    else
        m_won = local && local->isAlive();
    FrontEndReason& result = AppObj::i()->getFrontEndReason();
    result.reason = FrontEndReason::Kind::GameOver;
    result.won = m_won;
    // The campaign goes on from the save: from the mission that it has reached, even if another was chosen since, and
    // with the fleet that won.
    if (campaign && m_won)
        Campaign::instance()->resumeAfterWin();
    // A campaign that has been told of the mission's end is not told again, lest a mission be won twice; it is left
    // as its end asked. A skirmish shows its result again.
    if (saved == State::Decided || !campaign)
        m_state = State::Decided;
    else
        m_state = State::EndRequested;
}

bool GameObj::personWaitsOnResult() const {
    // Tools and tests run the application on a device that they name, with nobody there to click on.
    const GameOverScreen* screen = GameOverScreen::instance();
    return AppObj::i()->getRenderDevice() == nullptr && screen && screen->isShown() && !m_networkFailed;
}

void GameObj::announceResult() const {
    GameOverScreen::show(m_won && !m_networkFailed ? GameOverScreen::Result::Won : GameOverScreen::Result::Lost);
    const std::string name = humanPlayer() ? wideToMultibyte(humanPlayer()->getName()) : "";
    if (FilePath::IsPlainFileName(name))
        SoundManager::instance()->playActorSpeech(name + (m_won ? "_Victory" : "_Defeat"), "Special");
}

void GameObj::leave() {
    m_state = State::Ended;
    AppObj::i()->requestState(AppRequest::EndGame);
}
