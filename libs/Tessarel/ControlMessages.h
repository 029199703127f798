#pragma once

#include "Tessarel/Mesh.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace Tessarel {

/// The transport's own messages, on its control channel: how a newcomer proves itself and is admitted, and how the
/// members hear of each other. Each opens with a byte of its type; numbers are little-endian, texts and byte strings
/// follow a 32-bit count.
///
/// Any machine may send anything here, so reading checks every count against the bytes that remain and every text and
/// byte string against the session's limits before it keeps it. What the fields mean (whether an id is known, a token
/// was announced) is the session's to judge; bytes after a whole message are ignored.
enum class ControlType : std::uint8_t {
    Challenge = 1,  // host to newcomer: salt, nonce, password wanted
    Join = 2,       // newcomer to host: application, answer, name, data, connect data
    Welcome = 3,    // host to newcomer: its id, the description, the members
    Refusal = 4,    // host to newcomer: the reason and the admission's reply
    Arrived = 5,    // host to members: a newcomer, with the token it will show that member
    Hello = 6,      // newcomer to member: its id and token
    HelloAck = 7,   // member to newcomer
    Removed = 8,    // host to all: a member was sent away
    Info = 9,       // host to all: the description changed
    PlayerData = 10,
};

using Token = std::array<std::uint8_t, 8>;

struct ChallengeMessage {
    std::uint32_t protocol = 0;
    Guid salt{};
    Guid nonce{};
    bool passwordRequired = false;
    bool operator==(const ChallengeMessage&) const = default;
};

struct JoinMessage {
    Guid application{};
    Guid answer{};
    std::uint16_t listenPort = 0;  // where the newcomer takes the other members' connections
    std::string name;
    Bytes data;
    Bytes connectData;
    bool operator==(const JoinMessage&) const = default;
};

/// A member as the welcome lists it. An ip of 0 is the host itself, which the newcomer already reaches.
struct MemberRecord {
    PlayerId id = 0;
    std::uint32_t ip = 0;  // in network byte order, as the transport keeps it
    std::uint16_t port = 0;
    std::string name;
    Bytes data;
    bool operator==(const MemberRecord&) const = default;
};

struct WelcomeMessage {
    PlayerId id = 0;
    PlayerId hostId = 0;
    PlayerId highestId = 0;
    Token token{};
    Guid salt{};
    Guid verifier{};
    SessionInfo info;
    std::vector<MemberRecord> members;
    bool operator==(const WelcomeMessage&) const = default;
};

struct RefusalMessage {
    std::int8_t reason = 0;  // a JoinState; an unknown one reads as a plain refusal
    Bytes reply;             // empty when the message holds none that can be read
    bool operator==(const RefusalMessage&) const = default;
};

struct ArrivedMessage {
    PlayerId id = 0;
    Token token{};
    std::uint16_t port = 0;
    std::string name;
    Bytes data;
    bool operator==(const ArrivedMessage&) const = default;
};

struct HelloMessage {
    PlayerId id = 0;
    Token token{};
    bool operator==(const HelloMessage&) const = default;
};

struct HelloAckMessage {
    bool operator==(const HelloAckMessage&) const = default;
};

struct RemovedMessage {
    PlayerId id = 0;
    bool operator==(const RemovedMessage&) const = default;
};

struct InfoMessage {
    SessionInfo info;
    bool operator==(const InfoMessage&) const = default;
};

struct PlayerDataMessage {
    Bytes data;
    bool operator==(const PlayerDataMessage&) const = default;
};

using ControlMessage = std::variant<ChallengeMessage, JoinMessage, WelcomeMessage, RefusalMessage, ArrivedMessage,
                                    HelloMessage, HelloAckMessage, RemovedMessage, InfoMessage, PlayerDataMessage>;

/// The message, or nothing for an unknown type, a message cut short or a field past the limits.
std::optional<ControlMessage> readControl(std::span<const std::uint8_t> bytes, const Limits& limits);
Bytes writeControl(const ControlMessage& message);
ControlType typeOf(const ControlMessage& message);

}  // namespace Tessarel
