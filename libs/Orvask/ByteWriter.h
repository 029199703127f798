#pragma once

#include "Orvask/ByteReader.h"

#include <string_view>
#include <utility>

/// Collects little-endian fields in memory, in the forms that ByteReader reads.
class ByteWriter {
public:
    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }
    /// Hands the bytes over, leaving the writer empty.
    std::vector<std::uint8_t> take() { return std::exchange(m_bytes, {}); }
    /// Empties the writer, keeping its room for what is written next.
    void clear() { m_bytes.clear(); }
    std::size_t size() const { return m_bytes.size(); }

    void write(const void* buffer, std::size_t count, std::size_t elementSize);
    /// A 32-bit length and that many bytes.
    void write(std::string_view text);
    void write(const char* text) { write(std::string_view(text)); }
    void write(bool value) { write(static_cast<std::uint8_t>(value)); }

    template <PlainData T>
    requires(!std::is_convertible_v<const T&, std::string_view>) void write(const T& value) {
        write(&value, 1, sizeof(T));
    }

    /// Writes each field in turn, in the width of its type.
    template <class... Fields>
    void writeAll(const Fields&... fields) {
        (write(fields), ...);
    }

    /// The elements of a vector, array or span, without a count.
    template <class Range>
    void writeArray(const Range& values) {
        static_assert(PlainData<std::remove_cvref_t<decltype(*std::data(values))>>);
        write(std::data(values), std::size(values), sizeof(*std::data(values)));
    }

    /// Fills in a size or an offset that was not known when its place was written.
    void patch(std::size_t position, std::uint32_t value);

private:
    std::vector<std::uint8_t> m_bytes;
};
