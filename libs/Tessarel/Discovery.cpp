/*
 * Finds games over UDP by question and answer. A Scanner sends a question with its application and
 * its clock; a Beacon on a hosting machine answers the sender with the game's description and
 * returns that clock value unchanged. The Scanner takes the round trip from it and lists the game.
 * Both work only inside their service calls, which never wait, so they must be called regularly.
 */
#include "Tessarel/Discovery.h"

#include "Orvask/ByteWriter.h"
#include "Tessarel/Enet.h"

#include <chrono>

namespace Tessarel {

namespace {

constexpr std::uint32_t kQuestion = 0x3F524B56;  // "VKR?"
constexpr std::uint32_t kAnswer = 0x21524B56;    // "VKR!"
constexpr std::uint32_t kAskEveryMs = 1000;
// Holds the largest answer: 256 bytes of name and 1024 of data leave 120 for the fixed fields and
// the counts.
constexpr std::size_t kDatagram = 1400;

// Cut to 32 bits, the clock wraps after about 49 days. Unsigned differences stay right across the
// wrap: 5 - 4294967291 gives 10.
std::uint32_t nowMs() {
    using namespace std::chrono;
    return std::uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

ENetSocket openSocket(std::uint16_t port, bool shared) {
    enetStartOnce();
    ENetSocket socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (socket == ENET_SOCKET_NULL) {
        throw NetworkError("cannot open a UDP socket");
    }
    // Without this a service call would block in receive until a datagram came.
    enet_socket_set_option(socket, ENET_SOCKOPT_NONBLOCK, 1);
    enet_socket_set_option(socket, ENET_SOCKOPT_BROADCAST, 1);
    if (shared) {
        // The sharing options must be set before the bind, which is where the system decides
        // whether the port may be taken twice.
        enet_socket_set_option(socket, ENET_SOCKOPT_REUSEADDR, 1);
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof yes);
    }
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    if (enet_socket_bind(socket, &address) != 0) {
        // No object owns the socket yet, so it is closed here before the throw.
        enet_socket_destroy(socket);
        throw NetworkError("cannot listen on UDP port " + std::to_string(port));
    }
    return socket;
}

/// One datagram that waits, or nothing.
std::optional<Bytes> receive(ENetSocket socket, ENetAddress& from) {
    std::uint8_t buffer[kDatagram];
    ENetBuffer place{.data = buffer, .dataLength = sizeof buffer};
    const int length = enet_socket_receive(socket, &from, &place, 1);
    // Zero means that nothing waits and a negative length is an error; both end the caller's loop
    // until its next service.
    if (length <= 0) {
        return std::nullopt;
    }
    return Bytes(buffer, buffer + length);
}

// ENet's buffer wants a mutable pointer, though sending only reads the bytes. The result is not
// looked at: a lost question is followed by another from the Scanner's next round.
void sendTo(ENetSocket socket, std::uint32_t ip, std::uint16_t port, const Bytes& bytes) {
    ENetAddress address{.host = ip, .port = port};
    ENetBuffer buffer{.data = const_cast<std::uint8_t*>(bytes.data()), .dataLength = bytes.size()};
    enet_socket_send(socket, &address, &buffer, 1);
}

}  // namespace

Beacon::Beacon(std::uint16_t port) : m_socket(openSocket(port, true)) {}

Beacon::~Beacon() {
    enet_socket_destroy(ENetSocket(m_socket));
}

void Beacon::service(const Mesh& mesh, std::span<const std::uint8_t> data) {
    ENetAddress from{};
    while (const std::optional<Bytes> question = receive(ENetSocket(m_socket), from)) {
        ByteReader in(*question);
        std::uint32_t magic = 0;
        Guid application{};
        std::uint32_t askedAt = 0;
        // Anything unreadable, of another kind or for another application gets no answer, nor does
        // a question that reaches a member which is not the host.
        if (!in.readAll(magic, application, askedAt) || magic != kQuestion || application != mesh.info().application ||
            !mesh.isHost()) {
            continue;
        }
        const SessionInfo& info = mesh.info();
        ByteWriter answer;
        // The order must match what Scanner::take reads. `askedAt` goes back as it came, so the
        // Scanner need not remember its questions.
        answer.writeAll(kAnswer, application, askedAt, mesh.port(), info.instance, info.maxPlayers, mesh.playerCount(),
                        info.passwordRequired);
        answer.write(std::string_view(info.name).substr(0, 256));
        // The count and the bytes are cut to the same length, since a Scanner drops an answer that
        // announces more than kMostData.
        answer.write(std::uint32_t(std::min(data.size(), Scanner::kMostData)));
        answer.write(data.data(), std::min(data.size(), Scanner::kMostData), 1);
        sendTo(ENetSocket(m_socket), from.host, from.port, answer.bytes());
    }
}

Scanner::Scanner(const Guid& application, std::optional<Address> host, std::uint16_t port)
    : m_application(application), m_port(port) {
    ENetAddress target{};
    // Only the name of the given host is used; the question goes to `port`, not to the port in the
    // Address.
    const std::string where = host ? host->host : kLocalBroadcast;
    if (enet_address_set_host(&target, where.c_str()) != 0) {
        throw NetworkError("no such host: " + where);
    }
    m_target = target.host;
    // Opened last: a constructor that throws runs no destructor, so a failed lookup above must not
    // leave a socket open.
    m_socket = openSocket(0, false);
}

Scanner::~Scanner() {
    enet_socket_destroy(ENetSocket(m_socket));
}

void Scanner::ask() {
    ByteWriter question;
    question.writeAll(kQuestion, m_application, nowMs());
    sendTo(ENetSocket(m_socket), m_target, m_port, question.bytes());
}

void Scanner::service() {
    const std::uint32_t now = nowMs();
    // m_asked lets the first call ask at once, whatever the clock reads.
    if (!m_asked || now - m_lastAsked >= kAskEveryMs) {
        ask();
        m_asked = true;
        m_lastAsked = now;
    }
    ENetAddress from{};
    while (const std::optional<Bytes> answer = receive(ENetSocket(m_socket), from)) {
        take(*answer, from.host);
    }
}

void Scanner::take(std::span<const std::uint8_t> answer, std::uint32_t fromIp) {
    ByteReader in(answer);
    std::uint32_t magic = 0;
    Guid application{};
    std::uint32_t askedAt = 0;
    std::uint16_t gamePort = 0;
    FoundGame game;
    std::string name;
    std::uint32_t size = 0;
    // A single condition covers the whole answer, so the list is not touched until everything has
    // been read and checked. The data's count is checked before its bytes are taken.
    if (!in.readAll(magic, application, askedAt, gamePort, game.instance, game.maxPlayers, game.currentPlayers,
                    game.passwordRequired, name) ||
        magic != kAnswer || application != m_application || gamePort == 0 || !in.readCount(size, 1) ||
        size > kMostData || !in.readArray(game.data, size)) {
        return;
    }
    char text[64] = {};
    // The address joins the sender's ip with the game port from the answer, as the answer itself
    // comes from the discovery port.
    ENetAddress from{.host = fromIp, .port = gamePort};
    enet_address_get_host_ip(&from, text, sizeof text);
    game.address = Address{text, gamePort};
    game.name = std::move(name);
    // Includes the time that the question and the answer waited for the next service call on
    // either side.
    game.pingMs = nowMs() - askedAt;
    for (FoundGame& listed : m_games) {
        if (listed.instance == game.instance) {
            return;
        }
        if (listed.address == game.address) {
            listed = std::move(game);
            return;
        }
    }
    // The limit applies only to new entries; a full list still lets a game replace the one at its
    // address.
    if (m_games.size() < kMostGames) {
        m_games.push_back(std::move(game));
    }
}

}  // namespace Tessarel
