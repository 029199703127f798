#pragma once

#include "Orvask/ByteStream.h"

#include <cstdio>
#include <exception>
#include <filesystem>

/// A file of the machine, named exactly. The rest of the game reaches it through FileStream and FilePath.
class DiskStream final : public ByteStream {
public:
    static ByteStreamProxy open(const std::filesystem::path& path, StreamMode mode);
    static ByteStreamProxy openInPlace(const std::filesystem::path& path);

    ~DiskStream() override;

    std::size_t Read(void* buffer, std::size_t size) override;
    std::size_t Write(const void* bytes, std::size_t size) override;
    bool SetPos(std::size_t position) override;
    std::size_t GetPos() const override { return m_position; }
    std::size_t GetLen() const override { return m_length; }
    bool Close() override;
    void Discard() override;

private:
    enum class Direction { None, Reading, Writing };

    DiskStream() = default;

    static std::unique_ptr<DiskStream> openAs(const std::filesystem::path& path, const char* stdioMode);
    void turnTo(Direction direction);
    bool finishWriting();

    std::FILE* m_file = nullptr;
    std::filesystem::path m_path;
    std::filesystem::path m_target;  ///< What m_path is renamed to at the end; empty when it is the real name.
    std::size_t m_position = 0;
    std::size_t m_length = 0;
    Direction m_direction = Direction::None;
    bool m_writeFailed = false;
    int m_exceptionsAtOpening = std::uncaught_exceptions();
};
