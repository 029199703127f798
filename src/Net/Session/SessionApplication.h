#pragma once

#include "Tessarel/Mesh.h"

namespace Net {

/// The application identities of the game's sessions: one for sessions made in a lobby and one for those made without,
/// so that neither kind lists or joins the other. The bytes are those of the identifiers
/// {77D2F823-DD90-4A66-BA05-6E2825DB2FA1} and {...2FA2}, the first three groups little-endian.
inline constexpr Tessarel::Guid kLobbyApplication{0x23, 0xF8, 0xD2, 0x77, 0x90, 0xDD, 0x66, 0x4A,
                                                  0xBA, 0x05, 0x6E, 0x28, 0x25, 0xDB, 0x2F, 0xA1};
inline constexpr Tessarel::Guid kDirectApplication{0x23, 0xF8, 0xD2, 0x77, 0x90, 0xDD, 0x66, 0x4A,
                                                   0xBA, 0x05, 0x6E, 0x28, 0x25, 0xDB, 0x2F, 0xA2};

}  // namespace Net
