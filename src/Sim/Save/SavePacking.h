#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

/// Saves as files: one ordinary gzip member, packed at the highest compression level.
///
/// A large save is cut into pieces of a fixed size, which several threads deflate at once. Each piece but the first
/// starts from the last 32 KiB of the one before as its dictionary, and each but the last ends on a byte boundary, so
/// the pieces join into one deflate stream that any gzip reader unpacks. The pieces are cut by size alone, so the
/// bytes of a file depend only on what is saved, never on how many threads packed it.
namespace SavePacking {

constexpr std::size_t kPieceSize = std::size_t{1} << 20;
/// Far above any real game; a small file must not fill the memory.
constexpr std::size_t kLargestSave = std::size_t{1} << 29;

/// As many threads as the machine has, up to a few.
unsigned threadsToPack();

/// Nothing when the bytes are too many or the packer fails.
std::optional<std::vector<std::uint8_t>> gzip(std::span<const std::uint8_t> bytes, unsigned threads = threadsToPack());
/// Nothing when the file is cut short, damaged or would unpack to more than the largest save.
std::optional<std::vector<std::uint8_t>> gunzip(std::span<const std::uint8_t> packed);

}  // namespace SavePacking
