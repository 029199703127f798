#pragma once

#include "Orvask/ByteStream.h"

#include <span>

/// A stream in memory. A new one is empty and grows as it is written.
class RamStream final : public ByteStream {
public:
    RamStream() = default;
    /// Takes the bytes over, positioned at their start.
    explicit RamStream(std::vector<std::uint8_t> bytes) : m_owned(std::move(bytes)) {}

    /// Empties the stream and reserves room.
    void Open(std::size_t initialCapacity = 0);
    /// Reads bytes that the caller keeps alive; writing is refused until the next Open().
    void Attach(const void* bytes, std::size_t size);
    /// All the bytes, wherever the position is. Valid until the next write.
    std::span<const std::uint8_t> GetBuffer() const { return m_isAttached ? m_attached : m_owned; }

    std::size_t Read(void* buffer, std::size_t size) override;
    std::size_t Write(const void* bytes, std::size_t size) override;
    bool SetPos(std::size_t position) override;
    std::size_t GetPos() const override { return m_position; }
    std::size_t GetLen() const override { return GetBuffer().size(); }

private:
    std::vector<std::uint8_t> m_owned;
    std::span<const std::uint8_t> m_attached;
    bool m_isAttached = false;
    std::size_t m_position = 0;
};
