#pragma once

#include "Sim/Save/SaveGameData.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

/// Where the body of a whole saved game starts: past its header and the header's words, which resealed() writes.
inline std::size_t sealedHeaderSize(SaveEncoding encoding) {
    SaveGameData header(SaveStreamKind::Memory, encoding);
    header.beginSave(SaveMode::Full);
    return header.stream().getPos() + 3 * sizeof(std::uint32_t);
}

/// Gives edited bytes the checksum that they need, as a crafted file would have.
inline std::vector<std::uint8_t> resealed(const std::vector<std::uint8_t>& bytes, SaveEncoding encoding) {
    SaveGameData header(SaveStreamKind::Memory, encoding);
    header.beginSave(SaveMode::Full);
    const std::span body = std::span(bytes).subspan(header.stream().getPos());
    const std::uint32_t words[] = {1, 0, saveChecksum(header.stream().getChecksum(), body)};
    SaveStream sealed(SaveStreamKind::Memory, encoding);
    sealed.writeTag("[HEADER_Token]");
    sealed.writeSpace();
    sealed.writeBytes(words, sizeof words);
    std::vector<std::uint8_t> result = bytes;
    std::ranges::copy(sealed.bytes(), result.begin());
    return result;
}
