#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

/// How a stream is opened, and what a folder source allows.
enum class StreamMode : std::uint32_t {
    Read = 1,
    Write = 2,      ///< Starts an empty file.
    ReadWrite = 3,  ///< Keeps what the file holds; creates it when it is missing.
};

constexpr bool allowsReading(StreamMode mode) {
    return mode != StreamMode::Write;
}

constexpr bool allowsWriting(StreamMode mode) {
    return mode != StreamMode::Read;
}

/// A run of bytes with a position: a file, an archive member or a block of memory.
class ByteStream {
public:
    ByteStream() = default;
    ByteStream(const ByteStream&) = delete;
    ByteStream& operator=(const ByteStream&) = delete;
    virtual ~ByteStream() = default;

    /// Both give the number of bytes moved, which is less than `size` at the end or after an error.
    virtual std::size_t Read(void* buffer, std::size_t size) = 0;
    virtual std::size_t Write(const void* bytes, std::size_t size) = 0;

    /// Counted from the start. Refuses a position beyond the end.
    virtual bool SetPos(std::size_t position) = 0;
    virtual std::size_t GetPos() const = 0;
    virtual std::size_t GetLen() const = 0;

    /// Ends the stream. False when something that was written could not be stored.
    virtual bool Close() { return true; }
    /// Ends the stream and gives up what was written, so that a file keeps its earlier contents.
    virtual void Discard() {}

    bool Eof() const { return GetPos() >= GetLen(); }
    bool ReadExactly(void* buffer, std::size_t size) { return Read(buffer, size) == size; }
    bool WriteText(std::string_view text) { return Write(text.data(), text.size()) == text.size(); }
    /// Everything from the position to the end.
    std::vector<std::uint8_t> ReadRest();
};

/// An opened stream, or null when the file could not be opened.
using ByteStreamProxy = std::unique_ptr<ByteStream>;
