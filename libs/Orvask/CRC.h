#pragma once

#include "Orvask/ByteStream.h"

/// A running CRC-32, the one of ZIP and gzip. It is 0 before any byte is added.
class CRC {
public:
    void AddValues(const void* bytes, std::size_t size);
    std::uint32_t GetCRC() const { return m_value; }

private:
    std::uint32_t m_value = 0;
};

/// A write-only stream that stores nothing and feeds every byte into a CRC.
class CRCStream final : public ByteStream {
public:
    explicit CRCStream(CRC& crc) : m_crc(crc) {}

    std::size_t Read(void*, std::size_t) override { return 0; }
    std::size_t Write(const void* bytes, std::size_t size) override;
    bool SetPos(std::size_t position) override { return position == m_length; }
    std::size_t GetPos() const override { return m_length; }
    std::size_t GetLen() const override { return m_length; }

private:
    CRC& m_crc;
    std::size_t m_length = 0;
};
