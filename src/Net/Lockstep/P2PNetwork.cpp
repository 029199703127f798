/*
 * Keeps a game between machines in lockstep. Orders given here gather in a pending frame, which
 * the tick in execute sends and files beside the frames of the other machines. The game's own step
 * then calls readyFrameCount to take a complete frame and runFrame to play it. The two sides meet
 * in the delay line of checksums: a frame that is played puts one in, a frame that is sent takes
 * one out, so neither can run far ahead of the other. Departures end in onDeparture, where the
 * machines tell each other what they hold and hand on what is lacking.
 */
#include "Net/Lockstep/P2PNetwork.h"

#include "Debug/Debug.h"
#include "Net/Orders/OrderFactory.h"
#include "Net/Orders/OrderValidator.h"
#include "Net/Orders/PlayerOrders.h"
#include "Net/Recorder.h"
#include "Net/Session/Session.h"
#include "Orvask/ByteReader.h"
#include "Orvask/ByteWriter.h"
#include "Rules/Players/Player.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/SyncChecker.h"
#include "Sim/Universe.h"

#include <algorithm>
#include <utility>

namespace {

P2PNetwork* g_current = nullptr;

constexpr int kUnordered = 1;
constexpr int kOrdered = 0;
constexpr int kLowPriority = 0;
constexpr int kNormalPriority = 1;
constexpr int kHighPriority = 2;

/// The first byte of a message as an order's header would read it: negative for a frame.
int headerType(std::uint8_t firstByte) {
    // The signed cast turns the top bit into the sign: 0x80 gives -64, while 0x60 gives 48, which
    // is kStartType. The shift loses the lowest bit, so 0x6A and 0x6B both give 53, and onMessage
    // has to tell those two apart by the whole byte.
    return static_cast<std::int8_t>(firstByte) >> 1;
}

constexpr int kChatType = int(OrderType::Chat);
constexpr int kDropType = int(OrderType::DropPlayer);
constexpr int kStagingType = 47;
constexpr int kStartType = 48;
constexpr std::uint8_t kFrameMark = 0x80;

std::vector<LockstepFrames::Slot> slotsOfGame() {
    std::vector<LockstepFrames::Slot> slots;
    const GameSettings& settings = *GameSettings::i();
    for (int slot = 0; slot < settings.getPlayerCount(); ++slot) {
        const GamePlayerInfo& info = *settings.getPlayerInfo(slot);
        const bool plays = info.type == PlayerType::Human || info.type == PlayerType::Computer;
        // A negative machine id is raised to 0 before the cast, since -1 would otherwise become
        // 4294967295 and pass for a real machine. Here 0 means that no machine is behind the slot.
        // The entry is pushed for closed slots too, so that the index stays the slot number.
        slots.push_back({plays ? std::uint32_t(std::max(info.machineId, 0)) : 0u, info.type == PlayerType::Human});
    }
    return slots;
}

/// Those of the session, and those that the settings name, on every machine the same, whether or not they are still
/// there: one that has gone is played to the frames that all hold of it, which is none.
std::vector<std::uint32_t> machinesOf(const Net::Session& session) {
    std::vector<std::uint32_t> ids;
    session.getPlayerIds(ids);
    // The find keeps an id from being listed twice, whether the session already named it or two
    // slots share it.
    for (const LockstepFrames::Slot& slot : slotsOfGame())
        if (slot.human && slot.machine != 0 && std::ranges::find(ids, slot.machine) == ids.end())
            ids.push_back(slot.machine);
    return ids;
}

}  // namespace

namespace Net {

void killPlayersOfMachine(int machineId) {
    const GameSettings& settings = *GameSettings::i();
    for (int slot = 0; slot < settings.getPlayerCount(); ++slot) {
        const GamePlayerInfo& info = *settings.getPlayerInfo(slot);
        // Id 0 stands for no machine, so a call with it kills nobody.
        if (info.type != PlayerType::Human || info.machineId != machineId || machineId == 0)
            continue;
        // The test for a living player lets the same machine be named twice without a second
        // death.
        if (Player* player = Universe::instance().getPlayer(slot); player && player->isAlive())
            player->killPlayer();
    }
}

}  // namespace Net

P2PNetwork* P2PNetwork::current() {
    return g_current;
}

