// What a newcomer sends the host of a game when it joins: each input gives the name, the player data and the connect
// data of a machine that joins a hosting session over the loopback network (each after a byte of its length), and the
// rest as its first message. The host admits it or refuses it by its connect data, names it, and opens what it sends;
// what must hold is that no newcomer crashes the host, and that a refused one never becomes a player.

#include "Net/Session/Session.h"
#include "Tessarel/Mesh.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace {

const Tessarel::Guid kApplication{0x56, 0x4B, 0x52, 0x46, 0x4A};

std::unique_ptr<Net::Session> hostSession() {
    Net::SessionDesc desc;
    desc.name = u"Lantern Reach";
    desc.maxPlayers = 64;
    desc.application = kApplication;
    Net::ContentFingerprint content;
    content.add(MD5Hash{}, u"Velkaris2");
    return std::make_unique<Net::Session>(content, desc, Net::PlayerInfo{u"Ysolde", {}}, 0);
}

/// The next field of the input: a byte of length, then as many bytes as there are of it.
Tessarel::Bytes field(const std::uint8_t*& data, const std::uint8_t* end) {
    if (data == end)
        return {};
    const std::size_t wanted = *data;
    ++data;
    const std::size_t length = std::min(wanted, std::size_t(end - data));
    Tessarel::Bytes bytes(data, data + length);
    data += length;
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::unique_ptr<Net::Session> host = hostSession();
    const std::uint8_t* const end = data + size;
    Tessarel::Mesh::JoinConfig config;
    config.host = {"127.0.0.1", std::uint16_t(std::stoi(
                                    host->getLocalHostAddress().substr(host->getLocalHostAddress().rfind(':') + 1)))};
    config.application = kApplication;
    config.bindHost = "127.0.0.1";
    const Tessarel::Bytes name = field(data, end);
    config.playerName.assign(name.begin(), name.end());
    config.playerData = field(data, end);
    config.connectData = field(data, end);
    const Tessarel::Bytes first(data, end);

    std::unique_ptr<Tessarel::Mesh> newcomer = Tessarel::Mesh::join(config);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::vector<std::uint32_t> players;
    for (Net::SessionEvent event;
         newcomer->joinState() == Tessarel::JoinState::Pending && std::chrono::steady_clock::now() < deadline;) {
        newcomer->service();
        while (host->poll(event)) {
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (newcomer->joinState() == Tessarel::JoinState::Joined) {
        newcomer->send(0, first, Tessarel::Delivery::Ordered, Tessarel::Priority::Normal);
        for (int round = 0; round < 20; ++round) {
            newcomer->service();
            for (Net::SessionEvent event; host->poll(event);) {
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        Net::PlayerInfo info;
        static_cast<void>(host->getPlayerInfo(newcomer->localId(), info));
        // It leaves, and the host lets it go before the next newcomer comes.
        newcomer.reset();
        const auto gone = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (Net::SessionEvent event; host->getPlayerCount() > 1 && std::chrono::steady_clock::now() < gone;) {
            while (host->poll(event)) {
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    } else if (host->getPlayerIds(players) && players.size() > 1) {
        std::abort();  // a newcomer that was refused, or gave up, is nobody's player
    }
    return 0;
}
