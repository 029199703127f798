#pragma once

#include "Net/Session/SessionCipher.h"

#include <optional>
#include <span>
#include <vector>

namespace Net {

/// A payload as it travels: padded to whole cipher blocks and enciphered with the sender's cipher.
///
/// Padding is one 0xFF byte and then zero bytes up to the next block. It is added whenever the length is not a whole
/// number of blocks, or the last byte is 0x00 or 0xFF (so that the receiver could not tell the payload from padding);
/// a payload of whole blocks that ends in any other byte travels as it is.
std::vector<std::uint8_t> sealPayload(std::span<const std::uint8_t> payload, const SessionCipher& sender);

/// The payload again; nothing for an empty buffer, one of partial blocks, padding that is not well formed, or an
/// empty payload.
std::optional<std::vector<std::uint8_t>> openPayload(std::span<const std::uint8_t> sealed, const SessionCipher& sender);

}  // namespace Net