P2PNetwork::P2PNetwork(Net::Session& session, Task& gameTask, Hooks hooks)
    : m_session(session), m_hooks(std::move(hooks)),
      m_frames(machinesOf(session), session.getLocalPlayerId(), slotsOfGame()),
      m_pacer(gameTask, 1.0f / Universe::getUpdateRate()) {
    const std::uint32_t now = syncValue();
    // The line starts full of the opening checksum, because the first frames go out before any
    // frame has been played. With a delay of 15, frames 0 to 14 carry this value and frame 15
    // carries the one computed after the first played frame.
    m_delayLine.assign(kSyncDelay, now);
    m_pending = FrameOrders(m_delayLine.front());
    m_delayLine.pop_front();
    if (SyncChecker* checker = SyncChecker::instance())
        checker->setHost(session.isHost());
    // This comes before the task starts, so current() already answers at the first tick.
    g_current = this;
    std::vector<std::uint32_t> present;
    session.getPlayerIds(present);
    // The settings may name a machine that has already left the session. Its departure is handled
    // at once, so that the game does not wait for frames from it.
    for (const std::uint32_t machine : m_frames.machines())
        if (std::ranges::find(present, machine) == present.end())
            onDeparture(machine);
    Task::start("P2PNetwork", 1.0f / Universe::getUpdateRate(), TaskList::NonDeterministic);
}

P2PNetwork::~P2PNetwork() {
    // The game is left here, whatever the reason: the others need not wait for the connection to close.
    ByteWriter leaving;
    // The sequence starts at 0 and rises with each frame sent, so it equals the number of frames
    // sent. The host compares it with what it holds in noticeLeavers.
    leaving.writeAll(kLeavingType, std::uint8_t(0), m_sequence);
    m_session.sendToAll(leaving.bytes().data(), leaving.size(), kOrdered, kHighPriority);
    Task::stop();
    // If another instance has taken the place since, its entry must stay.
    if (g_current == this)
        g_current = nullptr;
}

std::uint32_t P2PNetwork::syncValue() const {
    SyncChecker* checker = SyncChecker::instance();
    return checker ? checker->computeSyncValue() : 0;
}

int P2PNetwork::execute(float) {
    send();
    receive();
    // A pause stops the sending and the pacing, but receive still runs, so chat and departures are
    // handled meanwhile.
    if (!Universe::instance().isPaused())
        m_pacer.update(std::min(m_frames.countReady(), 1 << 20));
    return kContinue;
}

void P2PNetwork::send() {
    // An empty delay line means that no checksum is left to open the next frame with. One value is
    // in the pending frame from the start, so with a delay of 15 this machine can send 14 frames
    // before it has played one; after that, each frame played allows one more.
    if (m_delayLine.empty() || Universe::instance().isPaused())
        return;
    ByteWriter writer;
    m_pending.write(writer);
    // Only the low byte of each counter travels: frame 256 is marked 0 again. The order count is
    // that of the orders in earlier frames, as it is raised only after the send.
    writer.writeAll(std::uint8_t(m_sequence), std::uint8_t(m_orderCount));
    if (!m_session.sendToAll(writer.bytes().data(), writer.size(), kUnordered, kNormalPriority))
        return;  // the same frame goes at the next tick
    // The machine's own frame is filed from the same bytes that the others get, and only once the
    // session has taken them. On a failed send neither the counters nor the delay line move, so
    // orders given before the next try still join this frame.
    m_frames.file(m_session.getLocalPlayerId(), writer.bytes());
    ++m_sequence;
    m_orderCount += std::uint32_t(m_pending.getOrders().size());
    m_pending = FrameOrders(m_delayLine.front());
    m_delayLine.pop_front();
}

void P2PNetwork::receive() {
    for (Net::SessionEvent event; m_session.poll(event);) {
        switch (event.kind) {
        case Net::SessionEventKind::Received: onMessage(event.playerId, event.data); break;
        case Net::SessionEventKind::PlayerDestroyed: onDeparture(event.playerId); break;
        case Net::SessionEventKind::HostMigrated:
            if (m_session.isHost()) {
                if (SyncChecker* checker = SyncChecker::instance())
                    checker->setHost(true);
                if (m_hooks.becameHost)
                    m_hooks.becameHost();
            }
            break;
        default: break;
        }
    }
    // Called after the queue is drained, so that frames which arrived in this tick already count
    // towards what a leaver has sent.
    noticeLeavers();
    // The exchange is reached only after a removal and sets the flag there, so the hook is called
    // at most once although this line runs every tick.
    if (m_session.wasRemoved() && !std::exchange(m_droppedTold, true) && m_hooks.dropped)
        m_hooks.dropped();
}

