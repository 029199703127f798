// What the network of a game in lockstep takes from another machine over the session: frames, and the messages about
// machines that leave (the word of one that goes of its own accord, how many frames of a machine that has gone another
// holds, and such frames handed on). Beside a game of three players, a host and a machine that has joined it over the
// loopback network play the first two slots, and the third names a machine that was gone before the game began. The
// network runs on the joined machine, and each input is a run of messages (a byte that says who sends, two for the
// length, then the payload) that its session hands the network as if they had come in, over a few of its ticks; a
// sender's byte with bit 4 set tells instead that the session saw that machine leave.

#include "Fuzz/FuzzGame.h"
#include "Fuzz/FuzzSupport.h"
#include "Net/Lockstep/P2PNetwork.h"
#include "Net/Session/Session.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/Task/Task.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace {

const Tessarel::Guid kApplication{0x56, 0x4B, 0x52, 0x46, 0x6C};
constexpr std::uint32_t kGoneBefore = 0x5A5A;  // the machine of the third slot, which never joined
constexpr std::uint32_t kNobody = 0x7777;
constexpr int kTicks = 3;
constexpr const char* kLevel = "crossroads";
constexpr std::uint8_t kLeftBit = 0x10;

Net::ContentFingerprint content() {
    Net::ContentFingerprint fingerprint;
    fingerprint.add(MD5Hash{}, u"Velkaris2");
    return fingerprint;
}

/// The game's step, whose period the network's frame pacer sets; nothing runs it here.
class GameStep final : public Task {
public:
    int execute(float) override { return kContinue; }
};

struct Machines {
    std::unique_ptr<Net::Session> host;
    std::unique_ptr<Net::Session> guest;

    Machines() {
        Net::SessionDesc desc;
        desc.name = u"Lantern Reach";
        desc.maxPlayers = 6;
        desc.application = kApplication;
        host = std::make_unique<Net::Session>(content(), desc, Net::PlayerInfo{u"Ysolde", {}}, 0);
        join();
    }

    void join() {
        const std::string address =
            "127.0.0.1:" + host->getLocalHostAddress().substr(host->getLocalHostAddress().rfind(':') + 1);
        guest = std::make_unique<Net::Session>(kApplication, content(), address, u"", Net::PlayerInfo{u"Brannoc", {}});
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while ((guest->getConnectResult() == Net::Pending || host->getPlayerCount() < 2) &&
               std::chrono::steady_clock::now() < end) {
            host->pump();
            guest->pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (guest->getConnectResult() != Net::Connected || host->getPlayerCount() < 2)
            std::abort();
        GameSettings& settings = *GameSettings::i();
        settings.setHumanSlot(0, 1, 0, u"Ysolde", int(host->getLocalPlayerId()));
        settings.setHumanSlot(1, 2, 1, u"Brannoc", int(guest->getLocalPlayerId()));
        settings.setHumanSlot(2, 3, 2, u"Corvane", int(kGoneBefore));
        drain();
    }

    /// Forgets what the network brought for earlier inputs.
    void drain() {
        for (Net::SessionEvent event; host->poll(event);) {
        }
        for (Net::SessionEvent event; guest->poll(event);) {
        }
    }
};

}  // namespace

/// The game, started once: the network reads the slots from its settings and the frame count from its universe.
Match& game() {
    static TempFolder userFolder;
    static Match* const match = [] {
        MatchSetup setup = fuzz::setup();
        setup.players = 3;
        auto* started = new Match(userFolder.path(), setup);
        started->start(kLevel);
        fuzz::endAtExit(userFolder.path());
        return started;
    }();
    return *match;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    game();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static_cast<void>(fuzz::quietReports());
    static Machines machines;
    machines.drain();
    const std::uint32_t senders[] = {machines.host->getLocalPlayerId(), machines.guest->getLocalPlayerId(), kGoneBefore,
                                     kNobody};
    std::vector<Net::SessionEvent> events;
    for (std::size_t at = 0; at + 3 <= size;) {
        const std::size_t length = std::min<std::size_t>(data[at + 1] | data[at + 2] << 8, size - at - 3);
        const auto kind =
            (data[at] & kLeftBit) != 0 ? Net::SessionEventKind::PlayerDestroyed : Net::SessionEventKind::Received;
        Net::SessionEvent event{kind, senders[data[at] % std::size(senders)], 0, {}};
        event.data.assign(data + at + 3, data + at + 3 + length);
        events.push_back(std::move(event));
        at += 3 + length;
    }
    GameStep step;
    P2PNetwork network(*machines.guest, step, {});
    machines.guest->putBack(std::move(events));
    for (int tick = 0; tick < kTicks; ++tick) {
        network.execute(step.getPeriod());
        static_cast<void>(network.isLagging(int(machines.host->getLocalPlayerId())));
    }
    return 0;
}
