#pragma once

#include "Orvask/ByteReader.h"

#include <array>
#include <deque>
#include <functional>
#include <string_view>

class ByteStream;

// Chunk files hold models, textures, fonts, backgrounds and cinematics. Numbers are little-endian; a string is a
// 32-bit length and its bytes; a bool is one byte. Nothing is padded.
//
//     file:   "VIFF", u32 size of all that follows, chunks
//     chunk:  kind ("FORM" or "NRML"), id, u32 version, string name, u32 size of the body, body
//
// The body of a form is chunks. The body of a plain chunk is data, which chunks may follow.

/// A four-character code, written as a string literal: "BMSH".
struct ChunkID {
    std::array<char, 4> letters{};

    constexpr ChunkID() = default;
    constexpr ChunkID(const char (&text)[5]) : letters{text[0], text[1], text[2], text[3]} {}

    std::string text() const { return {letters.begin(), letters.end()}; }
    bool operator==(const ChunkID&) const = default;
};

enum class ChunkKind {
    Any,     ///< For handlers: either kind.
    Normal,  ///< "NRML"
    Form,    ///< "FORM"
};

/// One chunk while its handler runs: a reader over its body.
class IFFChunk final : public ByteReader {
public:
    static constexpr ChunkID kFileTag = "VIFF";
    static constexpr ChunkID kFormTag = "FORM";
    static constexpr ChunkID kNormalTag = "NRML";

    /// Takes the next chunk from the reader; the reader is marked as failed when there is no sound one.
    explicit IFFChunk(ByteReader& parent);

    ChunkID id() const { return m_id; }
    ChunkKind kind() const { return m_kind; }
    std::uint32_t version() const { return m_version; }
    const std::string& name() const { return m_name; }

private:
    ChunkID m_id;
    ChunkKind m_kind = ChunkKind::Normal;
    std::uint32_t m_version = 0;
    std::string m_name;
};

/// Walks a chunk file and hands each chunk to the handler registered for it.
///
///     iff.addHandler("MULT", [&](IFF& iff, IFFChunk& chunk) {
///         iff.addHandler("BMSH", [&](IFF&, IFFChunk& part) { return mesh.readPart(part); });
///         return chunk.read(mesh.name) && iff.parse();
///     });
///
/// Chunks without a handler are skipped with all that is in them, and so is whatever a handler leaves unread.
class IFF {
public:
    /// Returns TRUE on success. A read past the chunk's end fails the parse whatever the handler returns, so test
    /// IFFChunk::atEnd() before an optional field.
    using Handler = std::function<bool(IFF&, IFFChunk&)>;

    /// Each takes a copy of the whole file, and is false when it is missing, is no chunk file or is cut short.
    bool open(std::string_view path);
    bool attach(ByteStream& stream, std::string_view name = {});
    bool attach(std::vector<std::uint8_t> bytes, std::string_view name = {});

    /// The file's name, for messages.
    const std::string& getName() const { return m_name; }
    /// The first reason why attaching or parsing failed, without the file's name. Reporting it is up to the caller.
    const std::string& getError() const { return m_error; }
    /// Lets a handler say why it refuses its chunk. Returns false.
    bool fail(std::string_view reason);

    /// A handler serves chunks at any depth, and hides earlier ones for the same chunks. One that is added by a
    /// handler lasts until that handler returns.
    void addHandler(ChunkID id, Handler handler) { addHandler(id, ChunkKind::Any, std::move(handler)); }
    void addHandler(ChunkID id, ChunkKind kind, Handler handler);

    /// Walks the file or, inside a handler, the chunks in the unread rest of that handler's chunk. TRUE on success.
    bool parse();

private:
    struct Registration {
        ChunkID id;
        ChunkKind kind = ChunkKind::Any;
        Handler handler;
    };

    bool dispatch(IFFChunk& chunk);

    std::string m_name;
    std::string m_error;
    std::vector<std::uint8_t> m_bytes;
    std::deque<Registration> m_handlers;  ///< Its elements stay in place while a running handler adds more.
    std::vector<IFFChunk*> m_openChunks;  ///< Those whose handlers are running, outermost first.
};
