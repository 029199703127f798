/*
 * Moves a position over a borrowed block of bytes and refuses whatever would pass its end. Bytes
 * leave through take(), which canRead() guards, and the first refusal sets a flag that later reads
 * and seeks run into.
 */
#include "Orvask/ByteReader.h"

#include <algorithm>

bool ByteReader::fail() {
    m_failed = true;
    return false;
}

// Divides instead of multiplying, so that a huge count cannot overflow: with 10 bytes left and
// elements of 4, 10 / 4 = 2 admits two and refuses three.
bool ByteReader::canRead(std::size_t count, std::size_t elementSize) const {
    return ok() && (elementSize == 0 || count <= remaining() / elementSize);
}

bool ByteReader::seek(std::size_t position) {
    // A seek back does not revive a failed reader.
    if (m_failed || position > size()) {
        return fail();
    }
    m_position = position;
    return true;
}

bool ByteReader::skip(std::size_t size) {
    take(size);
    return ok();
}

std::span<const std::uint8_t> ByteReader::take(std::size_t size) {
    if (!canRead(size, 1)) {
        fail();
        return {};
    }
    m_position += size;
    return m_bytes.subspan(m_position - size, size);
}

bool ByteReader::read(void* buffer, std::size_t count, std::size_t elementSize) {
    if (!canRead(count, elementSize)) {
        return fail();
    }
    std::ranges::copy(take(count * elementSize), static_cast<std::uint8_t*>(buffer));
    return true;
}

bool ByteReader::read(bool& value) {
    std::uint8_t byte = 0;
    if (read(byte)) {
        value = byte != 0;
    }
    return ok();
}

bool ByteReader::read(std::string& text) {
    // After a failed length get() gives 0, and take(0) still fails because the flag is set, so the
    // text stays unchanged.
    const auto bytes = take(get<std::uint32_t>());
    if (ok()) {
        text.assign(bytes.begin(), bytes.end());
    }
    return ok();
}

bool ByteReader::readCount(std::uint32_t& count, std::size_t leastElementSize) {
    const auto claimed = get<std::uint32_t>();
    if (!canRead(claimed, leastElementSize)) {
        return fail();
    }
    count = claimed;
    return true;
}
