/*
 * Starts ENet for the process and makes the values by which members prove what they know without
 * sending it. challengeAnswer is the one keyed digest here, and meetingToken reuses it by widening
 * the token to a whole key. Both ends must feed in the same bytes in the same order, or their
 * answers will not match.
 */
#include "Tessarel/Secret.h"

#include "Orvask/MD5.h"
#include "Tessarel/Enet.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <random>

namespace Tessarel {

void enetStartOnce() {
    static std::once_flag started;
    std::call_once(started, [] {
        // The throw leaves the flag unset, so the next call tries again, and the exit handler is
        // registered only once ENet runs.
        if (enet_initialize() != 0) {
            throw NetworkError("the network cannot be started");
        }
        // Transports that took their leave as the program ended finish it first.
        std::atexit([] {
            Mesh::awaitDepartures();
            enet_deinitialize();
        });
    });
}

Guid randomGuid() {
    static std::random_device source;
    Guid bytes{};
    // Each random word fills four bytes, so the size of a Guid must be a multiple of four.
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const std::uint32_t word = source();
        for (std::size_t j = 0; j < 4; ++j) {
            bytes[i + j] = std::uint8_t(word >> (8 * j));
        }
    }
    return bytes;
}

std::uint32_t randomWord() {
    const Guid bytes = randomGuid();
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

Guid passwordVerifier(const Guid& salt, std::string_view password) {
    MD5 digest;
    digest.AddValues(salt.data(), salt.size());
    digest.AddValues(password.data(), password.size());
    return digest.GetMD5Hash();
}

Guid challengeAnswer(const Guid& verifier, const Guid& nonce) {
    constexpr std::size_t kBlock = 64;
    std::uint8_t inner[kBlock] = {};
    std::uint8_t outer[kBlock] = {};
    for (std::size_t i = 0; i < kBlock; ++i) {
        const std::uint8_t key = i < verifier.size() ? verifier[i] : 0;
        // As HMAC asks, the key is filled up with zeros to MD5's 64-byte block before it is mixed
        // with the two pads.
        inner[i] = key ^ 0x36;
        outer[i] = key ^ 0x5C;
    }
    MD5 first;
    first.AddValues(inner, kBlock);
    first.AddValues(nonce.data(), nonce.size());
    const MD5Hash innerHash = first.GetMD5Hash();
    MD5 second;
    second.AddValues(outer, kBlock);
    second.AddValues(innerHash.data(), innerHash.size());
    return second.GetMD5Hash();
}

std::array<std::uint8_t, 8> meetingToken(const std::array<std::uint8_t, 8>& token, PlayerId member) {
    Guid key{};
    std::copy(token.begin(), token.end(), key.begin());
    Guid memberBytes{};
    for (std::size_t i = 0; i < 4; ++i) {
        // Low byte first whatever the machine's own order, so all peers digest the same bytes: id
        // 258 gives 2, 1, 0, 0.
        memberBytes[i] = std::uint8_t(member >> (8 * i));
    }
    const Guid digest = challengeAnswer(key, memberBytes);
    std::array<std::uint8_t, 8> shown{};
    std::copy_n(digest.begin(), shown.size(), shown.begin());
    return shown;
}

}  // namespace Tessarel
