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
