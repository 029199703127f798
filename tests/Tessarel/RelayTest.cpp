/*
 * Joins meshes in one process over loopback, with relays between them that delay, jitter and drop
 * datagrams by a seeded choice, and checks what still gets through. Mesh and relay objects are
 * moved along by repeated service calls, which runUntil makes on the objects it is handed until
 * its condition holds or its time runs out. The first two tests do this on one thread. The two
 * leave tests hand host and relay to a second thread while the main thread destroys the guest, so
 * results shared between the threads are either atomic or read after the join.
 */
#include "Tessarel/Relay.h"
#include "Loopback.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace std::chrono_literals;
using namespace Tessarel;
using Loopback::runUntil;

TEST(Relay, AGameThroughADelayingReorderingLossyRelayStillGetsEveryMessageInOrder) {
    auto host = Mesh::host(Loopback::hostConfig(30));
    Relay relay(host->port(), {.delayMs = 30, .jitterMs = 20, .lossPercent = 10, .seed = 3});
    Mesh::JoinConfig join = Loopback::joinConfig(*host, 30, "Brannoc");
    // The guest is pointed at the relay's port instead of the host's, which puts the lossy link
    // between the two.
    join.host.port = relay.port();
    auto guest = Mesh::join(join);
    ASSERT_TRUE(runUntil([&] { return guest->joinState() == JoinState::Joined; }, 10s, *host, relay, *guest));
    Loopback::drain(*host);

    const auto start = std::chrono::steady_clock::now();
    std::vector<std::string> texts;
    for (int i = 0; i < 100; ++i) {
        const std::string text = std::to_string(i);
        guest->send(0, Bytes(text.begin(), text.end()), Delivery::Ordered, Priority::Normal);
        // The condition is never true, so this services all three for the full 2 ms. A hundred
        // rounds therefore take at least 200 ms, the lower bound checked at the end.
        runUntil([] { return false; }, 2ms, *host, relay, *guest);  // sent over time, so datagrams can overtake
    }
    runUntil(
        [&] {
            for (const Event& event : Loopback::drain(*host)) {
                if (event.kind == EventKind::Received)
                    texts.emplace_back(event.data.begin(), event.data.end());
            }
            // The test is for equality, so a duplicate fails too: going from 99 to 101 in one
            // drain never satisfies it, the wait runs out, and the size check below reports it.
            return texts.size() == 100;
        },
        20s, *host, relay, *guest);
    ASSERT_EQ(texts.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(texts[i], std::to_string(i));
    }
    // Without these two counts the test could pass on a link that happened to lose and reorder
    // nothing.
    EXPECT_GT(relay.lost(), 0u);
    EXPECT_GT(relay.overtaken(), 0u);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
}

TEST(Relay, ThreeMachinesEachBehindARelayReachEveryOther) {
    const LinkSimulation bad{.delayMs = 20, .jitterMs = 15, .lossPercent = 5, .seed = 11};
    auto host = Mesh::host(Loopback::hostConfig(31));
    Relay hostRelay(host->port(), bad);
    std::vector<std::unique_ptr<Relay>> relays;
    std::vector<std::unique_ptr<Mesh>> guests;
    // Captures by reference, so relays and guests added later in the loop are serviced from then
    // on, and the first guest keeps running while the second joins.
    auto serviceAll = [&] {
        host->service();
        hostRelay.service();
        for (auto& relay : relays)
            relay->service();
        for (auto& guest : guests)
            guest->service();
    };
    // Gives the lambda the service() member that runUntil calls on its arguments.
    struct Everything {
        std::function<void()> run;
        void service() { run(); }
    } everything{serviceAll};
    for (const char* name : {"Brannoc", "Quillon"}) {
        LinkSimulation own = bad;
        // The size is read before the new relay is added, so the guests' relays get seeds 12 and
        // 13 beside the host relay's 11, and the links don't share one pattern of losses.
        own.seed += std::uint32_t(relays.size() + 1);
        // Guest and relay each need the other's port. The relay is made first with target 0, the
        // guest joins advertising the relay's port, and then the relay is given the guest's port.
        // This test services nothing in between.
        relays.push_back(std::make_unique<Relay>(0, own));
        Mesh::JoinConfig join = Loopback::joinConfig(*host, 31, name);
        join.host.port = hostRelay.port();
        join.advertisedPort = relays.back()->port();
        guests.push_back(Mesh::join(join));
        relays.back()->setTargetPort(guests.back()->port());
        ASSERT_TRUE(runUntil([&] { return guests.back()->joinState() == JoinState::Joined; }, 10s, everything));
    }
    ASSERT_TRUE(runUntil([&] { return guests[0]->playerCount() == 3; }, 10s, everything));
    for (auto& guest : guests)
        Loopback::drain(*guest);

    guests[1]->send(guests[0]->localId(), Bytes{1, 2, 3}, Delivery::Ordered, Priority::Normal);
    bool arrived = false;
    ASSERT_TRUE(runUntil(
        [&] {
            for (const Event& event : Loopback::drain(*guests[0])) {
                // Or-ing keeps an earlier match when later events in the same batch are of another
                // kind or from another player.
                arrived |= event.kind == EventKind::Received && event.player == guests[1]->localId();
            }
            return arrived;
        },
        10s, everything));
    EXPECT_GT(relays[0]->passed(), 0u);  // the two guests met through the first guest's relay
}

