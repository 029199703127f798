// What machines on the local network send the search for games: each input is one datagram, taken by a searching
// machine as a host's answer and by a hosting machine as a question, over the loopback network. What must hold is that
// no datagram crashes either, and that the list of games found stays within its bounds.

#include "Tessarel/Discovery.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

const Tessarel::Guid kApplication{0x56, 0x4B, 0x52, 0x46, 0x44};

/// A plain socket of the loopback network that stands for the other machines.
struct Stranger {
    int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    std::uint16_t port = 0;

    Stranger() {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (socket < 0 || bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            std::abort();
        port = ntohs(address.sin_port);
    }
    void send(const std::uint8_t* data, std::size_t size, std::uint16_t to) const {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(to);
        sendto(socket, data, size, 0, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    /// The oldest datagram that waits, after at most a second, and the port of its sender: 0 for none.
    std::uint16_t receive(std::vector<std::uint8_t>& datagram) const {
        timeval wait{1, 0};
        setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        datagram.resize(2048);
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t received =
            recvfrom(socket, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
        datagram.resize(std::size_t(std::max<ssize_t>(received, 0)));
        return received < 0 ? 0 : ntohs(from.sin_port);
    }
    void drain() const {
        std::uint8_t buffer[2048];
        while (recv(socket, buffer, sizeof buffer, MSG_DONTWAIT) >= 0) {
        }
    }
};

struct Machines {
    Stranger stranger;
    /// Searches at the stranger, which learns where to answer from the first question.
    Tessarel::Scanner scanner{kApplication, Tessarel::Address{"127.0.0.1", stranger.port}, stranger.port};
    std::uint16_t scannerPort = 0;
    std::unique_ptr<Tessarel::Mesh> host;
    std::uint16_t beaconPort = 0;
    std::unique_ptr<Tessarel::Beacon> beacon;
    std::vector<std::uint8_t> question;

    Machines() {
        scanner.service();
        scannerPort = stranger.receive(question);
        Tessarel::Mesh::HostConfig config;
        config.info.name = "Lantern Reach";
        config.info.maxPlayers = 6;
        config.info.application = kApplication;
        config.bindHost = "127.0.0.1";
        host = Tessarel::Mesh::host(config);
        // A port of its own, so that the searches of other programs on this machine are not answered.
        beaconPort = std::uint16_t(40000 + getpid() % 20000);
        beacon = std::make_unique<Tessarel::Beacon>(beaconPort);
        if (scannerPort == 0)
            std::abort();
    }
};

const std::uint8_t kGameData[] = {1, 2, 3};

void writeSeed(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

/// With VKR_FUZZ_SEEDS set to a folder the program writes a question and the host's answer there as seeds, and stops.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* seeds = std::getenv("VKR_FUZZ_SEEDS")) {
        Machines machines;
        machines.stranger.send(machines.question.data(), machines.question.size(), machines.beaconPort);
        machines.beacon->service(*machines.host, kGameData);
        std::vector<std::uint8_t> answer;
        machines.stranger.receive(answer);
        writeSeed(std::string(seeds) + "/question", machines.question);
        writeSeed(std::string(seeds) + "/answer", answer);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Machines machines;
    machines.stranger.send(data, size, machines.scannerPort);
    machines.scanner.service();
    if (machines.scanner.games().size() > Tessarel::Scanner::kMostGames)
        std::abort();
    machines.stranger.send(data, size, machines.beaconPort);
    machines.beacon->service(*machines.host, kGameData);
    machines.stranger.drain();
    return 0;
}
