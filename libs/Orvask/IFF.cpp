/*
 * Holds a chunk file in memory and walks it recursively. parse() reads from the innermost open
 * chunk, so a handler that calls it goes one level deeper, and dispatch() undoes what that level
 * added to the shared handler and chunk lists.
 */
#include "Orvask/IFF.h"

#include "Orvask/FilePath.h"

#include <algorithm>

namespace {

// The tag and the size take 4 bytes each, so the first chunk starts at byte 8.
constexpr std::size_t kFileHeaderSize = sizeof(ChunkID) + sizeof(std::uint32_t);
/// Far more than any format uses; it keeps a crafted file from exhausting the stack.
constexpr std::size_t kMaxDepth = 64;

}  // namespace

IFFChunk::IFFChunk(ByteReader& parent) {
    ChunkID kindTag;
    parent.readAll(kindTag, m_id, m_version, m_name);
    // Taking the body moves the parent past it at once, so whatever a handler leaves unread is
    // skipped. This chunk can then read its own body only.
    ByteReader::operator=(ByteReader(parent.take(parent.get<std::uint32_t>())));
    m_kind = kindTag == kFormTag ? ChunkKind::Form : ChunkKind::Normal;
    if (kindTag != kFormTag && kindTag != kNormalTag) {
        parent.fail();
    }
}

bool IFF::open(std::string_view path) {
    auto bytes = FilePath::ReadFile(path);
    if (bytes) {
        return attach(std::move(*bytes), path);
    }
    // Attaching nothing drops the previous file and keeps the name for messages. It also sets an
    // error, which the next line must assign over, because fail() keeps the first reason.
    attach(std::vector<std::uint8_t>(), path);
    m_error = "the file cannot be opened";
    return false;
}

bool IFF::attach(ByteStream& stream, std::string_view name) {
    return attach(stream.ReadRest(), name);
}

bool IFF::attach(std::vector<std::uint8_t> bytes, std::string_view name) {
    m_name = name;
    m_error.clear();
    // Emptied before the checks, so that after a failed attach parse() does not walk the previous
    // file.
    m_bytes.clear();

    ByteReader header(bytes);
    if (header.get<ChunkID>() != IFFChunk::kFileTag) {
        return fail("it is not a chunk file");
    }
    const auto size = header.get<std::uint32_t>();
    if (!header.canRead(size, 1)) {
        return fail("the file is cut short");
    }
    m_bytes = std::move(bytes);
    // Bytes after the stated size are dropped: a size of 100 keeps 108 bytes.
    m_bytes.resize(kFileHeaderSize + size);
    return true;
}

bool IFF::fail(std::string_view reason) {
    // The innermost chunk fails first, and its reason is more exact than those its enclosing
    // chunks add on the way out.
    if (m_error.empty()) {
        m_error = reason;
    }
    return false;
}

void IFF::addHandler(ChunkID id, ChunkKind kind, Handler handler) {
    m_handlers.push_back({id, kind, std::move(handler)});
}

bool IFF::parse() {
    if (m_bytes.empty()) {
        return fail("no file is attached");
    }
    if (m_openChunks.size() >= kMaxDepth) {
        return fail("chunks are nested too deeply");
    }
    ByteReader wholeFile(std::span(m_bytes).subspan(kFileHeaderSize));
    ByteReader& reader = m_openChunks.empty() ? wholeFile : *m_openChunks.back();
    while (!reader.atEnd()) {
        IFFChunk chunk(reader);
        if (!reader.ok()) {
            return fail("a chunk header is damaged");
        }
        if (!dispatch(chunk)) {
            // Marking the reader makes the enclosing chunk fail in dispatch() too, even if its
            // handler ignores the result of parse().
            return reader.fail();
        }
    }
    return reader.ok();
}

bool IFF::dispatch(IFFChunk& chunk) {
    // Searching from the back lets the latest handler hide earlier ones.
    const auto found = std::find_if(m_handlers.rbegin(), m_handlers.rend(), [&](const Registration& entry) {
        return entry.id == chunk.id() && (entry.kind == ChunkKind::Any || entry.kind == chunk.kind());
    });
    if (found == m_handlers.rend()) {
        return true;
    }

    // The handlers that this one adds refer to its locals, so they go when it ends, also by an exception.
    struct Scope {
        IFF& iff;
        std::size_t handlerCount;
        ~Scope() {
            iff.m_handlers.resize(handlerCount);
            iff.m_openChunks.pop_back();
        }
    };
    m_openChunks.push_back(&chunk);
    // The count is taken before the handler runs, so just the handlers it adds are removed.
    const Scope scope{*this, m_handlers.size()};

    // The handler may add others meanwhile. That invalidates the iterator, which is not used
    // again, but not the function that is running.
    const bool accepted = found->handler(*this, chunk);
    return (accepted && chunk.ok()) || fail("chunk " + chunk.id().text() + " is damaged or of an unknown version");
}
