/*
 * Appends fields as raw bytes to one growing vector.
 */
#include "Orvask/ByteWriter.h"

#include "Debug/Debug.h"

#include <cstring>

void ByteWriter::write(const void* buffer, std::size_t count, std::size_t elementSize) {
    const auto* first = static_cast<const std::uint8_t*>(buffer);
    m_bytes.insert(m_bytes.end(), first, first + count * elementSize);
}

void ByteWriter::write(std::string_view text) {
    write(static_cast<std::uint32_t>(text.size()));
    writeArray(text);
}

// Overwrites four bytes that must already be there: write a placeholder, note its position, and
// patch it once the number is known.
void ByteWriter::patch(std::size_t position, std::uint32_t value) {
    dbAssert(position + sizeof value <= size());
    std::memcpy(m_bytes.data() + position, &value, sizeof value);
}
