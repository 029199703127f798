/*
 * Keeps a byte stream in memory, either in its own growing vector or as a read-only view of the
 * caller's bytes.
 */
#include "Orvask/RamStream.h"

#include <algorithm>

void RamStream::Open(std::size_t initialCapacity) {
    m_owned.clear();
    m_owned.reserve(initialCapacity);
    m_attached = {};
    m_isAttached = false;
    m_position = 0;
}

void RamStream::Attach(const void* bytes, std::size_t size) {
    // Open() clears the attached state, so it has to come before the two assignments.
    Open();
    m_attached = {static_cast<const std::uint8_t*>(bytes), size};
    m_isAttached = true;
}

std::size_t RamStream::Read(void* buffer, std::size_t size) {
    // The position never passes the end, so this is at most empty.
    const auto rest = GetBuffer().subspan(m_position);
    size = std::min(size, rest.size());
    std::copy_n(rest.data(), size, static_cast<std::uint8_t*>(buffer));
    m_position += size;
    return size;
}

std::size_t RamStream::Write(const void* bytes, std::size_t size) {
    if (m_isAttached) {
        return 0;
    }
    // Overwriting keeps the length; writing 4 bytes at position 8 of 10 makes it 12.
    m_owned.resize(std::max(m_owned.size(), m_position + size));
    std::copy_n(static_cast<const std::uint8_t*>(bytes), size, m_owned.data() + m_position);
    m_position += size;
    return size;
}

bool RamStream::SetPos(std::size_t position) {
    if (position > GetLen()) {
        return false;
    }
    m_position = position;
    return true;
}