void P2PNetwork::onMessage(std::uint32_t from, const std::vector<std::uint8_t>& bytes) {
    // Messages from machines outside the game, and any under this machine's own id, are ignored
    // before their type is looked at.
    if (bytes.empty() || !m_frames.has(from) || from == m_session.getLocalPlayerId())
        return;
    const int type = headerType(bytes[0]);
    if (type == kChatType || type == kDropType)
        return onImmediateOrder(from, bytes);
    // These belong to the time before the game. A start message can still come late, when the
    // start barrier has stopped waiting for its sender.
    if (type == kStagingType || type == kStartType)
        return;
    if (bytes[0] == kLeaveNoticeType)
        return onLeaveNotice(from, bytes);
    if (bytes[0] == kHandedOnType)
        return onHandedOn(from, bytes);
    if (bytes[0] == kLeavingType)
        return onLeaving(from, bytes);
    if ((bytes[0] & kFrameMark) == 0)
        return;
    if (m_frames.file(from, bytes) == LockstepFrames::Filing::Malformed)
        refuse(from);
}

void P2PNetwork::refuse(std::uint32_t from) {
    dbWarningf("P2PNetwork: machine %u sent a frame that cannot be played", from);
    // Elsewhere than on the host the frame is only logged and ignored; the sender stays until the
    // host removes it.
    if (m_session.isHost())
        m_session.destroyPlayer(from);  // the others hear that it left, and agree when
}

void P2PNetwork::onImmediateOrder(std::uint32_t from, const std::vector<std::uint8_t>& bytes) {
    ByteReader reader(bytes);
    std::unique_ptr<Order> order = ReadOrder(reader);
    // Bytes left over after the order make the whole message invalid, as does an order that breaks
    // off early.
    if (!order || !reader.ok() || !reader.atEnd())
        return;
    const std::optional<std::uint32_t> controller = m_frames.controllerOf(order->getPlayer());
    const GamePlayerInfo* slot = GameSettings::i()->getPlayerInfo(order->getPlayer());
    // A slot without a controller gives an empty optional, which never equals the sender, so such
    // an order is refused too.
    if (controller != from || !slot || slot->type != PlayerType::Human)
        return;  // nobody speaks or drops for another machine's player
    if (order->getType() == OrderType::DropPlayer)
        return requestDrop(from, std::uint32_t(static_cast<DropPlayerOrder&>(*order).getMachineId()));
    OrderValidator::execute(*order);
}

void P2PNetwork::requestDrop(std::uint32_t from, std::uint32_t machine) {
    // The host cannot be dropped this way, and a machine cannot ask for its own removal.
    if (!m_session.isHost() || machine == m_session.getLocalPlayerId() || machine == from || !m_frames.has(machine))
        return;
    const auto counter = m_lagCounters.find(machine);
    // The request alone drops nobody. What decides is the host's own count, which isLagging keeps;
    // a machine for which the host never asked isLagging has no counter and stays.
    if (counter != m_lagCounters.end() && counter->second >= kLagging) {
        dbTracef("P2PNetwork: dropping machine %u, which lags", machine);
        m_session.destroyPlayer(machine);
    }
}

void P2PNetwork::onLeaveNotice(std::uint32_t from, const std::vector<std::uint8_t>& bytes) {
    // Type, zero byte and two 32-bit words make 1 + 1 + 4 + 4 = 10 bytes.
    if (bytes.size() != kLeaveNoticeBytes)
        return;
    ByteReader reader(bytes);
    std::uint8_t type = 0;
    std::uint8_t zero = 0;
    std::uint32_t machine = 0;
    std::uint32_t held = 0;
    if (!reader.readAll(type, zero, machine, held))
        return;
    m_frames.noticeReceived(from, machine, held);
    // The notice may show that its sender lacks frames held here, so what is owed is looked up
    // again after each one.
    handOnFramesOf(machine);
}

void P2PNetwork::onHandedOn(std::uint32_t from, const std::vector<std::uint8_t>& bytes) {
    // This check also makes the two spans below valid: first and subspan need at least the
    // header's 6 bytes.
    if (bytes.size() < kHandedOnHeaderBytes + LockstepFrames::kSmallestPacket)
        return;
    ByteReader reader(std::span(bytes).first(kHandedOnHeaderBytes));
    std::uint8_t type = 0;
    std::uint8_t zero = 0;
    std::uint32_t machine = 0;
    if (!reader.readAll(type, zero, machine))
        return;
    if (m_frames.fileHandedOn(from, machine, std::span(bytes).subspan(kHandedOnHeaderBytes)) ==
        LockstepFrames::Filing::Malformed)
        dbWarningf("P2PNetwork: machine %u handed on a frame of machine %u unlike the one held", from, machine);
}

