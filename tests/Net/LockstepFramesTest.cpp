#include "Net/Lockstep/LockstepFrames.h"
#include "Net/Orders/PlayerOrders.h"
#include "Orvask/ByteWriter.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Filing = LockstepFrames::Filing;

constexpr LockstepFrames::MachineId kHost = 1;
constexpr LockstepFrames::MachineId kGuest = 2;
constexpr LockstepFrames::MachineId kThird = 3;

/// A frame packet: the frame of these orders with this checksum, then the low bytes of sequence and count.
Bytes packet(std::uint32_t sequence, std::uint32_t checksum = 0, std::vector<std::unique_ptr<Order>> orders = {}) {
    FrameOrders frame(checksum);
    for (auto& order : orders)
        frame.add(std::move(order));
    ByteWriter writer;
    frame.write(writer);
    writer.writeAll(std::uint8_t(sequence), std::uint8_t(0));
    return writer.bytes();
}

template <class... Orders>
std::vector<std::unique_ptr<Order>> orders(std::unique_ptr<Orders>... each) {
    std::vector<std::unique_ptr<Order>> list;
    (list.push_back(std::move(each)), ...);
    return list;
}

/// Slot 0 a person on the host, 1 a person on the guest, 2 a computer on the host, 3 a person on the third machine.
std::vector<LockstepFrames::Slot> slots() {
    return {{kHost, true}, {kGuest, true}, {kHost, false}, {kThird, true}};
}

/// Files every machine's frame `sequence`, takes it and runs it.
LockstepFrames::Step playFrame(LockstepFrames& frames, std::uint32_t sequence) {
    for (const auto machine : frames.machines())
        frames.file(machine, packet(sequence));
    EXPECT_TRUE(frames.takeNext());
    return frames.runTaken();
}

}  // namespace

TEST(Lockstep, AFrameRunsOnlyWithEveryMachinesFrameAndOrdersOfEachMachineCountForItsOwnPlayersAlone) {
    LockstepFrames frames({kHost, kGuest}, kGuest, slots());
    EXPECT_EQ(frames.file(kHost, packet(0)), Filing::Kept);
    EXPECT_EQ(frames.countReady(), 0);
    EXPECT_FALSE(frames.takeNext());

    ChatMessage chat{1, 0, ChatMessage::Mode::Everyone, u"inside a frame"};
    EXPECT_EQ(frames.file(kGuest, packet(0, 0,
                                         orders(std::make_unique<SurrenderOrder>(1),  // its own: kept
                                                std::make_unique<SurrenderOrder>(0),  // the host's player
                                                std::make_unique<SurrenderOrder>(2),  // the host's computer
                                                std::make_unique<PauseOrder>(1), std::make_unique<UnpauseOrder>(1, 0),
                                                std::make_unique<DropPlayerOrder>(1, int(kHost)),
                                                std::make_unique<ChatOrder>(chat)))),
              Filing::Kept);
    EXPECT_EQ(frames.file(kHost, packet(1, 0, orders(std::make_unique<SurrenderOrder>(2)))), Filing::Kept);
    EXPECT_EQ(frames.countReady(), 1);
    ASSERT_TRUE(frames.takeNext());
    ASSERT_NE(frames.localFrame(), nullptr);
    EXPECT_EQ(frames.localFrame()->getOrders().size(), 7u);  // what the machine itself sent, for its feedback

    LockstepFrames::Step step = frames.runTaken();
    ASSERT_EQ(step.orders.size(), 1u);
    EXPECT_EQ(step.orders[0]->getPlayer(), 1);
    EXPECT_TRUE(step.leavers.empty());
    EXPECT_TRUE(step.outOfSync.empty());

    frames.file(kGuest, packet(1));
    ASSERT_TRUE(frames.takeNext());
    step = frames.runTaken();
    ASSERT_EQ(step.orders.size(), 1u);  // the host runs the computer player of slot 2
    EXPECT_EQ(step.orders[0]->getPlayer(), 2);
}

