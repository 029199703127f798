// The wait of a machine for the others' start, on two real sessions of this machine.

#include "Net/Lockstep/StartBarrier.h"
#include "Net/Session/Session.h"
#include "Net/TestApplication.h"
#include "Rules/GameRulesLibrary.h"
#include "Sim/Setup/GameSettings.h"
#include "Support/Game/TestApp.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace std::chrono_literals;

namespace {

Tessarel::Guid barrierApplication() {
    return testApplication(0x53, 0x60);
}

}  // namespace

// A guest that sends message upon message while the host waits for its start cannot make the host keep them all:
// the host keeps the first of them, in their order, as many as its session holds, and still takes the start.
TEST(StartBarrier, AGuestThatFloodsTheWaitLeavesAtMostWhatTheSessionHoldsAndItsStartCounts) {
    TestApp app;
    ASSERT_TRUE(app.start()) << app.error();
    GameSettings::selectRules(GameRulesLibrary::instance()->chooseDefaultRules());

    Net::SessionDesc desc;
    desc.name = u"Lantern Reach";
    desc.maxPlayers = 6;
    desc.application = barrierApplication();
    Net::ContentFingerprint content;
    content.add(MD5Hash{}, u"Velkaris2 v1.2");
    Net::Session host(content, desc, Net::PlayerInfo{u"Ysolde", {}}, 0);
    const std::string address =
        "127.0.0.1:" + host.getLocalHostAddress().substr(host.getLocalHostAddress().rfind(':') + 1);
    Net::Session guest(barrierApplication(), content, address, u"", Net::PlayerInfo{u"Mallory", {}});
    for (const auto end = std::chrono::steady_clock::now() + 5s;
         (host.getPlayerCount() < 2 || guest.getConnectResult() != Net::Connected) &&
         std::chrono::steady_clock::now() < end;) {
        host.pump();
        guest.pump();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(host.getPlayerCount(), 2u);
    for (Net::SessionEvent event; host.poll(event);) {
    }
    GameSettings& settings = *GameSettings::i();
    settings.setGameRubric(GameRubric::Multiplayer);
    settings.setPlayerCount(2);
    settings.setHumanSlot(0, 1, 0, u"Ysolde", int(host.getLocalPlayerId()));
    settings.setHumanSlot(1, 2, 1, u"Mallory", int(guest.getLocalPlayerId()));

    // Each message carries its number; the guest sends them in small bursts while the host waits, then its start.
    constexpr std::uint32_t kSent = 12000;
    constexpr std::uint32_t kBurst = 200;
    std::atomic<bool> flooding{true};
    std::atomic<int> refused{0};
    std::thread flood([&] {
        for (std::uint32_t sent = 0; sent < kSent; sent += kBurst) {
            for (std::uint32_t number = sent; number < sent + kBurst; ++number) {
                const std::uint8_t bytes[] = {0x42, std::uint8_t(number), std::uint8_t(number >> 8)};
                refused += !guest.sendTo(0, bytes, sizeof bytes, 0, 1);
            }
            // The transport takes a burst at a time: the next goes once this one is on its way.
            for (int tick = 0; tick < 5; ++tick) {
                guest.pump();
                std::this_thread::sleep_for(1ms);
            }
        }
        guest.sendToAll(Net::kStartMessage, sizeof Net::kStartMessage, 0, 1);
        for (const auto end = std::chrono::steady_clock::now() + 20s;
             flooding && std::chrono::steady_clock::now() < end;) {
            guest.pump();
            std::this_thread::sleep_for(1ms);
        }
    });
    const auto started = std::chrono::steady_clock::now();
    Net::awaitGameStart(host, 20s);
    const auto waited = std::chrono::steady_clock::now() - started;
    flooding = false;
    flood.join();

    std::vector<std::uint32_t> kept;
    for (Net::SessionEvent event; host.poll(event);)
        if (event.kind == Net::SessionEventKind::Received && event.data.size() == 3 && event.data[0] == 0x42)
            kept.push_back(event.data[1] | event.data[2] << 8);
    EXPECT_EQ(refused, 0) << "the transport took every message";
    EXPECT_LT(waited, 15s) << "the start came after the flood";
    ASSERT_FALSE(kept.empty());
    EXPECT_LE(kept.size(), 8192u);
    for (std::size_t at = 0; at < kept.size(); ++at)
        ASSERT_EQ(kept[at], at) << "kept in order from the first";
}
