#include "Net/Lockstep/LockstepFrames.h"

#include "Orvask/ByteReader.h"

#include <algorithm>
#include <functional>

LockstepFrames::LockstepFrames(const std::vector<MachineId>& machines, MachineId local, std::vector<Slot> slots)
    : m_local(local), m_slots(std::move(slots)) {
    for (const MachineId id : machines)
        m_peers[id];
    m_peers[local];
}

LockstepFrames::Filing LockstepFrames::file(MachineId from, std::span<const std::uint8_t> packet) {
    const auto found = m_peers.find(from);
    if (found == m_peers.end())
        return Filing::Unknown;
    if (packet.size() < kSmallestPacket)
        return Filing::Malformed;
    PeerState& peer = found->second;
    const auto step = static_cast<std::int8_t>(packet[packet.size() - kTrailerBytes] - std::uint8_t(peer.nextFrame));
    if (step < 0)
        return Filing::Duplicate;
    const std::uint32_t sequence = peer.nextFrame + std::uint32_t(step);
    const auto [filed, added] = peer.packets.try_emplace(sequence, packet.begin(), packet.end());
    if (added)
        return Filing::Kept;
    // The first copy stands; another with other orders is a peer that tells machines different things.
    return std::ranges::equal(filed->second, packet) ? Filing::Duplicate : Filing::Malformed;
}

std::uint32_t LockstepFrames::contiguous(const PeerState& peer) const {
    std::uint32_t count = 0;
    for (auto next = peer.packets.find(peer.nextFrame);
         next != peer.packets.end() && next->first == peer.nextFrame + count; ++next)
        ++count;
    return count;
}

int LockstepFrames::available(MachineId id, const PeerState& peer) const {
    if (!peer.departed)
        return int(contiguous(peer));
    const std::optional<std::uint32_t> end = agreedEnd(id);
    if (!end)
        return 0;  // until the others have said how much of it they hold
    if (peer.nextFrame >= *end || contiguous(peer) >= *end - peer.nextFrame)
        return INT_MAX;
    return int(contiguous(peer));
}

int LockstepFrames::countReady() const {
    int ready = INT_MAX;
    for (const auto& [id, peer] : m_peers)
        ready = std::min(ready, available(id, peer));
    return ready;
}

bool LockstepFrames::takeNext() {
    if (m_taken)
        return true;
    if (countReady() == 0)
        return false;
    for (auto& [id, peer] : m_peers) {
        if (peer.departed && peer.nextFrame >= agreedEnd(id).value_or(0)) {
            peer.ending = true;
            continue;
        }
        auto packet = peer.packets.extract(peer.nextFrame);
        ByteReader reader(std::span(packet.mapped()).first(packet.mapped().size() - kTrailerBytes));
        peer.current = FrameOrders::read(reader);
        peer.ran.insert(std::move(packet));
        if (peer.ran.size() > kFramesKept)
            peer.ran.erase(peer.ran.begin());
        ++peer.nextFrame;
    }
    m_taken = true;
    return true;
}

const FrameOrders* LockstepFrames::localFrame() const {
    const auto found = m_peers.find(m_local);
    if (!m_taken || found == m_peers.end() || !found->second.current)
        return nullptr;
    return &*found->second.current;
}

void LockstepFrames::vote(Step& step) {
    std::map<std::uint16_t, int> counts;
    for (const auto& [id, peer] : m_peers)
        if (peer.current)
            ++counts[peer.current->getSyncWord()];
    // The host's word stands unless another has more votes. The host is the member of lowest id, on every machine.
    std::optional<std::uint16_t> chosen;
    int chosenCount = 0;
    if (!m_peers.empty() && m_peers.begin()->second.current) {
        chosen = m_peers.begin()->second.current->getSyncWord();
        chosenCount = 1;
    }
    for (const auto& [word, count] : counts)
        if (count > chosenCount)
            std::tie(chosen, chosenCount) = std::pair(word, count);
    for (const auto& [id, peer] : m_peers)
        if (peer.current && peer.current->getSyncWord() != chosen)
            step.outOfSync.push_back(id);
}

