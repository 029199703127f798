#include "Tessarel/Relay.h"
#include "Loopback.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace Tessarel;
using Loopback::runUntil;

TEST(Relay, AGameThroughADelayingReorderingLossyRelayStillGetsEveryMessageInOrder) {
    auto host = Mesh::host(Loopback::hostConfig(30));
    Relay relay(host->port(), {.delayMs = 30, .jitterMs = 20, .lossPercent = 10, .seed = 3});
    Mesh::JoinConfig join = Loopback::joinConfig(*host, 30, "Brannoc");
    join.host.port = relay.port();
    auto guest = Mesh::join(join);
    ASSERT_TRUE(runUntil([&] { return guest->joinState() == JoinState::Joined; }, 10s, *host, relay, *guest));
    Loopback::drain(*host);

    const auto start = std::chrono::steady_clock::now();
    std::vector<std::string> texts;
    for (int i = 0; i < 100; ++i) {
        const std::string text = std::to_string(i);
        guest->send(0, Bytes(text.begin(), text.end()), Delivery::Ordered, Priority::Normal);
        runUntil([] { return false; }, 2ms, *host, relay, *guest);  // sent over time, so datagrams can overtake
    }
    runUntil(
        [&] {
            for (const Event& event : Loopback::drain(*host)) {
                if (event.kind == EventKind::Received)
                    texts.emplace_back(event.data.begin(), event.data.end());
            }
            return texts.size() == 100;
        },
        20s, *host, relay, *guest);
    ASSERT_EQ(texts.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(texts[i], std::to_string(i));
    }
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
    auto serviceAll = [&] {
        host->service();
        hostRelay.service();
        for (auto& relay : relays)
            relay->service();
        for (auto& guest : guests)
            guest->service();
    };
    struct Everything {
        std::function<void()> run;
        void service() { run(); }
    } everything{serviceAll};
    for (const char* name : {"Brannoc", "Quillon"}) {
        LinkSimulation own = bad;
        own.seed += std::uint32_t(relays.size() + 1);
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
                arrived |= event.kind == EventKind::Received && event.player == guests[1]->localId();
            }
            return arrived;
        },
        10s, everything));
    EXPECT_GT(relays[0]->passed(), 0u);  // the two guests met through the first guest's relay
}