TEST(Lockstep, WhatAHostilePeerSendsIsRefusedAndTheFirstCopyOfAFrameStands) {
    LockstepFrames frames({kHost, kGuest}, kHost, slots());
    EXPECT_EQ(frames.file(7, packet(0)), Filing::Unknown);
    for (const Bytes& shortOne : {Bytes{}, Bytes{0x80}, Bytes{0x80, 0x00}, Bytes{0x80, 0x00, 0x00}})
        EXPECT_EQ(frames.file(kGuest, shortOne), Filing::Malformed) << shortOne.size();

    EXPECT_EQ(frames.file(kGuest, packet(0, 0, orders(std::make_unique<SurrenderOrder>(1)))), Filing::Kept);
    EXPECT_EQ(frames.file(kGuest, packet(0, 0, orders(std::make_unique<SurrenderOrder>(1)))), Filing::Duplicate);
    EXPECT_EQ(frames.file(kGuest, packet(0)), Filing::Malformed);  // the same frame with other orders
    frames.file(kHost, packet(0));
    ASSERT_TRUE(frames.takeNext());
    EXPECT_EQ(frames.runTaken().orders.size(), 1u);
    EXPECT_EQ(frames.file(kGuest, packet(0)), Filing::Duplicate);  // of a frame that has run

    // A frame that claims to be far ahead is only ever taken as one of the next 127.
    EXPECT_EQ(frames.file(kGuest, packet(1 + 200)), Filing::Duplicate);
    EXPECT_LE(frames.buffered(kGuest), std::size_t(LockstepFrames::kMostAhead) + 1);

    // Frames handed on: only those of a machine that has left, not by itself, and the first copy stands.
    LockstepFrames three({kHost, kGuest, kThird}, kHost, slots());
    EXPECT_EQ(three.fileHandedOn(kGuest, kThird, packet(0)), Filing::Unknown);  // it has not left
    three.file(kThird, packet(0, 0, orders(std::make_unique<SurrenderOrder>(3))));
    three.departed(kThird);
    EXPECT_EQ(three.fileHandedOn(kThird, kThird, packet(1)), Filing::Unknown);
    EXPECT_EQ(three.fileHandedOn(7, kThird, packet(1)), Filing::Unknown);
    three.noticeReceived(kGuest, kThird, 2);  // the guest holds two of its frames
    EXPECT_EQ(three.fileHandedOn(kGuest, kThird, packet(0)), Filing::Malformed);
    EXPECT_EQ(three.fileHandedOn(kGuest, kThird, packet(1)), Filing::Kept);
}

// A frame of a machine that left is taken only from a machine that has said it holds that frame: one handed on before
// the sender's word of how many it holds (they travel apart) waits for that word, and one past it is refused.
TEST(Lockstep, AFrameOfAMachineThatLeftIsTakenOnlyFromOneThatSaidItHoldsIt) {
    LockstepFrames frames({kHost, kGuest, kThird}, kHost, slots());
    frames.file(kThird, packet(0));
    ASSERT_EQ(frames.departed(kThird), 1u);
    EXPECT_EQ(frames.fileHandedOn(kGuest, kThird, packet(1)), Filing::Held);
    EXPECT_EQ(frames.fileHandedOn(kGuest, kThird, packet(4)), Filing::Held);
    EXPECT_EQ(frames.held(kThird), 1u) << "nothing is taken before the guest's word";

    frames.noticeReceived(kGuest, kThird, 3);
    EXPECT_EQ(frames.held(kThird), 2u) << "frame 1 is taken with the word; frame 4 is past it";
    EXPECT_EQ(frames.fileHandedOn(kGuest, kThird, packet(3)), Filing::Unknown);
    EXPECT_EQ(frames.fileHandedOn(kGuest, kThird, packet(2)), Filing::Kept);
    EXPECT_EQ(frames.held(kThird), 3u);
    EXPECT_EQ(frames.agreedEnd(kThird), 3u);

    // What waits for a word is bounded by what a machine keeps to hand on.
    LockstepFrames flooded({kHost, kGuest, kThird}, kHost, slots());
    flooded.departed(kThird);
    for (std::size_t sent = 0; sent < LockstepFrames::kFramesKept; ++sent)
        ASSERT_EQ(flooded.fileHandedOn(kGuest, kThird, packet(std::uint32_t(sent))), Filing::Held);
    EXPECT_EQ(flooded.fileHandedOn(kGuest, kThird, packet(0)), Filing::Unknown);
}