void P2PNetwork::onLeaving(std::uint32_t from, const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() != kLeavingBytes)
        return;
    ByteReader reader(bytes);
    std::uint8_t type = 0;
    std::uint8_t zero = 0;
    std::uint32_t sent = 0;
    if (reader.readAll(type, zero, sent))
        m_leaving.try_emplace(from, Leaving{.sent = sent});  // its first word stands
}

void P2PNetwork::noticeLeavers() {
    for (auto leaver = m_leaving.begin(); leaver != m_leaving.end();) {
        const std::uint32_t machine = leaver->first;
        Leaving& leaving = leaver->second;
        // Once the departure is known the entry has done its work. The erase returns the next
        // entry, so the loop must not step forward as well.
        if (!m_frames.has(machine) || m_frames.hasDeparted(machine)) {
            leaver = m_leaving.erase(leaver);
            continue;
        }
        // Only the host acts on it, through the session, so that every machine hears of the departure alike; it waits
        // for the frames still on their way, which go unordered.
        if (m_session.isHost() && m_frames.held(machine) >= leaving.sent && !std::exchange(leaving.dismissed, true)) {
            dbTracef("P2PNetwork: machine %u leaves after %u frames", machine, leaving.sent);
            m_session.destroyPlayer(machine);
        }
        // One tick of the grace period passes, on every machine and not just the host. At 0 the
        // entry stays, but isLagging counts the machine again.
        leaving.unlagged = std::max(leaving.unlagged - 1, 0);
        ++leaver;
    }
}

void P2PNetwork::handOnFramesOf(std::uint32_t machine) {
    // Each packet travels as its own message behind a 6-byte header. They may arrive in any order,
    // since a packet carries its own sequence byte.
    for (const LockstepFrames::Owed& owed : m_frames.takeOwed(machine)) {
        for (const LockstepFrames::Bytes& packet : owed.packets) {
            ByteWriter writer;
            writer.writeAll(kHandedOnType, std::uint8_t(0), machine);
            writer.writeArray(packet);
            m_session.sendTo(owed.to, writer.bytes().data(), writer.size(), kUnordered, kHighPriority);
        }
    }
}

void P2PNetwork::onDeparture(std::uint32_t machine) {
    // Without a value there is nothing to announce, and no notice goes out.
    const std::optional<std::uint32_t> held = m_frames.departed(machine);
    if (!held)
        return;
    ByteWriter notice;
    notice.writeAll(kLeaveNoticeType, std::uint8_t(0), machine, *held);
    m_session.sendToAll(notice.bytes().data(), notice.size(), kOrdered, kHighPriority);
    handOnFramesOf(machine);
}

int P2PNetwork::readyFrameCount() {
    return m_frames.takeNext() ? 1 : 0;
}

bool P2PNetwork::runFrame() {
    // Only a frame taken by readyFrameCount can run, so that call has to come first.
    if (!m_frames.hasTaken())
        return false;
    LockstepFrames::Step step = m_frames.runTaken();
    // Every machine writes its side of the divergence, those that stay in step too: one dump alone has nothing to be
    // compared with.
    if (SyncChecker* checker = SyncChecker::instance(); checker && !step.outOfSync.empty())
        checker->dumpSyncFiles();
    // The frame is given up here: its orders are not carried out and no checksum enters the delay
    // line.
    if (step.localOutOfSync) {
        dbWarningf("P2PNetwork: this machine is out of sync at frame %d", Universe::instance().getFrameCount());
        if (m_hooks.outOfSync)
            m_hooks.outOfSync();
        return false;
    }
    // Leaving a game that has its outcome is no defeat: the players of that machine stay as they are.
    const bool finished = m_hooks.finished && m_hooks.finished();
    // Machines out of step are added even when the game is finished; only those that left are
    // spared.
    std::vector<std::uint32_t> dying = finished ? std::vector<std::uint32_t>{} : step.leavers;
    dying.insert(dying.end(), step.outOfSync.begin(), step.outOfSync.end());
    if (finished)
        for (const std::uint32_t machine : step.leavers)
            dbTracef("P2PNetwork: machine %u left the finished game at frame %d", machine,
                     Universe::instance().getFrameCount() + 1);
    FrameOrders frame;
    // Recording has to come before the loop below, which moves the orders out of the step and
    // leaves null pointers behind.
    if (Recorder::isRecording()) {
        // A recording replays the deaths at the same frame: the drop of a machine in a recording is that.
        for (const std::uint32_t machine : dying)
            Recorder::instance()->recordOrder(DropPlayerOrder(0, int(machine)));
        for (const auto& order : step.orders)
            Recorder::instance()->recordOrder(*order);
    }
    for (std::unique_ptr<Order>& order : step.orders)
        frame.add(std::move(order));
    Universe::instance().advanceFrame();
    // The order is the same on every machine and must stay so: the frame advances, then the
    // players of lost machines die, then the orders run. An order in this frame therefore already
    // meets those players dead.
    for (const std::uint32_t machine : dying) {
        dbTracef("P2PNetwork: machine %u plays no more from frame %d", machine, Universe::instance().getFrameCount());
        Net::killPlayersOfMachine(int(machine));
    }
    frame.execute();
    // Taken after the orders, so that it covers their effect. It also lets send go on if the line
    // had run empty.
    m_delayLine.push_back(syncValue());
    return true;
}

