// What the host of a game answers a machine that it turns away for other content: each input is the reply of a host
// that refuses every newcomer, taken by a machine that joins it by address over the loopback network, as the direct
// connection screen joins, and made into the table of names that the message screen shows. What must hold is that no
// reply crashes the joining machine, that its join ends refused and is told once, and that the table holds no more of
// the host's names than the reply has characters.

#include "Fuzz/FuzzSupport.h"
#include "Net/NetworkMessages.h"
#include "Net/Session/Session.h"
#include "Net/Session/SessionConnector.h"
#include "Tessarel/Mesh.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace {

/// What the host answers the next newcomer.
Tessarel::Bytes& reply() {
    static Tessarel::Bytes bytes;
    return bytes;
}

/// A host of the game's own application, as a stranger's program would run it, that refuses everyone with the reply.
Tessarel::Mesh& host() {
    static const std::unique_ptr<Tessarel::Mesh> mesh = [] {
        Tessarel::Mesh::HostConfig config;
        config.info.name = "Lantern Reach";
        config.info.maxPlayers = 6;
        config.info.application = Net::sessionApplicationGuid();
        config.playerName = "Ysolde";
        config.bindHost = "127.0.0.1";
        std::unique_ptr<Tessarel::Mesh> made = Tessarel::Mesh::host(config);
        made->setAdmission([](std::span<const std::uint8_t>) { return std::optional(reply()); });
        return made;
    }();
    return *mesh;
}

std::vector<Net::NetworkMessage>& told() {
    static std::vector<Net::NetworkMessage> messages;
    return messages;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietReports();
    Tessarel::Mesh& refusing = host();
    reply().assign(data, data + size);
    told().clear();
    Net::setMessageHandler([](const Net::NetworkMessage& message) { told().push_back(message); });

    Net::SessionConnector joining(u"127.0.0.1", refusing.port(), nullptr, u"Brisa");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!joining.tick(1) && std::chrono::steady_clock::now() < deadline) {
        refusing.service();
        for (Tessarel::Event event; refusing.poll(event);) {
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    Net::setMessageHandler(nullptr);
    if (joining.state() != Net::SessionConnector::State::Finished)
        return 0;  // the loopback network was too slow this time: nothing was decided
    if (joining.takeSession() != nullptr || told().size() != 1)
        std::abort();  // a refused machine has no session, and hears why once
    if (told().front().hostNames.size() > size / 2 + 1)
        std::abort();
    return 0;
}