// A machine that hands on frames of one that left and goes itself before its word of how many it holds arrives: what
// it handed on is never taken, and the game does not wait for it. The machine that left ends where those that remain
// hold it.
TEST(Lockstep, FramesHandedOnByAMachineThatGoesBeforeItsWordAreNotTakenAndNotWaitedFor) {
    constexpr LockstepFrames::MachineId kFourth = 4;
    LockstepFrames frames({kHost, kGuest, kThird, kFourth}, kHost, slots());
    for (std::uint32_t sequence = 0; sequence < 4; ++sequence)
        for (const auto machine : {kHost, kGuest, kThird})
            frames.file(machine, packet(sequence));
    for (std::uint32_t sequence = 0; sequence < 2; ++sequence)
        frames.file(kFourth, packet(sequence));
    ASSERT_EQ(frames.departed(kFourth), 2u);
    frames.noticeReceived(kGuest, kFourth, 2);
    EXPECT_EQ(frames.fileHandedOn(kThird, kFourth, packet(2)), Filing::Held);
    EXPECT_EQ(frames.fileHandedOn(kThird, kFourth, packet(3)), Filing::Held);
    EXPECT_EQ(frames.agreedEnd(kFourth), std::nullopt) << "the third machine has not said how many it holds";

    ASSERT_EQ(frames.departed(kThird), 4u);
    frames.noticeReceived(kGuest, kThird, 4);
    EXPECT_EQ(frames.agreedEnd(kFourth), 2u);
    EXPECT_EQ(frames.held(kFourth), 2u) << "what the third machine handed on is not taken";
    for (int run = 0; run < 3; ++run) {
        ASSERT_TRUE(frames.takeNext()) << "frame " << run;
        const LockstepFrames::Step step = frames.runTaken();
        EXPECT_EQ(std::ranges::count(step.leavers, kFourth), run == 2 ? 1 : 0) << "frame " << run;
    }
}

// No machine can hold frames of one that left further than two windows beyond the machine that holds the fewest, for
// each waits for the others' frames to run its own. One that says it holds more, and hands on frames of its own making,
// plays the machine that left no further than that, on every machine alike.
TEST(Lockstep, AMachineThatSaysItHoldsMoreFramesOfOneThatLeftThanItCanIsBelievedOnlyAsFarAsItCould) {
    constexpr std::uint32_t kHeld = 2;
    constexpr std::uint32_t kMost = kHeld + LockstepFrames::kMostHeldBeyondFewest;
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {
        {kHeld, kHeld}, {kHeld + 20, kHeld + 20}, {kMost, kMost}, {kMost + 1, kMost}, {UINT32_MAX, kMost}};
    for (const auto& [said, end] : cases) {
        LockstepFrames frames({kHost, kGuest, kThird}, kHost, slots());
        for (std::uint32_t sequence = 0; sequence < kHeld; ++sequence)
            frames.file(kThird, packet(sequence));
        ASSERT_EQ(frames.departed(kThird), kHeld);
        frames.noticeReceived(kGuest, kThird, said);
        EXPECT_EQ(frames.agreedEnd(kThird), end) << said;
    }

    // The guest says it holds a thousand and hands on forged frames, each a surrender of the third machine's player.
    LockstepFrames frames({kHost, kGuest, kThird}, kHost, slots());
    ASSERT_EQ(frames.departed(kThird), 0u);
    frames.noticeReceived(kGuest, kThird, 1000);
    for (std::uint32_t sequence = 0; sequence < 100; ++sequence)
        frames.fileHandedOn(kGuest, kThird, packet(sequence, 0, orders(std::make_unique<SurrenderOrder>(3))));
    std::uint32_t ran = 0;
    std::uint32_t forged = 0;
    for (bool ended = false; !ended; ++ran) {
        ASSERT_LT(ran, 100u);
        frames.file(kHost, packet(ran));
        frames.file(kGuest, packet(ran));
        ASSERT_TRUE(frames.takeNext());
        const LockstepFrames::Step step = frames.runTaken();
        forged += std::uint32_t(step.orders.size());
        ended = !step.leavers.empty();
    }
    EXPECT_EQ(forged, LockstepFrames::kMostHeldBeyondFewest);
    EXPECT_EQ(ran, LockstepFrames::kMostHeldBeyondFewest + 1);
}

TEST(Lockstep, SequenceBytesWidenAroundTheFrameToBeTaken) {
    LockstepFrames frames({kHost, kGuest}, kHost, slots());
    for (std::uint32_t sequence = 0; sequence < 0x1FF; ++sequence)
        playFrame(frames, sequence);
    EXPECT_EQ(frames.file(kGuest, packet(0x202)), Filing::Kept);  // byte 0x02 three frames ahead
    EXPECT_EQ(frames.file(kGuest, packet(0x1FF)), Filing::Kept);
    EXPECT_EQ(frames.file(kHost, packet(0x1FF)), Filing::Kept);
    ASSERT_TRUE(frames.takeNext());
    frames.runTaken();
    EXPECT_EQ(frames.file(kGuest, packet(0x1FE)), Filing::Duplicate);  // byte 0xFE, one behind
    EXPECT_EQ(frames.buffered(kGuest), 1u);
}