// A machine that leaves over a lossy link sends again, as it takes its leave, what the link lost of its last messages:
// the other gets them all and hears that it left within seconds, not after the minute given to one that stopped
// answering. Each seed loses other datagrams at the end.
TEST(Relay, AMachineThatLeavesOverALossyLinkIsHeardToTheEndAndGoneWithinSeconds) {
    for (const std::uint32_t seed : {3u, 5u, 8u, 13u}) {
        SCOPED_TRACE(seed);
        auto host = Mesh::host(Loopback::hostConfig(31));
        Relay relay(host->port(), {.delayMs = 40, .jitterMs = 20, .lossPercent = 30, .seed = seed});
        Mesh::JoinConfig join = Loopback::joinConfig(*host, 31, "Brannoc");
        join.host.port = relay.port();
        auto guest = Mesh::join(join);
        ASSERT_TRUE(runUntil([&] { return guest->joinState() == JoinState::Joined; }, 10s, *host, relay, *guest));
        Loopback::drain(*host);

        std::vector<std::string> texts;
        std::atomic<bool> leaving{true};
        // Not atomic: the second thread alone touches it, and texts, until the join below hands
        // both back to this thread.
        std::optional<std::chrono::steady_clock::duration> gone;
        const auto collect = [&] {
            for (const Event& event : Loopback::drain(*host)) {
                if (event.kind == EventKind::Received)
                    texts.emplace_back(event.data.begin(), event.data.end());
            }
        };
        for (int i = 0; i < 40; ++i) {
            const std::string text = std::to_string(i);
            guest->send(0, Bytes(text.begin(), text.end()), Delivery::Unordered, Priority::Normal);
            runUntil([] { return false; }, 5ms, *host, relay, *guest);
        }
        const auto left = std::chrono::steady_clock::now();
        std::thread others([&] {  // the host and the link go on while the guest takes its leave
            // While the guest is being destroyed the loop runs regardless. After that it goes on
            // until the host is alone, or until 20 s have passed since the leave began.
            while (leaving || (!gone && std::chrono::steady_clock::now() - left < 20s)) {
                relay.service();
                host->service();
                collect();
                if (!gone && host->playerCount() == 1)
                    gone = std::chrono::steady_clock::now() - left;
                std::this_thread::sleep_for(1ms);
            }
        });
        guest.reset();
        leaving = false;
        // Joined before the first assertion that can return from the test, because destroying a
        // thread that is still joinable ends the program.
        others.join();
        ASSERT_TRUE(gone) << "still a member 20 s after it left";
        testing::Test::RecordProperty("gone_ms_seed_" + std::to_string(seed),
                                      int(std::chrono::duration_cast<std::chrono::milliseconds>(*gone).count()));
        EXPECT_LT(*gone, 6s);
        // Unordered delivery may hand messages over in any sequence, so they are sorted first, by
        // number: as strings, "10" would come before "2".
        std::sort(texts.begin(), texts.end(),
                  [](const std::string& a, const std::string& b) { return std::stoi(a) < std::stoi(b); });
        ASSERT_EQ(texts.size(), 40u);
        for (int i = 0; i < 40; ++i)
            EXPECT_EQ(texts[std::size_t(i)], std::to_string(i));
        EXPECT_GT(relay.lost(), 0u);
    }
}

