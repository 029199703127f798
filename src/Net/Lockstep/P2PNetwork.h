#pragma once

#include "Net/FramePacer.h"
#include "Net/INetwork.h"
#include "Net/Lockstep/LockstepFrames.h"
#include "Sim/Task/Task.h"

#include <deque>
#include <functional>
#include <map>

namespace Net {
class Session;
struct SessionEvent;
}  // namespace Net

/// The network of a game between machines, in lockstep: every machine sends, once a step, a numbered frame with the
/// orders given on it since its last one, and runs frame k only once it holds frame k of every machine. Each frame
/// carries a word of the game's checksum of fifteen frames before; the machines vote on it, and one that disagrees
/// is dropped. Chat and the request to drop a machine go at once, outside the frames; pauses are not sent.
///
/// All of it runs on the main thread: its task takes what the session received, and the game asks it each step
/// whether a frame may run. What a peer sends is checked before anything is done with it (see LockstepFrames).
class P2PNetwork final : public INetwork, public Task {
public:
    /// What the running game does for the network, which it cannot reach itself.
    struct Hooks {
        std::function<void()> becameHost;
        /// This machine's state differs from the others'; the game ends.
        std::function<void()> outOfSync;
        /// The host has sent this machine away.
        std::function<void()> dropped;
        /// Whether the game has its outcome, as decided in the step (the same on every machine at every frame): a
        /// machine that leaves a finished game leaves its players as they are.
        std::function<bool()> finished;
    };

    /// A message that the machines exchange when one has left: how many of its frames the sender holds.
    static constexpr std::uint8_t kLeaveNoticeType = 0x6A;
    static constexpr std::size_t kLeaveNoticeBytes = 10;
    /// A frame of a machine that has left, handed on to one that lacks it: the type, a zero byte, the id of the machine
    /// that left, then its frame packet as it sent it.
    static constexpr std::uint8_t kHandedOnType = 0x6B;
    static constexpr std::size_t kHandedOnHeaderBytes = 6;
    /// A machine that leaves of its own accord says so as it goes: the type, a zero byte, then how many frames it has
    /// sent. Nobody shows it lagging for a few seconds, and the host, once it holds those frames, disconnects it at
    /// once rather than wait for its connection to close.
    static constexpr std::uint8_t kLeavingType = 0x6C;
    static constexpr std::size_t kLeavingBytes = 6;
    /// The checksums between the one that a frame carries and the state it describes.
    static constexpr int kSyncDelay = int(LockstepFrames::kSyncWindow);
    static constexpr int kLagThreshold = 12;
    static constexpr int kLagCeiling = 20;
    static constexpr int kLagging = 10;
    /// Network ticks, a few seconds, for a machine that leaves to be gone.
    static constexpr int kLeavingTicks = 90;

    /// Null unless a game between machines runs.
    static P2PNetwork* current();

    /// The session and the game's task are borrowed. The game's settings tell who plays which slot.
    P2PNetwork(Net::Session& session, Task& gameTask, Hooks hooks);
    ~P2PNetwork() override;

    bool runFrame() override;
    int readyFrameCount() override;
    const FrameOrders* localFrame() const override { return m_frames.localFrame(); }
    void sendOrder(std::unique_ptr<Order> order) override;
    bool isLagging(int machineId) const override;

    /// The network's tick: sends the pending frame, takes what arrived, feeds the pacer.
    int execute(float period) override;

    /// On the host: the machine is disconnected when it lags indeed. `from` asked for it.
    void requestDrop(std::uint32_t from, std::uint32_t machine);

    const LockstepFrames& frames() const { return m_frames; }
    std::uint32_t sentFrames() const { return m_sequence; }

private:
    void send();
    void receive();
    void onMessage(std::uint32_t from, const std::vector<std::uint8_t>& bytes);
    void onImmediateOrder(std::uint32_t from, const std::vector<std::uint8_t>& bytes);
    void onLeaveNotice(std::uint32_t from, const std::vector<std::uint8_t>& bytes);
    void onHandedOn(std::uint32_t from, const std::vector<std::uint8_t>& bytes);
    void onLeaving(std::uint32_t from, const std::vector<std::uint8_t>& bytes);
    void noticeLeavers();
    void handOnFramesOf(std::uint32_t machine);
    void onDeparture(std::uint32_t machine);
    void routeChat(std::unique_ptr<Order> order);
    void refuse(std::uint32_t from);
    std::uint32_t syncValue() const;

    Net::Session& m_session;
    Hooks m_hooks;
    LockstepFrames m_frames;
    FrameOrders m_pending;
    std::deque<std::uint32_t> m_delayLine;
    FramePacer m_pacer;
    std::uint32_t m_sequence = 0;
    std::uint32_t m_orderCount = 0;
    mutable std::map<std::uint32_t, int> m_lagCounters;
    /// A machine that said it leaves: the frames it sent, whether the host has disconnected it, and for how many more
    /// ticks it is not shown lagging (one that says so and then stalls the game can still be dropped).
    struct Leaving {
        std::uint32_t sent = 0;
        bool dismissed = false;
        int unlagged = kLeavingTicks;
    };
    std::map<std::uint32_t, Leaving> m_leaving;
    bool m_droppedTold = false;
};

namespace Net {

/// Kills the living players of the human slots of that machine: what happens, at one agreed frame, when it leaves.
void killPlayersOfMachine(int machineId);

}  // namespace Net
