/*
 * Turns control messages into bytes and back. A message is one type byte followed by its body, and
 * each alternative of the variant has a readBody and a writeBody that must handle the same fields
 * in the same order. writeControl picks the writer by visiting the variant; readControl picks the
 * reader from a table indexed by the type byte. Counts and limits are checked as the fields are
 * read, and a failed read gives no message, except that a refusal may lose its reply.
 */
#include "Tessarel/ControlMessages.h"

#include "Orvask/ByteReader.h"
#include "Orvask/ByteWriter.h"

#include <utility>

namespace Tessarel {

namespace {

/// The least bytes of a member in the welcome: its id, address and port, and the counts of its name and data.
constexpr std::size_t kLeastMemberBytes = sizeof(PlayerId) + 4 + 2 + 4 + 4;

void writeBytes(ByteWriter& out, std::span<const std::uint8_t> bytes) {
    out.write(std::uint32_t(bytes.size()));
    out.write(bytes.data(), bytes.size(), 1);
}

// The count is held against both the bytes that remain and the caller's limit before readArray
// fills `bytes`, so a false count cannot cause a large allocation.
bool readBytes(ByteReader& in, Bytes& bytes, std::size_t most) {
    std::uint32_t count = 0;
    if (!in.readCount(count, 1) || count > most) {
        return in.fail();
    }
    return in.readArray(bytes, count);
}

// Takes the same layout as a byte string: a 32-bit count, then the bytes, with no terminator.
// `most` counts bytes, not characters.
bool readText(ByteReader& in, std::string& text, std::size_t most) {
    Bytes bytes;
    if (!readBytes(in, bytes, most)) {
        return false;
    }
    text.assign(bytes.begin(), bytes.end());
    return true;
}

void writeInfo(ByteWriter& out, const SessionInfo& info) {
    out.write(std::string_view(info.name));
    out.writeAll(info.maxPlayers, info.application, info.instance, info.passwordRequired);
    writeBytes(out, info.applicationData);
}

// Shared by the welcome and the info message, so a change of the field order here and in writeInfo
// changes both.
bool readInfo(ByteReader& in, SessionInfo& info, const Limits& limits) {
    return readText(in, info.name, limits.textBytes) &&
           in.readAll(info.maxPlayers, info.application, info.instance, info.passwordRequired) &&
           readBytes(in, info.applicationData, limits.playerData);
}

// Each message's body, after its type.

bool readBody(ByteReader& in, ChallengeMessage& m, const Limits&) {
    return in.readAll(m.protocol, m.salt, m.nonce, m.passwordRequired);
}
void writeBody(ByteWriter& out, const ChallengeMessage& m) {
    out.writeAll(m.protocol, m.salt, m.nonce, m.passwordRequired);
}

// The chain stops at the first field that fails, so later fields keep their defaults. The player's
// data and the connect data have separate limits.
bool readBody(ByteReader& in, JoinMessage& m, const Limits& limits) {
    return in.readAll(m.application, m.answer, m.listenPort) && readText(in, m.name, limits.textBytes) &&
           readBytes(in, m.data, limits.playerData) && readBytes(in, m.connectData, limits.connectData);
}
void writeBody(ByteWriter& out, const JoinMessage& m) {
    out.writeAll(m.application, m.answer, m.listenPort);
    out.write(std::string_view(m.name));
    writeBytes(out, m.data);
    writeBytes(out, m.connectData);
}

bool readBody(ByteReader& in, WelcomeMessage& m, const Limits& limits) {
    std::uint32_t count = 0;
    // The count is tested before the resize below. Each member takes at least kLeastMemberBytes,
    // 14 of them besides the id, so a claim of 1000 members with 100 bytes left is refused without
    // making room for them.
    if (!in.readAll(m.id, m.hostId, m.highestId, m.token, m.salt, m.verifier) || !readInfo(in, m.info, limits) ||
        !in.readCount(count, kLeastMemberBytes) || count > limits.players) {
        return false;
    }
    m.members.resize(count);
    for (MemberRecord& member : m.members) {
        if (!in.readAll(member.id, member.ip, member.port) || !readText(in, member.name, limits.textBytes) ||
            !readBytes(in, member.data, limits.playerData)) {
            return false;
        }
    }
    return true;
}
// The fixed fields come first, then the description, then the member count with the members;
// readBody relies on exactly this order.
void writeBody(ByteWriter& out, const WelcomeMessage& m) {
    out.writeAll(m.id, m.hostId, m.highestId, m.token, m.salt, m.verifier);
    writeInfo(out, m.info);
    out.write(std::uint32_t(m.members.size()));
    for (const MemberRecord& member : m.members) {
        out.writeAll(member.id, member.ip, member.port);
        out.write(std::string_view(member.name));
        writeBytes(out, member.data);
    }
}

bool readBody(ByteReader& in, RefusalMessage& m, const Limits& limits) {
    if (!in.read(m.reason)) {
        return false;
    }
    // Read into a local, so that a reply cut short or over the limit leaves m.reply empty rather
    // than partly filled.
    Bytes reply;
    if (readBytes(in, reply, limits.connectData)) {
        m.reply = std::move(reply);
    }
    return true;  // the reason alone is enough to end the join
}
void writeBody(ByteWriter& out, const RefusalMessage& m) {
    out.write(m.reason);
    writeBytes(out, m.reply);
}

bool readBody(ByteReader& in, ArrivedMessage& m, const Limits& limits) {
    return in.readAll(m.id, m.token, m.port) && readText(in, m.name, limits.textBytes) &&
           readBytes(in, m.data, limits.playerData);
}
void writeBody(ByteWriter& out, const ArrivedMessage& m) {
    out.writeAll(m.id, m.token, m.port);
    out.write(std::string_view(m.name));
    writeBytes(out, m.data);
}

bool readBody(ByteReader& in, HelloMessage& m, const Limits&) {
    return in.readAll(m.id, m.token);
}
void writeBody(ByteWriter& out, const HelloMessage& m) {
    out.writeAll(m.id, m.token);
}

// The type byte is the whole message, so there is nothing that could fail to be read.
bool readBody(ByteReader&, HelloAckMessage&, const Limits&) {
    return true;
}
void writeBody(ByteWriter&, const HelloAckMessage&) {}

bool readBody(ByteReader& in, RemovedMessage& m, const Limits&) {
    return in.read(m.id);
}
void writeBody(ByteWriter& out, const RemovedMessage& m) {
    out.write(m.id);
}

bool readBody(ByteReader& in, InfoMessage& m, const Limits& limits) {
    return readInfo(in, m.info, limits);
}
void writeBody(ByteWriter& out, const InfoMessage& m) {
    writeInfo(out, m.info);
}

bool readBody(ByteReader& in, PlayerDataMessage& m, const Limits& limits) {
    return readBytes(in, m.data, limits.playerData);
}
void writeBody(ByteWriter& out, const PlayerDataMessage& m) {
    writeBytes(out, m.data);
}

// The types are numbered from 1 in the order of the variant's alternatives.
constexpr std::size_t kTypes = std::variant_size_v<ControlMessage>;

// Makes an empty message of the alternative at Index and lets overload resolution find its
// readBody. An alternative without a readBody does not compile.
template <std::size_t Index>
std::optional<ControlMessage> readAlternative(ByteReader& in, const Limits& limits) {
    std::variant_alternative_t<Index, ControlMessage> message;
    if (!readBody(in, message, limits)) {
        return std::nullopt;
    }
    return ControlMessage(std::move(message));
}

using Reader = std::optional<ControlMessage> (*)(ByteReader&, const Limits&);

// Expands to one function pointer for each alternative, in the variant's order, so the table grows
// with the variant.
template <std::size_t... Index>
constexpr std::array<Reader, kTypes> readers(std::index_sequence<Index...>) {
    return {&readAlternative<Index>...};
}

constexpr std::array<Reader, kTypes> kReaders = readers(std::make_index_sequence<kTypes>());

}  // namespace

// The variant's index counts from 0 and the types from 1: a RefusalMessage has index 3 and type 4.
// Reordering the alternatives without ControlType would change what the bytes mean.
ControlType typeOf(const ControlMessage& message) {
    return ControlType(message.index() + 1);
}

std::optional<ControlMessage> readControl(std::span<const std::uint8_t> bytes, const Limits& limits) {
    // Type 0 would index before the table and a type above kTypes past its end, so both are turned
    // away before the lookup. The highest type, 10, uses entry 9.
    if (bytes.empty() || bytes[0] == 0 || bytes[0] > kTypes) {
        return std::nullopt;
    }
    ByteReader in(bytes.subspan(1));
    return kReaders[bytes[0] - 1](in, limits);
}

Bytes writeControl(const ControlMessage& message) {
    ByteWriter out;
    // The type goes out as a single byte ahead of the body, where readControl looks for it.
    out.write(std::uint8_t(typeOf(message)));
    std::visit([&](const auto& body) { writeBody(out, body); }, message);
    return out.bytes();
}

}  // namespace Tessarel