// The same leave, as a program takes it: the transport goes at once and the program's loop goes on drawing frames,
// each of which carries the farewell on, while the other machine gets all that was lost on the way and hears that it
// left, within the farewell's few seconds.
TEST(Relay, AProgramThatLeavesOverALossyLinkGoesOnRunningFramesWhileItsFarewellGoesOn) {
    Mesh::awaitDepartures();  // of the machines that earlier tests let go
    for (const std::uint32_t seed : {3u, 8u}) {
        SCOPED_TRACE(seed);
        auto host = Mesh::host(Loopback::hostConfig(32));
        Relay relay(host->port(), {.delayMs = 40, .jitterMs = 20, .lossPercent = 30, .seed = seed});
        Mesh::JoinConfig join = Loopback::joinConfig(*host, 32, "Brannoc");
        join.host.port = relay.port();
        auto guest = Mesh::join(join);
        ASSERT_TRUE(runUntil([&] { return guest->joinState() == JoinState::Joined; }, 10s, *host, relay, *guest));
        Loopback::drain(*host);
        for (int i = 0; i < 40; ++i) {
            const std::string text = std::to_string(i);
            guest->send(0, Bytes(text.begin(), text.end()), Delivery::Unordered, Priority::Normal);
            runUntil([] { return false; }, 5ms, *host, relay, *guest);
        }

        std::size_t heard = 0;
        // Atomic, unlike the message count, because the main thread polls it while the other
        // thread is still running.
        std::atomic<bool> gone{false};
        std::atomic<bool> running{true};
        std::thread other([&] {  // the other machine and the link, as another program
            while (running) {
                relay.service();
                host->service();
                for (const Event& event : Loopback::drain(*host))
                    heard += event.kind == EventKind::Received;
                gone = gone || host->playerCount() == 1;
                std::this_thread::sleep_for(1ms);
            }
        });
        const auto left = std::chrono::steady_clock::now();
        guest.reset();
        const auto closed = std::chrono::steady_clock::now() - left;
        int frames = 0;
        std::chrono::steady_clock::duration longestFrame{};
        // The cap of 1000 frames, about 16 s at 16 ms each, ends the loop even if a departure
        // never finishes.
        for (auto frame = std::chrono::steady_clock::now(); Mesh::departures() != 0 && frames < 1000; ++frames) {
            Mesh::serviceDepartures();
            // Sleeps to a point counted from the frame's start, so servicing that takes 5 ms
            // leaves 11 ms of sleep. Servicing that takes longer than 16 ms lengthens the frame
            // and shows in longestFrame.
            std::this_thread::sleep_until(frame + 16ms);
            const auto now = std::chrono::steady_clock::now();
            longestFrame = std::max(longestFrame, now - frame);
            frame = now;
        }
        // Taken before the wait below, so it measures the leaving side alone and not when the host
        // noticed.
        const auto farewell = std::chrono::steady_clock::now() - left;
        while (!gone && std::chrono::steady_clock::now() - left < 20s)
            std::this_thread::sleep_for(1ms);
        running = false;
        other.join();

        EXPECT_LT(closed, 50ms);
        EXPECT_LT(longestFrame, 100ms);
        EXPECT_GT(frames, 5);  // it took more than a frame: the link lost some of its last words
        EXPECT_LT(farewell, 5s);
        EXPECT_TRUE(gone) << "still a member 20 s after it left";
        EXPECT_LT(std::chrono::steady_clock::now() - left, 6s);
        EXPECT_EQ(heard, 40u);
        EXPECT_GT(relay.lost(), 0u);
    }
}