void P2PNetwork::sendOrder(std::unique_ptr<Order> order) {
    switch (order->getType()) {
    case OrderType::Chat: return routeChat(std::move(order));
    case OrderType::Pause:
    case OrderType::Unpause: return;  // a game between machines is not paused by orders
    case OrderType::DropPlayer: {
        const std::vector<std::uint8_t> bytes = order->toBytes();
        m_session.sendToAll(bytes.data(), bytes.size(), kOrdered, kHighPriority);
        // The session's message is for the others, and onMessage ignores this machine's own id, so
        // the request is made here directly. It has an effect only if this machine is the host.
        requestDrop(m_session.getLocalPlayerId(),
                    std::uint32_t(static_cast<const DropPlayerOrder&>(*order).getMachineId()));
        return;
    }
    // The order is not carried out now. It leaves with the next frame and takes effect when that
    // frame is played, here as on the other machines.
    default: m_pending.add(std::move(order));
    }
}

void P2PNetwork::routeChat(std::unique_ptr<Order> order) {
    auto& chat = static_cast<ChatOrder&>(*order);
    // Written out before markDelivered changes the message, so the others receive the mode as the
    // sender chose it.
    const std::vector<std::uint8_t> bytes = chat.toBytes();
    const GameSettings& settings = *GameSettings::i();
    const ChatMessage& message = chat.getMessage();
    const auto sendTo = [&](int slot) {
        const GamePlayerInfo* info = settings.getPlayerInfo(slot);
        const std::uint32_t local = m_session.getLocalPlayerId();
        // The local machine is left out because the chat is carried out here at the end in any
        // case.
        if (info && info->type == PlayerType::Human && info->machineId > 0 && std::uint32_t(info->machineId) != local)
            m_session.sendTo(std::uint32_t(info->machineId), bytes.data(), bytes.size(), kOrdered, kLowPriority);
    };
    std::uint8_t delivered = message.target;
    switch (message.mode) {
    case ChatMessage::Mode::Player: sendTo(message.target); break;
    case ChatMessage::Mode::Team: {
        const GamePlayerInfo* own = settings.getPlayerInfo(message.sender);
        for (int slot = 0; slot < settings.getPlayerCount(); ++slot)
            if (own && settings.getPlayerInfo(slot)->team == own->team)
                sendTo(slot);
        delivered = ChatMessage::kToAllies;
        break;
    }
    case ChatMessage::Mode::Everyone:
        m_session.sendToAll(bytes.data(), bytes.size(), kOrdered, kLowPriority);
        delivered = ChatMessage::kToEveryone;
        break;
    case ChatMessage::Mode::Delivered: break;
    }
    chat.markDelivered(delivered);
    OrderValidator::execute(chat);
}

bool P2PNetwork::isLagging(int machineId) const {
    const auto id = std::uint32_t(machineId);
    const auto leaving = m_leaving.find(id);
    // A leaver's counter is neither raised nor lowered while this returns early.
    if (machineId <= 0 || !m_frames.has(id) || id == m_frames.local() || m_frames.hasDeparted(id) ||
        (leaving != m_leaving.end() && leaving->second.unlagged > 0))
        return false;  // one that goes, or has gone, is played to its end; there is nobody to drop
    int& counter = m_lagCounters[id];
    // The counter moves by one per call, not per tick. From 0 it takes 10 calls in a row at 12 or
    // more frames behind to show a machine as lagging; from the ceiling of 20 it takes 11 better
    // calls to fall to 9, so a short recovery does not hide a lasting lag.
    counter = m_frames.lagBehind(id) >= kLagThreshold ? std::min(counter + 1, kLagCeiling) : std::max(counter - 1, 0);
    return counter >= kLagging;
}
