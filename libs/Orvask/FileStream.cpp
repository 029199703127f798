/*
 * Forwards each call to the single stream in m_stream, which comes from FilePath or, for writing
 * in place, from DiskStream. While nothing is open, reads, writes, positions and lengths give 0,
 * and SetPos() and Close() give false.
 */
#include "Orvask/FileStream.h"

#include "Orvask/DiskStream.h"
#include "Orvask/FilePath.h"

bool FileStream::Open(std::string_view path, StreamMode mode) {
    // Closing comes first so that a file still being written is in its place before the same path
    // is opened again.
    Close();
    m_stream = FilePath::OpenStream(path, mode);
    return IsOpen();
}

bool FileStream::OpenInPlace(std::string_view path) {
    Close();
    std::string located(path);
    if (FilePath::ConvertFromAlias(located, StreamMode::Write)) {
        m_stream = DiskStream::openInPlace(located);
    }
    return IsOpen();
}

std::size_t FileStream::Read(void* buffer, std::size_t size) {
    return m_stream ? m_stream->Read(buffer, size) : 0;
}

std::size_t FileStream::Write(const void* bytes, std::size_t size) {
    return m_stream ? m_stream->Write(bytes, size) : 0;
}

bool FileStream::SetPos(std::size_t position) {
    return m_stream && m_stream->SetPos(position);
}

std::size_t FileStream::GetPos() const {
    return m_stream ? m_stream->GetPos() : 0;
}

std::size_t FileStream::GetLen() const {
    return m_stream ? m_stream->GetLen() : 0;
}

bool FileStream::Close() {
    // Moving the stream out first leaves this object closed whether or not the stream's own
    // Close() succeeds.
    const ByteStreamProxy stream = std::move(m_stream);
    return stream && stream->Close();
}

void FileStream::Discard() {
    if (const ByteStreamProxy stream = std::move(m_stream)) {
        stream->Discard();
    }
}