TEST(Lockstep, TheVoteKeepsTheHostsWordBetweenTwoAndTheMajorityAmongThree) {
    LockstepFrames two({kHost, kGuest}, kGuest, slots());
    two.file(kHost, packet(0, 10));
    two.file(kGuest, packet(0, 11));
    ASSERT_TRUE(two.takeNext());
    LockstepFrames::Step step = two.runTaken();
    EXPECT_EQ(step.outOfSync, std::vector<LockstepFrames::MachineId>{kGuest});
    EXPECT_TRUE(step.localOutOfSync);

    LockstepFrames three({kHost, kGuest, kThird}, kHost, slots());
    three.file(kHost, packet(0, 10));
    three.file(kGuest, packet(0, 11));
    three.file(kThird, packet(0, 11));
    ASSERT_TRUE(three.takeNext());
    step = three.runTaken();
    EXPECT_EQ(step.outOfSync, std::vector<LockstepFrames::MachineId>{kHost});
    EXPECT_TRUE(step.localOutOfSync);

    LockstepFrames seen({kHost, kGuest, kThird}, kThird, slots());
    seen.file(kHost, packet(0, 10));
    seen.file(kGuest, packet(0, 10));
    seen.file(kThird, packet(0, 11));
    ASSERT_TRUE(seen.takeNext());
    EXPECT_TRUE(seen.runTaken().localOutOfSync);

    LockstepFrames dropping({kHost, kGuest, kThird}, kHost, slots());
    dropping.file(kHost, packet(0, 10));
    dropping.file(kGuest, packet(0, 10));
    dropping.file(kThird, packet(0, 11));
    ASSERT_TRUE(dropping.takeNext());
    step = dropping.runTaken();
    EXPECT_FALSE(step.localOutOfSync);
    EXPECT_FALSE(dropping.has(kThird));  // the game goes on without it
    EXPECT_EQ(dropping.countReady(), 0);
}

TEST(Lockstep, AMachineThatLeavesIsPlayedToTheLastFrameThatAnyOtherHolds) {
    LockstepFrames frames({kHost, kGuest, kThird}, kGuest, slots());
    playFrame(frames, 0);
    for (std::uint32_t sequence = 1; sequence <= 4; ++sequence)
        frames.file(kHost, packet(sequence, 0, orders(std::make_unique<SurrenderOrder>(2))));

    // The host goes. This machine holds its frames up to 4; the third says it holds up to 2.
    EXPECT_EQ(frames.departed(kHost), 5u);
    EXPECT_EQ(frames.departed(kHost), std::nullopt);  // told once
    EXPECT_EQ(frames.agreedEnd(kHost), std::nullopt);
    frames.file(kGuest, packet(1));
    frames.file(kThird, packet(1));
    EXPECT_FALSE(frames.takeNext());         // until the others have said
    frames.noticeReceived(kHost, kHost, 0);  // nobody speaks for itself
    frames.noticeReceived(kThird, kHost, 3);
    frames.noticeReceived(kThird, kHost, 1);  // nor says it twice
    EXPECT_EQ(frames.agreedEnd(kHost), 5u);

    // The third lacks frames 3 and 4: it is handed them once.
    const std::vector<LockstepFrames::Owed> owed = frames.takeOwed(kHost);
    ASSERT_EQ(owed.size(), 1u);
    EXPECT_EQ(owed[0].to, kThird);
    EXPECT_EQ(owed[0].packets, (std::vector<Bytes>{packet(3, 0, orders(std::make_unique<SurrenderOrder>(2))),
                                                   packet(4, 0, orders(std::make_unique<SurrenderOrder>(2)))}));
    EXPECT_TRUE(frames.takeOwed(kHost).empty());

    for (std::uint32_t sequence = 1; sequence <= 4; ++sequence) {
        frames.file(kGuest, packet(sequence));
        frames.file(kThird, packet(sequence));
        ASSERT_TRUE(frames.takeNext());
        const LockstepFrames::Step step = frames.runTaken();
        EXPECT_TRUE(step.leavers.empty());
        ASSERT_EQ(step.orders.size(), 1u) << sequence;  // the host's computer player, from the host's frame
    }
    frames.file(kGuest, packet(5));
    frames.file(kThird, packet(5));
    ASSERT_TRUE(frames.takeNext());
    LockstepFrames::Step step = frames.runTaken();
    EXPECT_EQ(step.leavers, std::vector<LockstepFrames::MachineId>{kHost});
    EXPECT_FALSE(frames.has(kHost));
    // Its computer player now belongs to the machine of lowest id, which the session makes the host; its person to
    // nobody.
    EXPECT_EQ(frames.controllerOf(2), kGuest);
    EXPECT_EQ(frames.controllerOf(0), std::nullopt);
    EXPECT_EQ(frames.humanSlotsOf(kHost), std::vector<int>{0});
    EXPECT_EQ(frames.controllerOf(6), std::nullopt);
    EXPECT_EQ(frames.controllerOf(-1), std::nullopt);
}

