/*
 * Pads and enciphers payloads for the wire, and undoes both on arrival.
 */
#include "Net/Session/SessionPayload.h"

namespace Net {

namespace {

constexpr std::uint8_t kPadMark = 0xFF;
constexpr std::uint8_t kPadFill = 0x00;

}  // namespace

std::vector<std::uint8_t> sealPayload(std::span<const std::uint8_t> payload, const SessionCipher& sender) {
    std::vector<std::uint8_t> bytes(payload.begin(), payload.end());
    const bool whole = bytes.size() % SessionCipher::kBlockSize == 0;
    // Whole blocks ending in 0x00 or 0xFF grow by one block holding the mark and zeros; an empty
    // payload becomes one such block.
    if (!whole || bytes.empty() || bytes.back() == kPadFill || bytes.back() == kPadMark) {
        bytes.push_back(kPadMark);
        bytes.resize(roundUpToBlock(bytes.size()), kPadFill);
    }
    sender.encipher(bytes.data(), bytes.data(), bytes.size());
    return bytes;
}

std::optional<std::vector<std::uint8_t>> openPayload(std::span<const std::uint8_t> sealed,
                                                     const SessionCipher& sender) {
    if (sealed.empty() || sealed.size() % SessionCipher::kBlockSize != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(sealed.size());
    sender.decipher(sealed.data(), bytes.data(), sealed.size());
    if (bytes.back() == kPadFill || bytes.back() == kPadMark) {
        // Only zeros behind the mark go: 07 00 FF 00 00 gives back 07 00. Zeros with no mark
        // before them are malformed.
        while (!bytes.empty() && bytes.back() == kPadFill) {
            bytes.pop_back();
        }
        if (bytes.empty() || bytes.back() != kPadMark) {
            return std::nullopt;
        }
        bytes.pop_back();
    }
    // A block of nothing but padding, which sealPayload() makes of an empty payload, ends here.
    if (bytes.empty()) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace Net
