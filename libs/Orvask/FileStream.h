#pragma once

#include "Orvask/ByteStream.h"

/// A file named by any path that FilePath understands, loose or archived.
///
/// A file opened with StreamMode::Write is written under a temporary name and takes the place of the old file when it
/// is closed or destroyed. After a failed write, Discard() or destruction by an exception, the old file stays.
class FileStream final : public ByteStream {
public:
    bool Open(std::string_view path, StreamMode mode);
    /// Starts an empty file under its real name, unbuffered: for logs and recordings, which must survive a crash.
    bool OpenInPlace(std::string_view path);
    bool IsOpen() const { return m_stream != nullptr; }

    std::size_t Read(void* buffer, std::size_t size) override;
    std::size_t Write(const void* bytes, std::size_t size) override;
    bool SetPos(std::size_t position) override;
    std::size_t GetPos() const override;
    std::size_t GetLen() const override;
    bool Close() override;
    void Discard() override;

private:
    ByteStreamProxy m_stream;
};