/// Two machines that stay, each with its own frames; the test carries what they send each other.
TEST(Lockstep, WhenAMachineDiesAfterReachingOnlyOneOtherWithItsLastFramesBothRunThemAndKillItsPlayerAtOneFrame) {
    LockstepFrames ahead({kHost, kGuest, kThird}, kHost, slots());
    LockstepFrames behind({kHost, kGuest, kThird}, kGuest, slots());
    const auto thirdsFrame = [](std::uint32_t sequence) {
        return packet(sequence, 0, orders(std::make_unique<SurrenderOrder>(3)));
    };
    for (LockstepFrames* machine : {&ahead, &behind})
        for (std::uint32_t sequence = 0; sequence <= 6; ++sequence)
            for (const auto from : {kHost, kGuest})
                machine->file(from, packet(sequence));
    // The third's frames 0 to 4 reach the host; only 0 and 1 reach the guest before the third dies.
    for (std::uint32_t sequence = 0; sequence <= 4; ++sequence) {
        ahead.file(kThird, thirdsFrame(sequence));
        if (sequence <= 1)
            behind.file(kThird, thirdsFrame(sequence));
    }

    /// What each frame run does: the players that order in it, and the machines whose players die.
    using Played = std::vector<std::pair<std::vector<int>, std::vector<LockstepFrames::MachineId>>>;
    const auto play = [](LockstepFrames& machine, Played& played) {
        while (machine.takeNext()) {
            LockstepFrames::Step step = machine.runTaken();
            std::vector<int> players;
            for (const auto& order : step.orders)
                players.push_back(order->getPlayer());
            played.emplace_back(players, step.leavers);
        }
    };
    Played aheadPlayed;
    Played behindPlayed;
    play(ahead, aheadPlayed);
    play(behind, behindPlayed);
    ASSERT_EQ(aheadPlayed.size(), 5u);
    ASSERT_EQ(behindPlayed.size(), 2u);

    // Each hears of the death on its own, tells the other how much it holds, and hands on what the other lacks.
    EXPECT_EQ(ahead.departed(kThird), 5u);
    EXPECT_EQ(behind.departed(kThird), 2u);
    behind.noticeReceived(kHost, kThird, 5);
    ahead.noticeReceived(kGuest, kThird, 2);
    EXPECT_EQ(ahead.agreedEnd(kThird), 5u);
    EXPECT_EQ(behind.agreedEnd(kThird), 5u);
    EXPECT_TRUE(behind.takeOwed(kThird).empty());
    play(behind, behindPlayed);
    EXPECT_EQ(behindPlayed.size(), 2u) << "frames that only the host holds are awaited";

    const std::vector<LockstepFrames::Owed> owed = ahead.takeOwed(kThird);
    ASSERT_EQ(owed.size(), 1u);
    EXPECT_EQ(owed[0].to, kGuest);
    ASSERT_EQ(owed[0].packets.size(), 3u);
    for (const Bytes& handedOn : owed[0].packets)
        EXPECT_EQ(behind.fileHandedOn(kHost, kThird, handedOn), LockstepFrames::Filing::Kept);

    play(ahead, aheadPlayed);
    play(behind, behindPlayed);
    ASSERT_EQ(aheadPlayed.size(), 7u);
    EXPECT_EQ(aheadPlayed[4].first, std::vector<int>{3});
    EXPECT_EQ(aheadPlayed[5].second, std::vector<LockstepFrames::MachineId>{kThird});
    EXPECT_EQ(behindPlayed, aheadPlayed);
}

