/*
 * Turns bytes, numbers and strings into a save's stream and back, either as they lie in memory or
 * with numbers as hexadecimal text. Depending on its kind, a stream keeps the bytes, a running
 * CRC-32 or both; the checksum is gathered in batches. Reading moves one position forward through
 * the buffer and throws SaveError when the data runs out or does not fit. Each reader has to
 * mirror its writer exactly, as little in the stream tells where a value ends.
 */
#include "Sim/Save/SaveStream.h"

#include "Debug/Debug.h"
#include "Sim/Save/Saveable.h"
#include "Util/WideText.h"

#include <algorithm>
#include <zlib.h>

namespace {

constexpr std::size_t kInitialCapacity = 500000;
constexpr std::size_t kChecksumBatch = 16384;
constexpr std::string_view kHexDigits = "0123456789ABCDEF";

// Takes capitals only, as writeHex() writes them: 'F' gives 15, 'f' is refused.
std::uint8_t nibble(char digit) {
    const std::size_t value = kHexDigits.find(digit);
    if (value == std::string_view::npos)
        throw SaveError("\nInvalid nibble value!!!");
    return static_cast<std::uint8_t>(value);
}

void traceLongString(std::string_view text) {
    dbTracef("%s : string is too long, truncated to %zu", std::string(text).c_str(), SaveStream::kMaxStringLength + 1);
}

void traceLongString(std::u16string_view text) {
    traceLongString(wideToMultibyte(text));
}

}  // namespace

std::uint32_t saveChecksum(std::uint32_t checksum, std::span<const std::uint8_t> bytes) {
    // An empty span may have a null pointer, for which zlib returns its starting value and the
    // checksum so far would be lost.
    return bytes.empty() ? checksum : static_cast<std::uint32_t>(crc32_z(checksum, bytes.data(), bytes.size()));
}

// The buffers are sized from the two flags, so the class must declare the flags before the
// buffers.
SaveStream::SaveStream(SaveStreamKind kind, SaveEncoding encoding)
    : m_kind(kind), m_encoding(encoding), m_keepsBytes(kind != SaveStreamKind::ChecksumOnly),
      m_keepsChecksum(kind == SaveStreamKind::ChecksumOnly || kind == SaveStreamKind::MemoryAndChecksum),
      m_bytes(m_keepsBytes ? kInitialCapacity : 0), m_unsummed(m_keepsChecksum ? kChecksumBatch : 0) {}

SaveStream::SaveStream(std::vector<std::uint8_t> bytes, SaveEncoding encoding)
    : m_kind(SaveStreamKind::FromFile), m_encoding(encoding), m_bytes(std::move(bytes)), m_length(m_bytes.size()) {}

void SaveStream::setPos(std::size_t position) {
    m_position = std::min(position, m_length);
}

std::uint32_t SaveStream::getChecksum() const {
    // Adds the waiting batch without emptying it, so asking does not disturb the stream. A plain
    // memory stream has no running sum and goes through all its bytes at each call.
    if (m_keepsChecksum)
        return saveChecksum(m_checksum, {m_unsummed.data(), m_unsummedLength});
    return m_kind == SaveStreamKind::Memory ? saveChecksum(0, bytes()) : 0;
}

void SaveStream::grow(std::size_t extra) {
    // Doubling alone may not do: with 500000 bytes full and 600000 to come, the size becomes
    // 1100000, not 1000000.
    m_bytes.resize(std::max(m_bytes.size() * 2, m_position + extra));
}

void SaveStream::sum(const void* block, std::size_t size) {
    // getChecksum() takes in the waiting batch before the new block, which keeps the bytes in the
    // order they were written. Only then may the batch be emptied.
    m_checksum = saveChecksum(getChecksum(), {static_cast<const std::uint8_t*>(block), size});
    m_unsummedLength = 0;
}

// Last byte first, so that a number reads as its usual hexadecimal form.
void SaveStream::writeHex(const void* block, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(block);
    while (size-- > 0) {
        // High half first: on a little-endian machine the 32-bit number 0x12AB comes out as
        // 000012AB.
        const char digits[] = {kHexDigits[bytes[size] >> 4], kHexDigits[bytes[size] & 0xF]};
        writeRaw(digits, sizeof digits);
    }
}

void SaveStream::writeTextSpaces(std::size_t count) {
    while (count-- > 0)
        writeRaw(" ", 1);
}

