// What the machines of a game send each other while they fetch the level and the players' badges: a host and a machine
// that has joined it over the loopback network each run a download, and each input is a run of messages (a byte that
// says which machine sends, two for the length, then the payload) put before what the network brought. The joined
// machine lacks the level and the host's badge, so it has asked for both, and takes headers and chunks for them. What
// must hold is that no message crashes either, and that nothing is written but the badge of the settings' own path.

#include "Fuzz/FuzzInterface.h"
#include "Fuzz/FuzzSupport.h"
#include "Net/Download/ContentDownload.h"
#include "Net/Session/Session.h"
#include "Orvask/FilePath.h"
#include "Rules/GameRulesLibrary.h"
#include "Sim/Setup/GameSettings.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr const char* kHostBadge = "profiles:badges\\fuzzhost.tga";
const Tessarel::Guid kApplication{0x56, 0x4B, 0x52, 0x46, 0x60};

Net::ContentFingerprint content() {
    Net::ContentFingerprint fingerprint;
    fingerprint.add(MD5Hash{}, u"Velkaris2");
    return fingerprint;
}

struct Machines {
    std::unique_ptr<Net::Session> host;
    std::unique_ptr<Net::Session> guest;

    Machines() {
        fuzz::interfaceApplication();
        Net::SessionDesc desc;
        desc.name = u"Lantern Reach";
        desc.maxPlayers = 6;
        desc.application = kApplication;
        host = std::make_unique<Net::Session>(content(), desc, Net::PlayerInfo{u"Ysolde", {}}, 0);
        const std::string address =
            "127.0.0.1:" + host->getLocalHostAddress().substr(host->getLocalHostAddress().rfind(':') + 1);
        guest = std::make_unique<Net::Session>(kApplication, content(), address, u"", Net::PlayerInfo{u"Brannoc", {}});
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (guest->getConnectResult() == Net::Pending && std::chrono::steady_clock::now() < end) {
            host->pump();
            guest->pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (guest->getConnectResult() != Net::Connected)
            std::abort();
        // A level that no machine has, so that the guest asks the host for it, and a badge of the host's own.
        GameSettings::selectRules(GameRulesLibrary::instance()->chooseDefaultRules());
        GameSettings& settings = *GameSettings::i();
        std::array<std::uint8_t, MD5Digest::kSize> unknown{};
        unknown.fill(0x5A);
        settings.setLevel(MD5Digest::fromBytes(unknown), 2);
        settings.setHumanSlot(0, 1, 0, u"Ysolde", int(host->getLocalPlayerId()));
        settings.setHumanSlot(1, 2, 1, u"Brannoc", int(guest->getLocalPlayerId()));
        settings.getPlayerInfo(0)->badge.setFromPath(kHostBadge);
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

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::interfaceApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static_cast<void>(fuzz::quietReports());
    static Machines machines;
    machines.drain();
    FilePath::RemoveFile(kHostBadge);
    const std::uint32_t hostId = machines.host->getLocalPlayerId();
    const std::uint32_t guestId = machines.guest->getLocalPlayerId();
    std::vector<Net::SessionEvent> toHost, toGuest;
    for (std::size_t at = 0; at + 3 <= size;) {
        const std::size_t length = std::min<std::size_t>(data[at + 1] | data[at + 2] << 8, size - at - 3);
        const bool fromHost = (data[at] & 1) != 0;
        Net::SessionEvent event{Net::SessionEventKind::Received, fromHost ? hostId : guestId, 0, {}};
        event.data.assign(data + at + 3, data + at + 3 + length);
        (fromHost ? toGuest : toHost).push_back(std::move(event));
        at += 3 + length;
    }
    ContentDownload hostSide(*machines.host);
    ContentDownload guestSide(*machines.guest);
    hostSide.requestMissing();
    guestSide.requestMissing();
    machines.host->putBack(std::move(toHost));
    machines.guest->putBack(std::move(toGuest));
    for (int pass = 0; pass < 2; ++pass) {
        hostSide.pass();
        guestSide.pass();
    }
    return 0;
}
