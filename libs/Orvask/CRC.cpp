#include "Orvask/CRC.h"

#include <zlib.h>

void CRC::AddValues(const void* bytes, std::size_t size) {
    // A null pointer would ask zlib for the starting value.
    if (size > 0) {
        m_value = static_cast<std::uint32_t>(crc32_z(m_value, static_cast<const Bytef*>(bytes), size));
    }
}

std::size_t CRCStream::Write(const void* bytes, std::size_t size) {
    m_crc.AddValues(bytes, size);
    m_length += size;
    return size;
}
