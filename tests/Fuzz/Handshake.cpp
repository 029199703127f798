// What machines send the transport on its control channel, to join a session and to tell its members of each other:
// each input is one message, read as the transport reads it, once with the limits of a game and once with small ones.
// What must hold is that nothing read passes the limits, and that a message read and written again reads back the same.
// With VKR_FUZZ_SEEDS set to a folder the program writes a message of every kind there as seeds, and stops.

#include "Tessarel/ControlMessages.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using namespace Tessarel;

constexpr Limits kSmall{8, 64, 4, 4, 4, 2};

SessionInfo info() {
    return SessionInfo{"Lantern Reach", 6, {1, 2, 3}, {4, 5, 6}, true, {7, 8}};
}

std::vector<ControlMessage> seeds() {
    return {
        ChallengeMessage{0x564B5201, {1}, {2}, true},
        JoinMessage{{3}, {4}, 47400, "Ysolde", {1, 2}, {3, 4, 5}},
        WelcomeMessage{258, 1, 258, {9}, {1}, {2}, info(), {{1, 0, 47400, "Host", {}}, {257, 0x0100007F, 5, "B", {1}}}},
        RefusalMessage{-1, {6, 7}},
        ArrivedMessage{259, {8}, 47401, "Mallory", {2}},
        HelloMessage{259, {8}},
        HelloAckMessage{},
        RemovedMessage{257},
        InfoMessage{info()},
        PlayerDataMessage{{1, 2, 3}}};
}

bool within(const Bytes& bytes, std::size_t most) {
    return bytes.size() <= most;
}
bool within(const std::string& text, std::size_t most) {
    return text.size() <= most;
}
bool within(const SessionInfo& info, const Limits& limits) {
    return within(info.name, limits.textBytes) && within(info.applicationData, limits.playerData);
}

/// Whether every text, byte string and list of the message is within the limits.
bool withinLimits(const ControlMessage& message, const Limits& limits) {
    if (const auto* join = std::get_if<JoinMessage>(&message))
        return within(join->name, limits.textBytes) && within(join->data, limits.playerData) &&
               within(join->connectData, limits.connectData);
    if (const auto* welcome = std::get_if<WelcomeMessage>(&message)) {
        bool fits = within(welcome->info, limits) && welcome->members.size() <= limits.players;
        for (const MemberRecord& member : welcome->members)
            fits = fits && within(member.name, limits.textBytes) && within(member.data, limits.playerData);
        return fits;
    }
    if (const auto* refusal = std::get_if<RefusalMessage>(&message))
        return within(refusal->reply, limits.connectData);
    if (const auto* arrived = std::get_if<ArrivedMessage>(&message))
        return within(arrived->name, limits.textBytes) && within(arrived->data, limits.playerData);
    if (const auto* changed = std::get_if<InfoMessage>(&message))
        return within(changed->info, limits);
    if (const auto* data = std::get_if<PlayerDataMessage>(&message))
        return within(data->data, limits.playerData);
    return true;
}

void check(std::span<const std::uint8_t> bytes, const Limits& limits) {
    const std::optional<ControlMessage> message = readControl(bytes, limits);
    if (!message)
        return;
    if (std::uint8_t(typeOf(*message)) != bytes[0] || !withinLimits(*message, limits))
        std::abort();
    const std::optional<ControlMessage> again = readControl(writeControl(*message), limits);
    if (!again || *again != *message)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* folder = std::getenv("VKR_FUZZ_SEEDS")) {
        int number = 0;
        for (const ControlMessage& message : seeds()) {
            const Bytes bytes = writeControl(message);
            std::ofstream(std::string(folder) + "/control" + std::to_string(++number), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    check(bytes, Limits{});
    check(bytes, kSmall);
    return 0;
}
