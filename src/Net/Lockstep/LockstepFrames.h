#pragma once

#include "Net/FrameOrders.h"

#include <array>
#include <climits>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

/// The frames that the machines of a lockstep game have delivered, and what every machine must agree on to run them:
/// which machines take part in a frame, whose orders count, and which machine is out of step.
///
/// Frame k of every machine runs in the k-th step of the game, on all machines at once, so whatever is decided here
/// depends only on the frames themselves and on notices that every machine receives alike, never on when a message
/// happened to arrive. A machine that leaves the session is played up to the last frame that any remaining machine
/// holds of it: they tell each other how many they hold, and the ones that hold more hand the frames on to those that
/// hold fewer. A machine may already have run frames that another never received before the sender died, and what
/// has run cannot be taken back. Its players are killed in the frame after that, on every machine the same.
///
/// Nothing here trusts a peer: a packet too short to hold a frame, a second copy of a frame with other bytes, orders
/// for a player that the sender does not control and orders that only the session may give are refused.
class LockstepFrames {
public:
    using MachineId = std::uint32_t;
    using Bytes = std::vector<std::uint8_t>;

    /// Bytes after the frame: the low bytes of the sequence and of the count of orders sent before it.
    static constexpr std::size_t kTrailerBytes = 2;
    static constexpr std::size_t kSmallestPacket = 2 + kTrailerBytes;
    /// How far ahead of what has run a machine may send; the trailer's byte tells no more.
    static constexpr std::uint32_t kMostAhead = 127;
    /// A machine sends a frame only while it holds the checksum that the frame carries, that of the frame this many
    /// before, so it never sends more than this many frames ahead of those it has run.
    static constexpr std::uint32_t kSyncWindow = 15;
    /// Since every machine waits for every other's frames to run its own, none holds more frames of one that left than
    /// two windows beyond the machine that holds the fewest, so none more than that beyond any other: one that says it
    /// holds more than that beyond the second most said is not believed.
    static constexpr std::uint32_t kMostHeldBeyondFewest = 2 * kSyncWindow;
    /// Frames of each machine kept after they have run, to hand on when it leaves: the others are never further
    /// behind than a machine may send ahead.
    static constexpr std::size_t kFramesKept = kMostAhead + 1;

    /// Who played each slot when the game began: its machine, and whether a person plays it.
    struct Slot {
        MachineId machine = 0;
        bool human = false;
    };

    /// Held: kept aside until its sender's word makes it one to take.
    enum class Filing { Kept, Duplicate, Malformed, Unknown, Held };

    LockstepFrames(const std::vector<MachineId>& machines, MachineId local, std::vector<Slot> slots);

    /// A frame packet: the frame, then the trailer. The local machine files its own packets as well.
    Filing file(MachineId from, std::span<const std::uint8_t> packet);

    /// The least number of frames, over the machines, that could run one after another now; INT_MAX without any.
    int countReady() const;
    /// Takes every machine's next frame, when all are there. Returns whether a frame is now ready to run.
    bool takeNext();
    bool hasTaken() const { return m_taken; }
    /// The local machine's orders of the frame that has been taken.
    const FrameOrders* localFrame() const;

    /// What running the taken frame does, in this order: the machines whose players die (they left, or are out of
    /// step), then the orders of the others, machines in ascending id.
    struct Step {
        std::vector<MachineId> leavers;
        std::vector<MachineId> outOfSync;
        bool localOutOfSync = false;
        std::vector<std::unique_ptr<Order>> orders;
    };
    /// Votes, removes the machines that leave or are out of step, and hands out the orders that may run.
    Step runTaken();

    // Leaving

    /// The session says that the machine has gone. Returns how many of its frames this machine holds (runs, or may
    /// run), which it tells the others; nothing for a machine that was not taking part.
    std::optional<std::uint32_t> departed(MachineId machine);
    /// Another machine holds `held` frames of the one that left.
    void noticeReceived(MachineId from, MachineId machine, std::uint32_t held);
    /// After what frame the machine that left is played no more, once every remaining machine has said: the most
    /// that any of them holds, but never more than kMostHeldBeyondFewest past the second most said, so that no machine
    /// can play the one that left on by frames of its own making. A machine that says it holds fewer than it does, the
    /// host as well as any other, changes nothing: the most said stands.
    std::optional<std::uint32_t> agreedEnd(MachineId machine) const;

    /// The frames of the machine that left that another remaining one lacks and this one holds, for each machine
    /// that has said how many it holds and was not yet served: each is served once.
    struct Owed {
        MachineId to = 0;
        std::vector<Bytes> packets;
    };
    std::vector<Owed> takeOwed(MachineId machine);
    /// A frame packet of a machine that left, handed on by another: filed as if it came from the one that left. The
    /// first copy stands; frames of a machine that has not left are nobody else's to give, and a machine hands on only
    /// frames below what it said it holds. One that comes before that word (the frames go unordered) waits for it.
    Filing fileHandedOn(MachineId from, MachineId machine, std::span<const std::uint8_t> packet);

    // The slots

    /// The machine whose orders count for the player: the one that played it from the start while it takes part; for a
    /// computer player whose machine has gone, the remaining machine of lowest id, which the session makes its host.
    std::optional<MachineId> controllerOf(int player) const;
    bool mayOrderFor(MachineId machine, int player) const;
    /// Human slots of that machine.
    std::vector<int> humanSlotsOf(MachineId machine) const;

    bool has(MachineId machine) const { return m_peers.count(machine) != 0; }
    /// Known to have gone: it is played to its agreed end and sends nothing more.
    bool hasDeparted(MachineId machine) const;
    /// Frames of the machine that this one holds in unbroken sequence from the first, run or not.
    std::uint32_t held(MachineId machine) const;
    std::vector<MachineId> machines() const;
    MachineId local() const { return m_local; }
    std::size_t buffered(MachineId machine) const;
    /// Records of frames that have come but not run; a machine that has far fewer than the others is behind.
    int lagBehind(MachineId machine) const;

private:
    struct PeerState {
        std::uint32_t nextFrame = 0;
        std::map<std::uint32_t, Bytes> packets;  // by sequence; never replaced once filed
        std::map<std::uint32_t, Bytes> ran;      // the last kFramesKept taken, by sequence
        std::optional<FrameOrders> current;
        bool departed = false;
        std::map<MachineId, std::uint32_t> notices;           // who holds how many of its frames, once it has departed
        std::vector<MachineId> served;                        // who was handed the frames it lacked
        std::map<MachineId, std::vector<Bytes>> handedEarly;  // handed on before the word of how many the sender holds
        bool ending = false;  // taken at its agreed end: its players die when the frame runs
    };

    std::uint32_t contiguous(const PeerState& peer) const;
    const Bytes* packetOf(const PeerState& peer, std::uint32_t sequence) const;
    int available(MachineId id, const PeerState& peer) const;
    void vote(Step& step);
    static bool isSessionOnly(OrderType type);

    std::map<MachineId, PeerState> m_peers;
    MachineId m_local = 0;
    std::vector<Slot> m_slots;
    bool m_taken = false;
    std::map<MachineId, std::map<MachineId, std::uint32_t>> m_earlyNotices;  // for machines not yet known to be gone
};