// Two honest machines have run different numbers of frames of one that left; another says it holds fewer than it
// could, to each the same or to each another count, the host as well as a machine of higher id. Both still play the
// one that left to the most that any holds and kill its player at one frame: a count said too low pulls the end below
// nobody's frames.
TEST(Lockstep, AMachineThatSaysItHoldsFewerFramesOfOneThatLeftThanItDoesSplitsNobody) {
    constexpr LockstepFrames::MachineId kFourth = 4;
    constexpr std::uint32_t kAhead = 45;
    constexpr std::uint32_t kBehind = 42;
    struct Machines {
        LockstepFrames::MachineId liar = 0;
        LockstepFrames::MachineId ahead = 0;
        LockstepFrames::MachineId behind = 0;
    };
    const Machines arrangements[] = {{kFourth, kHost, kGuest}, {kHost, kGuest, kFourth}};
    const std::pair<std::uint32_t, std::uint32_t> saidToEach[] = {{0, 0}, {3, 3}, {3, 20}, {kBehind + 1, 1}};
    for (const auto& [liar, aheadId, behindId] : arrangements) {
        for (const auto& [toAhead, toBehind] : saidToEach) {
            SCOPED_TRACE(testing::Message() << "machine " << liar << " said " << toAhead << " and " << toBehind);
            LockstepFrames ahead({kHost, kGuest, kThird, kFourth}, aheadId, slots());
            LockstepFrames behind({kHost, kGuest, kThird, kFourth}, behindId, slots());
            const auto thirdsFrame = [](std::uint32_t sequence) {
                return packet(sequence, 0, orders(std::make_unique<SurrenderOrder>(3)));
            };
            for (LockstepFrames* machine : {&ahead, &behind})
                for (std::uint32_t sequence = 0; sequence < kAhead + 5; ++sequence)
                    for (const auto from : {kHost, kGuest, kFourth})
                        machine->file(from, packet(sequence));
            for (std::uint32_t sequence = 0; sequence < kAhead; ++sequence) {
                ahead.file(kThird, thirdsFrame(sequence));
                if (sequence < kBehind)
                    behind.file(kThird, thirdsFrame(sequence));
            }
            /// The frame, counted from 1, in which the third machine's player dies.
            const auto play = [](LockstepFrames& machine, std::uint32_t& ran, std::optional<std::uint32_t>& death) {
                while (machine.takeNext()) {
                    const LockstepFrames::Step step = machine.runTaken();
                    ++ran;
                    if (std::ranges::count(step.leavers, kThird) != 0)
                        death = ran;
                }
            };
            std::uint32_t aheadRan = 0;
            std::uint32_t behindRan = 0;
            std::optional<std::uint32_t> aheadDeath;
            std::optional<std::uint32_t> behindDeath;
            play(ahead, aheadRan, aheadDeath);
            play(behind, behindRan, behindDeath);
            ASSERT_EQ(aheadRan, kAhead);
            ASSERT_EQ(behindRan, kBehind);

            EXPECT_EQ(ahead.departed(kThird), kAhead);
            EXPECT_EQ(behind.departed(kThird), kBehind);
            ahead.noticeReceived(behindId, kThird, kBehind);
            behind.noticeReceived(aheadId, kThird, kAhead);
            ahead.noticeReceived(liar, kThird, toAhead);
            behind.noticeReceived(liar, kThird, toBehind);
            EXPECT_EQ(ahead.agreedEnd(kThird), kAhead);
            EXPECT_EQ(behind.agreedEnd(kThird), kAhead);
            for (const LockstepFrames::Owed& owed : ahead.takeOwed(kThird))
                if (owed.to == behindId)
                    for (const Bytes& handedOn : owed.packets)
                        EXPECT_EQ(behind.fileHandedOn(aheadId, kThird, handedOn), Filing::Kept);
            play(ahead, aheadRan, aheadDeath);
            play(behind, behindRan, behindDeath);
            EXPECT_EQ(aheadDeath, kAhead + 1);
            EXPECT_EQ(behindDeath, kAhead + 1);
        }
    }
}

TEST(Lockstep, AMachineFarBehindTheOthersLags) {
    LockstepFrames frames({kHost, kGuest, kThird}, kHost, slots());
    for (std::uint32_t sequence = 0; sequence < 13; ++sequence) {
        frames.file(kHost, packet(sequence));
        frames.file(kThird, packet(sequence));
    }
    EXPECT_EQ(frames.lagBehind(kGuest), 13);
    EXPECT_EQ(frames.lagBehind(kThird), 0);
}
