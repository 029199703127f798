/*
 * Appends numbers and UTF-16 text to a lobby message's payload, low byte first, in the layout that
 * the lobby client reads back.
 */
#include "Net/Lobby/LobbyNetwork.h"

namespace Net {

void putU8(std::vector<std::uint8_t>& payload, std::uint8_t value) {
    payload.push_back(value);
}

void putU32(std::vector<std::uint8_t>& payload, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        payload.push_back(std::uint8_t(value >> shift));
}

void putText(std::vector<std::uint8_t>& payload, std::u16string_view text, bool withLength) {
    // The length counts bytes, closing zero included: "ab" gives (2 + 1) * 2 = 6.
    if (withLength)
        putU32(payload, std::uint32_t((text.size() + 1) * 2));
    for (const char16_t c : text) {
        payload.push_back(std::uint8_t(c));
        payload.push_back(std::uint8_t(c >> 8));
    }
    payload.push_back(0);
    payload.push_back(0);
}

}  // namespace Net