bool LockstepFrames::isSessionOnly(OrderType type) {
    return type == OrderType::Chat || type == OrderType::Pause || type == OrderType::Unpause ||
           type == OrderType::DropPlayer;
}

LockstepFrames::Step LockstepFrames::runTaken() {
    Step step;
    if (!m_taken)
        return step;
    m_taken = false;
    for (auto peer = m_peers.begin(); peer != m_peers.end();) {
        if (peer->second.ending) {
            step.leavers.push_back(peer->first);
            peer = m_peers.erase(peer);
        } else {
            ++peer;
        }
    }
    vote(step);
    for (const MachineId id : step.outOfSync) {
        if (id == m_local)
            step.localOutOfSync = true;
        else
            m_peers.erase(id);
    }
    for (auto& [id, peer] : m_peers) {
        if (!peer.current)
            continue;
        for (std::unique_ptr<Order>& order : peer.current->takeOrders())
            if (!isSessionOnly(order->getType()) && mayOrderFor(id, order->getPlayer()))
                step.orders.push_back(std::move(order));
        peer.current.reset();
    }
    return step;
}

// Leaving

std::optional<std::uint32_t> LockstepFrames::departed(MachineId machine) {
    const auto found = m_peers.find(machine);
    if (found == m_peers.end() || machine == m_local || found->second.departed)
        return std::nullopt;
    PeerState& peer = found->second;
    peer.departed = true;
    peer.notices = std::move(m_earlyNotices[machine]);
    m_earlyNotices.erase(machine);
    const std::uint32_t held = peer.nextFrame + contiguous(peer);
    peer.notices[m_local] = held;
    return held;
}

void LockstepFrames::noticeReceived(MachineId from, MachineId machine, std::uint32_t held) {
    const auto about = m_peers.find(machine);
    if (!has(from) || from == machine || from == m_local || about == m_peers.end())
        return;
    auto& notices = about->second.departed ? about->second.notices : m_earlyNotices[machine];
    if (!notices.try_emplace(from, held).second)
        return;  // the first word of each machine stands
    // What it handed on before its word came is taken now, as far as the word goes.
    const auto early = about->second.handedEarly.find(from);
    if (early == about->second.handedEarly.end())
        return;
    const std::vector<Bytes> packets = std::move(early->second);
    about->second.handedEarly.erase(early);
    for (const Bytes& packet : packets)
        fileHandedOn(from, machine, packet);
}

std::optional<std::uint32_t> LockstepFrames::agreedEnd(MachineId machine) const {
    const auto found = m_peers.find(machine);
    if (found == m_peers.end() || !found->second.departed)
        return std::nullopt;
    std::vector<std::uint32_t> said;  // the local machine is never departed: one notice at least
    for (const auto& [id, peer] : m_peers) {
        if (peer.departed)
            continue;  // a machine that has gone as well has nothing more to say
        const auto notice = found->second.notices.find(id);
        if (notice == found->second.notices.end())
            return std::nullopt;
        said.push_back(notice->second);
    }
    std::ranges::sort(said, std::greater{});
    const std::uint32_t most = said.front();
    // The bound is reckoned from the second most said, neither from the fewest nor from the host's count: a machine
    // that says it holds fewer than it does, the host too, would pull it below frames that others have run already,
    // and each would end the one that left where it stands. Whatever one machine says, the second most said is at
    // least what one of the others holds while two of them remain (with one, nobody is there to differ from it), and
    // none that tells the truth holds more than the bound beyond another. So a count no higher than the most that the
    // others hold changes nothing; every machine has the same notices of those that tell the truth, ends the one that
    // left at the same frame, and none has run a frame past it.
    const std::uint32_t from = said.size() > 1 ? said[1] : most;
    return std::min(most, from + std::min(kMostHeldBeyondFewest, UINT32_MAX - from));
}

const LockstepFrames::Bytes* LockstepFrames::packetOf(const PeerState& peer, std::uint32_t sequence) const {
    for (const auto* kept : {&peer.ran, &peer.packets})
        if (const auto found = kept->find(sequence); found != kept->end())
            return &found->second;
    return nullptr;
}