void SaveStream::writeWords(const void* words, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        writeBytes(static_cast<const std::uint8_t*>(words) + i * sizeof(std::uint32_t), sizeof(std::uint32_t));
}

template <class Char>
void SaveStream::writeTerminated(std::basic_string_view<Char> text) {
    constexpr Char terminator = 0;
    // The reader stops at the first zero, so anything written after one would be taken for the
    // next value.
    text = text.substr(0, text.find(terminator));
    // The same limit as in readTerminated(), which would refuse a longer string. It counts
    // characters, not bytes.
    if (text.size() > kMaxStringLength) {
        traceLongString(text);
        text = text.substr(0, kMaxStringLength);
    }
    if (!text.empty())
        writeRaw(text.data(), text.size() * sizeof(Char));
    writeRaw(&terminator, sizeof terminator);
}

void SaveStream::writeCString(std::string_view text) {
    writeTerminated(text);
}

void SaveStream::writeWString(std::u16string_view text) {
    writeTerminated(text);
}

// The view points into m_token and holds only until the next call. Separators are dropped even
// inside a tag, and a tag still open at the end of the stream is given up.
std::optional<std::string_view> SaveStream::readToken() {
    m_token.clear();
    while (!atEnd()) {
        const char c = static_cast<char>(m_bytes[m_position++]);
        if (isSeparator(c))
            continue;
        if (c == kTagEnd && m_token.empty())
            throw SaveError("\nFound token Delimiter where one not expected!");
        if (c == kTagEnd || m_token.size() == kMaxTagLength)
            return m_token;
        m_token += c;
    }
    return std::nullopt;
}

void SaveStream::readRaw(void* block, std::size_t size) {
    // Tested before anything is copied, so a failed read changes neither the position nor the
    // block.
    if (size > remaining())
        throw SaveError("\nSavegame corrupted:  The file ends too soon!");
    std::copy_n(m_bytes.data() + m_position, size, static_cast<std::uint8_t*>(block));
    m_position += size;
}

void SaveStream::readLineEnd() {
    std::uint32_t lineEnd = 0;
    // Text has a single byte here. It lands in the low byte of a zeroed word on a little-endian
    // machine, so one comparison serves both encodings.
    readRaw(&lineEnd, isText() ? 1 : sizeof lineEnd);
    saveCheck(lineEnd == (isText() ? '\n' : kBinaryLineEnd), "line end");
}

std::uint8_t SaveStream::readHexByte() {
    // Separators may stand before a pair of digits but not within it.
    while (!atEnd() && isSeparator(static_cast<char>(m_bytes[m_position])))
        ++m_position;
    char digits[2];
    readRaw(digits, sizeof digits);
    return static_cast<std::uint8_t>(nibble(digits[0]) << 4 | nibble(digits[1]));
}

void SaveStream::readBytes(void* block, std::size_t size) {
    if (!isText())
        return readRaw(block, size);
    // Fills the block from its end, undoing writeHex(): the pairs 00 00 12 AB go to places 3, 2, 1
    // and 0.
    while (size-- > 0)
        static_cast<std::uint8_t*>(block)[size] = readHexByte();
}

std::size_t SaveStream::readCount(std::size_t leastBytesEach) {
    const std::size_t count = readU32();
    // Stops a damaged count before the caller makes room for it: with 100 bytes left and at least
    // 4 each, 26 elements are refused.
    saveCheck(count * leastBytesEach <= remaining(), "element count");
    return count;
}

void SaveStream::readWords(void* words, std::size_t count) {
    // Word by word, because one call for the whole block would also reverse the order of the words
    // in text.
    for (std::size_t i = 0; i < count; ++i)
        readBytes(static_cast<std::uint8_t*>(words) + i * sizeof(std::uint32_t), sizeof(std::uint32_t));
}

template <class Char>
std::basic_string<Char> SaveStream::readTerminated() {
    std::basic_string<Char> text;
    for (;;) {
        Char c = 0;
        // Characters are stored raw in both encodings. A missing terminator ends in an error, at
        // the length limit or at the end of the stream.
        readRaw(&c, sizeof c);
        if (c == 0)
            return text;
        saveCheck(text.size() < kMaxStringLength, "string length");
        text += c;
    }
}

std::string SaveStream::readString() {
    return readTerminated<char>();
}

std::u16string SaveStream::readWString() {
    return readTerminated<char16_t>();
}
