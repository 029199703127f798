#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

static_assert(std::endian::native == std::endian::little, "saves hold values in memory order");

enum class SaveEncoding : std::uint32_t {
    Text = 1,  ///< Hexadecimal digits, for comparing two machines' states by eye.
    Binary = 2,
};

enum class SaveStreamKind : std::uint32_t {
    FromFile = 0,           ///< Bytes to be read.
    Memory = 1,             ///< Keeps what is written; the checksum is taken over all of it.
    ChecksumOnly = 2,       ///< Keeps nothing but a running checksum, which leaves the tags out.
    MemoryAndChecksum = 3,  ///< Keeps what is written, with the running checksum beside it.
};

/// The bytes under a save, a load or a checksum pass: tags, words, blocks and strings, in either encoding.
/// A value carries no length, so it must be read exactly as it was written. Reading past the end throws SaveError.
class SaveStream {
public:
    static constexpr std::size_t kMaxTagLength = 50;
    static constexpr std::size_t kMaxStringLength = 1023;  ///< Longer strings are cut; write long text as a block.

    /// An empty stream to write to.
    SaveStream(SaveStreamKind kind, SaveEncoding encoding);
    /// A stream that reads the given bytes.
    SaveStream(std::vector<std::uint8_t> bytes, SaveEncoding encoding);

    SaveStreamKind kind() const { return m_kind; }
    SaveEncoding encoding() const { return m_encoding; }
    std::span<const std::uint8_t> bytes() const { return {m_bytes.data(), m_length}; }

    std::size_t getPos() const { return m_position; }
    void setPos(std::size_t position);
    std::size_t remaining() const { return m_length - m_position; }
    bool atEnd() const { return m_position >= m_length; }

    /// Comparable only between streams of one kind and encoding.
    std::uint32_t getChecksum() const;

    void writeTag(std::string_view name) {
        if (m_keepsBytes) {
            store(name.data(), name.size());
            store(&kTagEnd, 1);
        }
    }
    void writeSpace(std::size_t count = 1) {
        if (isText())
            writeTextSpaces(count);
    }
    void writeLineEnd() { isText() ? writeRaw("\n", 1) : writeRaw(&kBinaryLineEnd, sizeof kBinaryLineEnd); }
    void writeBytes(const void* block, std::size_t size) { isText() ? writeHex(block, size) : writeRaw(block, size); }
    void writeByte(std::uint8_t value) { writeBytes(&value, sizeof value); }
    void writeU32(std::uint32_t value) { writeBytes(&value, sizeof value); }
    void writeInt(std::int32_t value) { writeBytes(&value, sizeof value); }
    void writeFloat(float value) { writeBytes(&value, sizeof value); }
    void writeCount(std::size_t count) { writeU32(static_cast<std::uint32_t>(count)); }
    /// Writes a vector, a matrix or any other run of 32-bit words, first word first.
    void writeWords(const void* words, std::size_t count);
    void writeCString(std::string_view text);
    void writeWString(std::u16string_view text);

    /// The next tag, or nothing at the end of the stream. The text lasts until the next call.
    std::optional<std::string_view> readToken();
    /// Needed only where a value, rather than a tag, follows the line end.
    void readLineEnd();
    void readBytes(void* block, std::size_t size);
    std::uint8_t readByte() { return readValue<std::uint8_t>(); }
    std::uint32_t readU32() { return readValue<std::uint32_t>(); }
    std::int32_t readInt() { return readValue<std::int32_t>(); }
    float readFloat() { return readValue<float>(); }
    /// Reads a number of elements, refusing one that the rest of the stream is too short to hold.
    std::size_t readCount(std::size_t leastBytesEach = 1);
    void readWords(void* words, std::size_t count);
    std::string readString();
    std::u16string readWString();

    /// What may stand between tags and text numbers.
    static bool isSeparator(char c) { return c == ' ' || c == ',' || c == '\n' || c == '\r' || c == '\0'; }

private:
    static constexpr char kTagEnd = ':';
    static constexpr std::uint32_t kBinaryLineEnd = 0x00000A0D;

    bool isText() const { return m_encoding == SaveEncoding::Text; }

    void writeRaw(const void* block, std::size_t size) {
        if (m_keepsBytes)
            store(block, size);
        if (!m_keepsChecksum)
            return;
        if (size > m_unsummed.size() - m_unsummedLength)
            return sum(block, size);
        std::memcpy(m_unsummed.data() + m_unsummedLength, block, size);
        m_unsummedLength += size;
    }

    void store(const void* block, std::size_t size) {
        if (size > m_bytes.size() - m_position)
            grow(size);
        std::memcpy(m_bytes.data() + m_position, block, size);
        m_position += size;
        if (m_position > m_length)
            m_length = m_position;
    }

    template <class T>
    T readValue() {
        T value;
        readBytes(&value, sizeof value);
        return value;
    }

    void grow(std::size_t extra);
    void sum(const void* block, std::size_t size);
    void writeHex(const void* block, std::size_t size);
    void writeTextSpaces(std::size_t count);
    void readRaw(void* block, std::size_t size);
    std::uint8_t readHexByte();
    template <class Char>
    void writeTerminated(std::basic_string_view<Char> text);
    template <class Char>
    std::basic_string<Char> readTerminated();

    SaveStreamKind m_kind;
    SaveEncoding m_encoding;
    bool m_keepsBytes = true;
    bool m_keepsChecksum = false;

    std::vector<std::uint8_t> m_bytes;  // larger than m_length while writing
    std::size_t m_length = 0;
    std::size_t m_position = 0;

    // Values are a few bytes each, so they are gathered and summed in bulk.
    std::vector<std::uint8_t> m_unsummed;
    std::size_t m_unsummedLength = 0;
    std::uint32_t m_checksum = 0;

    std::string m_token;
};

/// Continues the CRC-32 that save streams use, which starts from 0.
std::uint32_t saveChecksum(std::uint32_t checksum, std::span<const std::uint8_t> bytes);
