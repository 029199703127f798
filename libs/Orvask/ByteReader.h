#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

static_assert(std::endian::native == std::endian::little, "files hold numbers in the machine's own byte order");

/// What a file holds exactly as memory does: a number, an enumeration, or a record of numbers without padding (a
/// vector, a matrix, a colour).
template <class T>
concept PlainData = std::is_trivially_copyable_v<T> && !std::is_pointer_v<T> && !std::is_same_v<T, bool>;

/// Takes little-endian fields from bytes that cannot be trusted, and that the caller keeps alive.
///
/// A read that does not fit returns false, leaves its output alone and marks the reader as failed, after which every
/// read fails. A run of reads therefore needs only one test of ok() at its end.
class ByteReader {
public:
    ByteReader() = default;
    explicit ByteReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    bool ok() const { return !m_failed; }
    /// Marks the reader as failed, for a value that fits but makes no sense. Returns false.
    bool fail();

    std::size_t size() const { return m_bytes.size(); }
    std::size_t position() const { return m_position; }
    std::size_t remaining() const { return m_failed ? 0 : m_bytes.size() - m_position; }
    bool atEnd() const { return remaining() == 0; }
    /// Whether `count` elements of `elementSize` bytes remain. Ask before allocating for a count from the file.
    bool canRead(std::size_t count, std::size_t elementSize) const;

    bool seek(std::size_t position);
    bool skip(std::size_t size);
    /// The next bytes, not copied; empty on failure.
    std::span<const std::uint8_t> take(std::size_t size);

    bool read(void* buffer, std::size_t count, std::size_t elementSize);
    /// One byte; anything but 0 is true.
    bool read(bool& value);
    /// A 32-bit length and that many bytes.
    bool read(std::string& text);

    template <PlainData T>
    bool read(T& value) {
        return read(&value, 1, sizeof(T));
    }

    /// Reads each field in turn.
    template <class... Fields>
    bool readAll(Fields&... fields) {
        return (read(fields) && ...);
    }

    /// The next field, or its zero value on failure.
    template <class T>
    T get() {
        T value{};
        read(value);
        return value;
    }

    /// Reads a 32-bit count, and fails unless that many elements of at least `leastElementSize` bytes can follow.
    bool readCount(std::uint32_t& count, std::size_t leastElementSize);

    template <PlainData T>
    bool readArray(std::vector<T>& values, std::size_t count) {
        if (!canRead(count, sizeof(T))) {
            return fail();
        }
        values.resize(count);
        return read(values.data(), count, sizeof(T));
    }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_position = 0;
    bool m_failed = false;
};