std::vector<LockstepFrames::Owed> LockstepFrames::takeOwed(MachineId machine) {
    std::vector<Owed> owed;
    const auto found = m_peers.find(machine);
    if (found == m_peers.end() || !found->second.departed)
        return owed;
    PeerState& gone = found->second;
    const std::uint32_t held = gone.notices.at(m_local);
    for (const auto& [to, theirs] : gone.notices) {
        if (to == m_local || !has(to) || std::ranges::find(gone.served, to) != gone.served.end())
            continue;
        gone.served.push_back(to);
        Owed share{to, {}};
        for (std::uint32_t sequence = theirs; sequence < held; ++sequence) {
            const Bytes* packet = packetOf(gone, sequence);
            if (!packet)
                break;  // run too long ago: it cannot be what the other lacks
            share.packets.push_back(*packet);
        }
        if (!share.packets.empty())
            owed.push_back(std::move(share));
    }
    return owed;
}

LockstepFrames::Filing LockstepFrames::fileHandedOn(MachineId from, MachineId machine,
                                                    std::span<const std::uint8_t> packet) {
    const auto about = m_peers.find(machine);
    if (!has(from) || from == m_local || from == machine || about == m_peers.end() || !about->second.departed)
        return Filing::Unknown;
    PeerState& gone = about->second;
    const auto said = gone.notices.find(from);
    if (said == gone.notices.end()) {
        std::vector<Bytes>& early = gone.handedEarly[from];
        if (early.size() >= kFramesKept)
            return Filing::Unknown;  // more than it can hold
        early.emplace_back(packet.begin(), packet.end());
        return Filing::Held;
    }
    if (packet.size() >= kSmallestPacket) {
        const auto step =
            static_cast<std::int8_t>(packet[packet.size() - kTrailerBytes] - std::uint8_t(gone.nextFrame));
        if (step >= 0 && gone.nextFrame + std::uint32_t(step) >= said->second)
            return Filing::Unknown;  // a frame that it did not say it holds
    }
    return file(machine, packet);
}

// The slots

std::optional<LockstepFrames::MachineId> LockstepFrames::controllerOf(int player) const {
    if (player < 0 || std::size_t(player) >= m_slots.size() || m_slots[std::size_t(player)].machine == 0)
        return std::nullopt;
    const Slot& slot = m_slots[std::size_t(player)];
    if (has(slot.machine))
        return slot.machine;
    if (!slot.human && !m_peers.empty())
        return m_peers.begin()->first;
    return std::nullopt;
}

bool LockstepFrames::mayOrderFor(MachineId machine, int player) const {
    return controllerOf(player) == machine;
}

std::vector<int> LockstepFrames::humanSlotsOf(MachineId machine) const {
    std::vector<int> slots;
    for (std::size_t slot = 0; slot < m_slots.size(); ++slot)
        if (m_slots[slot].human && m_slots[slot].machine == machine)
            slots.push_back(int(slot));
    return slots;
}

std::vector<LockstepFrames::MachineId> LockstepFrames::machines() const {
    std::vector<MachineId> ids;
    for (const auto& [id, peer] : m_peers)
        ids.push_back(id);
    return ids;
}

bool LockstepFrames::hasDeparted(MachineId machine) const {
    const auto found = m_peers.find(machine);
    return found != m_peers.end() && found->second.departed;
}

std::uint32_t LockstepFrames::held(MachineId machine) const {
    const auto found = m_peers.find(machine);
    return found == m_peers.end() ? 0 : found->second.nextFrame + contiguous(found->second);
}

std::size_t LockstepFrames::buffered(MachineId machine) const {
    const auto found = m_peers.find(machine);
    return found == m_peers.end() ? 0 : found->second.packets.size();
}

int LockstepFrames::lagBehind(MachineId machine) const {
    int behind = 0;
    for (const auto& [id, peer] : m_peers)
        if (id != machine)
            behind = std::max(behind, int(peer.packets.size()) - int(buffered(machine)));
    return behind;
}
