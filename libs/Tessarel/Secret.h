#pragma once

#include "Tessarel/Mesh.h"

#include <string_view>

namespace Tessarel {

/// Bytes that nobody can guess, from the system's source.
Guid randomGuid();
std::uint32_t randomWord();

/// What a member keeps in place of the session password: a digest of salt and password, so that the password itself
/// never travels and is never kept. An empty password has a verifier too, so that every join is answered alike.
Guid passwordVerifier(const Guid& salt, std::string_view password);
/// The answer to a host's challenge: a keyed digest (HMAC) of the nonce under the verifier.
Guid challengeAnswer(const Guid& verifier, const Guid& nonce);
/// What a newcomer shows one member of the session to be let in: a keyed digest of that member's id under the token
/// that the host gave the newcomer. The host tells each member only the one meant for it, so a member cannot pass
/// itself off as the newcomer to another.
std::array<std::uint8_t, 8> meetingToken(const std::array<std::uint8_t, 8>& token, PlayerId member);
/// Compares in a time that does not depend on where the answers differ.
template <std::size_t N>
bool answersMatch(const std::array<std::uint8_t, N>& a, const std::array<std::uint8_t, N>& b) {
    std::uint8_t difference = 0;
    for (std::size_t i = 0; i < N; ++i) {
        difference |= a[i] ^ b[i];
    }
    return difference == 0;
}

}  // namespace Tessarel
